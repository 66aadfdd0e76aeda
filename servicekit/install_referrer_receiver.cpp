/*
 * Carries one text message from the engine's by-name messaging to a C++ callback. Create puts the
 * receiver on its own persistent object, ReceiveMessage picks out the expected method name, and
 * OnReceive runs the callback and then destroys the object.
 */
#include "servicekit/install_referrer_receiver.h"

#include <exception>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

InstallReferrerReceiver* InstallReferrerReceiver::Create(const std::string& name, Callback result) {
  auto* object = engine::GameObject::Create(name);
  engine::DontDestroyOnLoad(object);
  auto* receiver = object->AddComponent<InstallReferrerReceiver>();
  receiver->_onReceive = std::move(result);
  return receiver;
}

void InstallReferrerReceiver::OnReceive(const std::string& message) {
  // The callback is taken out before it runs, so a further message, even one sent from inside the
  // callback, finds nothing to call. A moved-from function has no specified state, hence the
  // explicit null.
  Callback callback = std::move(_onReceive);
  _onReceive = nullptr;
  if (callback) {
    try {
      callback(message);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("InstallReferrerReceiver.OnReceive : ") + e.what());
    }
  }
  engine::Destroy(gameObject());
}

bool InstallReferrerReceiver::ReceiveMessage(const std::string& method, const std::string& argument) {
  if (method != "OnReceive") return false;
  OnReceive(argument);
  return true;
}
