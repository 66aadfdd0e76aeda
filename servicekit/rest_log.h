// Where the REST client and the user identity write: the app-wide debug log.
#pragma once

#include <string>

namespace Tarvo3::Mvc::Core {

void RestLog(const std::string& text);
void RestLogError(const std::string& text);

}  // namespace Tarvo3::Mvc::Core
