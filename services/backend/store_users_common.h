// What both engines' user calls share: the ids a registration draws and the reply they build.
#pragma once

#include <string>

#include "servicekit/records/records.h"

namespace backend {

// 128 bits for the secret id; the public id is shown to support staff, so shorter.
std::string NewGenerateId();
std::string NewPublicId();

// Today's UTC date, "YYYY-MM-DD": the login bonus is once per such day.
std::string UtcToday();

Tarvo::UserJson UserReply(std::string generateId, std::string publicId, int32_t loginBonus);

}  // namespace backend
