// The installation's identity at the back-end. The id ("generateId") is issued by the server on
// the first successful Register and kept in the key-value store; every later call that concerns
// the user sends it. The id is never made on the device.
//
//   Tarvo::User user;
//   if (Tarvo::User::GenerateId().empty()) user.Register(onReply, onFailure);
//   else user.Login(onReply, onFailure);
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "servicekit/records/message_pack_object_base.h"
#include "servicekit/records/user_dto.h"
#include "servicekit/records/user_json.h"

namespace Tarvo {

class User {
 public:
  static constexpr const char* GenerateIdKey = "Tarvo.User.UserManager.GenerateIdKey";

  using ReplyCallback = std::function<void(const UserJson&)>;
  using DeleteCallback = std::function<void(const Tarvo3::Mvc::Core::MessagePackObjectBase&)>;
  using FailureCallback = std::function<void()>;

  // The back-end issues 32 hex characters (either case reads); nothing else is an id.
  static constexpr size_t IssuedIdLength = 32;
  static bool IsIssuedId(const std::string& id);

  // Posts language, app version and device model; on success stores the issued id. A reply
  // without a user record or whose id is not of the issued form fails the call.
  void Register(ReplyCallback success, FailureCallback failure);
  // Posts the stored id, app version and device model; stores nothing.
  void Login(ReplyCallback success, FailureCallback failure);
  void DeleteAccount(DeleteCallback success, FailureCallback failure);

  // The stored id, empty when none. Each read logs whether an id is stored (the id masked).
  static std::string GenerateId();
  // Stores the id (absent as empty) and saves the store at once.
  static void SetGenerateId(const std::optional<std::string>& value);
};

// Registers or logs in when it starts and keeps the reply's user record.
class UserSample : public engine::Component {
 public:
  std::optional<UserDto> userDto;

 protected:
  void Start() override;

 private:
  User user_;
};

// The name of a system language as the engine's enumeration spells it ("Japanese", "English").
std::string SystemLanguageName();

}  // namespace Tarvo
