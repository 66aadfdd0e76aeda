// A room member's status: three fields travel ([isMyTurn, onePlayLifeTime, connectType]); the
// rest is the hub's own book-keeping of how well the member's connection holds up.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "online/wire_float.h"
#include "servicekit/records/wire.h"

namespace ServiceDefinition {

enum class ConnectType : int32_t {
  Connect = 0,
  Ready = 1,
  Disconnect = 2,
  Comeback = 3,
  NoResponse = 4,
};

// A class record: members share one status by pointer, as copies of a member do.
class GameStatus {
 public:
  static constexpr int32_t NoResponseMax = 6;

  GameStatus() = default;
  GameStatus(bool isMyTurn_, float onePlayLifeTime_, ConnectType connectType_)
      : isMyTurn(isMyTurn_), onePlayLifeTime(onePlayLifeTime_), connectType(connectType_) {}
  GameStatus(const GameStatus&) = delete;
  GameStatus& operator=(const GameStatus&) = delete;

  void InitLifeTime();
  void SetTurn(bool isMyTurn_);
  bool IsConnect() const { return connectType == ConnectType::Connect || connectType == ConnectType::Ready; }
  bool IsDisConnect() const {
    return connectType == ConnectType::Disconnect || connectType == ConnectType::NoResponse;
  }
  // Notes every change of connection kind (other than Connect <-> Ready) in the log with the
  // local clock's minute and second.
  void SetConnectType(ConnectType type);
  void SetConnectTypeAt(ConnectType type, int minute, int second);
  // The log so far; the log starts again empty.
  std::string GetLog();
  void AddNoResponseValue(int32_t add);
  void ResetNoResponseValue() { noResponseValue = 0; }
  void AddControlTime(float add);
  void AddDisconnectTime(float add);
  void SetDisconnectRate();
  bool IsDisconnectRateClear();
  void SetIsConnect(bool value) { isConnect = value; }

  float ControlTime() const { return controlTime; }
  void SetControlTime(float value) { controlTime = value; }
  float DisconnectTime() const { return disconnectTime; }
  void SetDisconnectTime(float value) { disconnectTime = value; }

  // On the wire.
  bool isMyTurn = false;
  float onePlayLifeTime = 0;
  ConnectType connectType = ConnectType::Connect;
  // Off the wire.
  float disconnectWaitTime = 0;
  std::string connectionId;
  int32_t noResponseValue = 0;
  float controlTime = 0;
  float disconnectTime = 0;
  float disconnectRate = 0;
  float disconnectHandCount = 0;
  bool isConnect = false;

 private:
  std::string log;
  std::mutex lockObject;
};

struct GameStatusFormatter {
  template <class Stream>
  static void Serialize(msgpack::packer<Stream>& p, const GameStatus* v) {
    if (!v) {
      p.pack_nil();
      return;
    }
    p.pack_array(3);
    p.pack(v->isMyTurn);
    Wire::PackFloat32(p, v->onePlayLifeTime);
    p.pack_int32(static_cast<int32_t>(v->connectType));
  }
  // nil reads as no status.
  static std::shared_ptr<GameStatus> Deserialize(const msgpack::object& o) {
    if (o.is_nil()) return nullptr;
    Tarvo3::Mvc::Core::Wire::Elements e(o);
    auto status = std::make_shared<GameStatus>();
    e.Read(0, status->isMyTurn);
    e.Read(1, status->onePlayLifeTime);
    int32_t type = 0;
    e.Read(2, type);
    status->connectType = static_cast<ConnectType>(type);
    return status;
  }
};

}  // namespace ServiceDefinition

// Statuses are held by shared pointer wherever they travel.
namespace msgpack {
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
  namespace adaptor {
  template <>
  struct convert<std::shared_ptr<ServiceDefinition::GameStatus>> {
    const msgpack::object& operator()(const msgpack::object& o,
                                      std::shared_ptr<ServiceDefinition::GameStatus>& v) const {
      v = ServiceDefinition::GameStatusFormatter::Deserialize(o);
      return o;
    }
  };
  template <>
  struct pack<std::shared_ptr<ServiceDefinition::GameStatus>> {
    template <class Stream>
    msgpack::packer<Stream>& operator()(msgpack::packer<Stream>& p,
                                        const std::shared_ptr<ServiceDefinition::GameStatus>& v) const {
      ServiceDefinition::GameStatusFormatter::Serialize(p, v.get());
      return p;
    }
  };
  template <>
  struct convert<ServiceDefinition::ConnectType> {
    const msgpack::object& operator()(const msgpack::object& o, ServiceDefinition::ConnectType& v) const {
      v = static_cast<ServiceDefinition::ConnectType>(o.as<int32_t>());
      return o;
    }
  };
  template <>
  struct pack<ServiceDefinition::ConnectType> {
    template <class Stream>
    msgpack::packer<Stream>& operator()(msgpack::packer<Stream>& p, ServiceDefinition::ConnectType v) const {
      p.pack_int32(static_cast<int32_t>(v));
      return p;
    }
  };
  }  // namespace adaptor
}
}  // namespace msgpack
