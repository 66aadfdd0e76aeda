// Delivers a text message to a scene object by its name, as a platform bridge does with its
// answers: from any thread; on the main loop's next frame every component of the first active
// object of that name gets ReceiveMessage(method, argument). No object or no taker: a warning.
#pragma once

#include <string>

namespace engine {

void SendMessageTo(const std::string& objectName, const std::string& method, const std::string& argument);

}  // namespace engine
