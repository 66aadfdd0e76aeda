/*
 * Two plain forwards, so callers of the REST log need not include frame/debug.h.
 */
#include "servicekit/rest_log.h"

#include "frame/debug.h"

namespace Tarvo3::Mvc::Core {

void RestLog(const std::string& text) { Debug::Log(text); }
void RestLogError(const std::string& text) { Debug::LogError(text); }

}  // namespace Tarvo3::Mvc::Core
