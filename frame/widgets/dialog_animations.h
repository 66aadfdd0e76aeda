// The dialogs' four animation controllers, authored as text under the asset root
// ("Animation/<name>.anim") and served as the resources "Animation/<name>".
//
// A file holds one state line "state <name> <seconds>" and property lines "<property> <from>
// <to>" (scale: uniform local scale; alpha: the object's canvas group), eased out over the state.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/animator.h"

namespace DialogAnimations {

inline constexpr const char* FrameOpen = "Animation/DialogFrameOpenAnimation";
inline constexpr const char* FilterOpen = "Animation/DialogFilterOpenAnimation";
inline constexpr const char* FrameClose = "Animation/DialogFrameCloseAnimation";
inline constexpr const char* FilterClose = "Animation/DialogFilterCloseAnimation";

// A controller from the text of one file; null (with a log line) when it has no state line.
std::shared_ptr<engine::AnimatorController> Parse(const std::string& name, const std::string& text);
// Registers the four resources unless a test registered its own.
void RegisterResources();

}  // namespace DialogAnimations
