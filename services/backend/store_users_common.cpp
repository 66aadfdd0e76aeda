/*
 * Makes the ids, time texts and reply that user calls share. Times are fixed-width with the
 * largest unit first, so their text order is their time order.
 */
#include "services/backend/store_users_common.h"

#include <ctime>

#include "services/backend/random_id.h"
#include "services/backend/store.h"

namespace backend {

std::string NewGenerateId() { return RandomHex(16); }
std::string NewPublicId() { return RandomHex(8); }

std::string UtcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

// The first ten characters are the "YYYY-MM-DD" part; Login compares them for equality with the
// stored bonus_date.
std::string UtcToday() { return UtcNow().substr(0, 10); }

Tarvo::UserJson UserReply(std::string generateId, std::string publicId, int32_t loginBonus) {
  Tarvo::UserJson reply(std::string(""));
  reply.user.emplace();
  reply.user->generateId = std::move(generateId);
  reply.user->publicId = std::move(publicId);
  reply.loginBonus = loginBonus;
  return reply;
}

}  // namespace backend
