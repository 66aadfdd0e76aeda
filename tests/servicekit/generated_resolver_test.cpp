/*
 * Checks that the resolver hands out a working formatter for the app's own record types and null
 * for plain ones. A second part pins positions in the lookup table, which is keyed by exact C++
 * type.
 */
#include "servicekit/generated_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "servicekit/records/records.h"

namespace {

using Helper = GeneratedResolverGetFormatterHelper;

TEST(GeneratedResolver, ServesTheAppsRecordsOnceAndNothingElse) {
  const GeneratedResolver& resolver = GeneratedResolver::Instance();
  const auto* user = resolver.GetFormatter<Tarvo::UserJson>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(resolver.GetFormatter<Tarvo::UserJson>(), user);  // kept, not made again

  Tarvo::UserJson reply(std::string(""));
  reply.user.emplace();
  reply.user->generateId = "g";
  reply.loginBonus = 1;
  // Packing and unpacking with the same formatter must preserve the nested user as well as the
  // reply's own field.
  auto back = user->Deserialize(user->Serialize(reply));
  ASSERT_TRUE(back && back->user);
  EXPECT_EQ(back->user->generateId, "g");
  EXPECT_EQ(back->loginBonus, 1);

  EXPECT_EQ(resolver.GetFormatter<int>(), nullptr);
  EXPECT_EQ(resolver.GetFormatter<std::string>(), nullptr);
}

// A type outside the table gives -1. The vector of int32_t has its own entry, although a plain int
// has no formatter.
TEST(GeneratedResolver, TableIndexes) {
  EXPECT_EQ(Helper::IndexOf(typeid(std::vector<std::optional<Tarvo::Ad::AdDto>>)), 0);
  EXPECT_EQ(Helper::IndexOf(typeid(std::vector<int32_t>)), 5);
  EXPECT_EQ(Helper::IndexOf(typeid(Tarvo::UserJson)), 16);
  EXPECT_EQ(Helper::IndexOf(typeid(Tarvo3::Mvc::Core::MessagePackObjectBase)), 17);
  EXPECT_EQ(Helper::IndexOf(typeid(OnlineJson)), 19);
  EXPECT_EQ(Helper::IndexOf(typeid(double)), -1);
}

}  // namespace
