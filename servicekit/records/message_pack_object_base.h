// The common head of every back-end reply: element 0 is the server's error text, and an empty
// or absent text means the call succeeded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "servicekit/records/rest_data.h"
#include "servicekit/records/wire.h"

namespace Tarvo3::Mvc::Core {

class MessagePackObjectBase {
 public:
  MessagePackObjectBase() { RestStart(); }
  explicit MessagePackObjectBase(std::optional<std::string> error_) : error(std::move(error_)) {
    RestStart();
  }
  // A record that keeps a timer overrides UseRestData and calls RestStart from its own
  // constructor: from here the override cannot be seen yet.
  virtual ~MessagePackObjectBase() = default;
  MessagePackObjectBase(const MessagePackObjectBase&) = default;
  MessagePackObjectBase& operator=(const MessagePackObjectBase&) = default;
  MessagePackObjectBase(MessagePackObjectBase&&) = default;
  MessagePackObjectBase& operator=(MessagePackObjectBase&&) = default;

  virtual bool UseRestData() const { return false; }

  void RestStart() {
    if (UseRestData()) restData_ = std::make_shared<RestData>();
  }

  const std::shared_ptr<RestData>& restData() const { return restData_; }
  void SetrestData(std::shared_ptr<RestData> value) { restData_ = std::move(value); }

  // True when the server reported no error.
  bool Succeeded() const { return !error || error->empty(); }

  std::optional<std::string> error;

 private:
  std::shared_ptr<RestData> restData_;
};

struct MessagePackObjectBaseFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const MessagePackObjectBase& v) {
    p.pack_array(1);
    p.pack(v.error);
  }
  static void Deserialize(const msgpack::object& o, MessagePackObjectBase& v) {
    Wire::Elements e(o);
    std::optional<std::string> error;
    e.Read(0, error);
    v = MessagePackObjectBase(std::move(error));
  }
};

}  // namespace Tarvo3::Mvc::Core

TARVO_WIRE_FORMATTER(Tarvo3::Mvc::Core::MessagePackObjectBase,
                     Tarvo3::Mvc::Core::MessagePackObjectBaseFormatter)
