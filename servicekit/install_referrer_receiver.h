// The scene object the install-referrer plug-in answers to. The plug-in sends its one answer as
// a text message ("OnReceive") to the object by name; the receiver hands it on and removes itself.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"

class InstallReferrerReceiver : public engine::Component {
 public:
  using Callback = std::function<void(const std::string&)>;

  // A new object of that name that survives scene loads, holding a receiver for result.
  static InstallReferrerReceiver* Create(const std::string& name, Callback result);

  // Hands the answer to the callback (the first answer only) and destroys the receiver's object,
  // whatever the answer holds and even when the callback throws: one answer is all there is.
  void OnReceive(const std::string& message);

  bool ReceiveMessage(const std::string& method, const std::string& argument) override;

 private:
  Callback _onReceive;
};
