/*
 * Checks how record types find their MessagePack formatters, from the type table up to the
 * serializer. The resolver looks a type up in the table and hands out one lasting formatter for
 * it, or null for a type it does not serve. Once the load hook has made it the default resolver,
 * the serializer sends records through it and leaves other types to the library's adaptors. The
 * default options are shared by the process, so the test that changes them sets them to the
 * standard ones before and after.
 */
#include "servicekit/generated_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "servicekit/message_pack_serializer.h"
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
  // A round trip through the formatter itself, without the serializer, so a failure here points at
  // the record's own layout.
  auto back = user->Deserialize(user->Serialize(reply));
  ASSERT_TRUE(back && back->user);
  EXPECT_EQ(back->user->generateId, "g");
  EXPECT_EQ(back->loginBonus, 1);

  // Null is the answer for plain types, which tells the serializer to use its fallback.
  EXPECT_EQ(resolver.GetFormatter<int>(), nullptr);
  EXPECT_EQ(resolver.GetFormatter<std::string>(), nullptr);
}

// The positions are fixed numbers: an entry added or removed ahead of one of these shifts it and
// fails the test. A type outside the table gives -1.
TEST(GeneratedResolver, TableIndexes) {
  EXPECT_EQ(Helper::IndexOf(typeid(std::vector<std::optional<Tarvo::Ad::AdDto>>)), 0);
  EXPECT_EQ(Helper::IndexOf(typeid(std::vector<int32_t>)), 5);
  EXPECT_EQ(Helper::IndexOf(typeid(Tarvo::UserJson)), 16);
  EXPECT_EQ(Helper::IndexOf(typeid(Tarvo3::Mvc::Core::MessagePackObjectBase)), 17);
  EXPECT_EQ(Helper::IndexOf(typeid(OnlineJson)), 19);
  EXPECT_EQ(Helper::IndexOf(typeid(double)), -1);
}

// The start-up hook makes the app's resolver the serializer's first: records go through its
// formatters, every other type to msgpack-cxx's own adaptors, under the standard limits.
TEST(MessagePackInitialize, TheLoadHookPutsTheAppsResolverInFrontOfTheSerializer) {
  // Starts from options with no resolver, so the one seen afterwards must come from the hook.
  MessagePackSerializer::SetDefaultOptions(MessagePackSerializerOptions::Standard());
  EXPECT_EQ(MessagePackSerializer::DefaultOptions().resolver, nullptr);
  MessagePackInitialize::LoadHook();
  const MessagePackSerializerOptions& options = MessagePackSerializer::DefaultOptions();
  EXPECT_EQ(options.resolver, &GeneratedResolver::Instance());
  EXPECT_EQ(options.maxDepth, MessagePackSerializerOptions::Standard().maxDepth);
  EXPECT_EQ(options.maxArrayLength, MessagePackSerializerOptions::Standard().maxArrayLength);

  Tarvo::UserJson reply(std::string("busy"));
  reply.loginBonus = 1;
  const std::string bytes = MessagePackSerializer::Serialize(reply);
  // Equal bytes show that the serializer went through the resolver's formatter.
  EXPECT_EQ(bytes, GeneratedResolver::Instance().GetFormatter<Tarvo::UserJson>()->Serialize(reply));
  auto back = MessagePackSerializer::DeserializeOptional<Tarvo::UserJson>(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->error, "busy");
  EXPECT_EQ(back->loginBonus, 1);
  // The byte 0x05 is the MessagePack integer 5. A record's formatter expects an array and throws,
  // while the same byte read as an int gives 5.
  EXPECT_THROW(MessagePackSerializer::Deserialize<Tarvo::UserJson>(std::string("\x05", 1)),
               MessagePackSerializationError);
  EXPECT_EQ(MessagePackSerializer::Deserialize<int>(std::string("\x05", 1)), 5);
  MessagePackSerializer::SetDefaultOptions(MessagePackSerializerOptions::Standard());
}

}  // namespace
