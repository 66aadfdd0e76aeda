/*
 * Looks the object up when the queued lambda runs, not at the call, so one created in between is
 * still found.
 */
#include "platform/engine/send_message.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"

namespace engine {

void SendMessageTo(const std::string& objectName, const std::string& method, const std::string& argument) {
  MainThread::Post([objectName, method, argument] {
    GameObject* go = GameObject::Find(objectName);
    if (!go) {
      Log::Warning("Message " + method + " for '" + objectName + "': no such object");
      return;
    }
    bool taken = false;
    // ReceiveMessage stands left of ||, so later components are still called after one has taken
    // the message.
    for (Component* c : go->components())
      if (IsAlive(c)) taken = c->ReceiveMessage(method, argument) || taken;
    if (!taken) Log::Warning("Message " + method + " for '" + objectName + "': no receiver", go);
  });
}

}  // namespace engine
