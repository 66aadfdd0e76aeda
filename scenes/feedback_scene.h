#pragma once

#include "scenes/scene_list.h"

// The scenes "FeedBack" and "Contact", reached from the options: a category, the player's mail
// name and a send button that opens a prepared mail to the maker.
namespace scenes {

void BuildFeedBackScene();
void BuildContactScene();
void RegisterFeedBackScene(int buildIndex);
void RegisterContactScene(int buildIndex);

}  // namespace scenes
