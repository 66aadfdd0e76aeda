#pragma once

// The scenes "FeedBack" and "Contact", reached from the options: a category, the player's mail
// name and a send button that opens a prepared mail to the maker.
namespace scenes {

inline constexpr const char* kFeedBack = "FeedBack";
inline constexpr const char* kContact = "Contact";
inline constexpr int kFeedBackIndex = 10;
inline constexpr int kContactIndex = 11;

void BuildFeedBackScene();
void BuildContactScene();
void RegisterFeedBackScene(int buildIndex);
void RegisterContactScene(int buildIndex);

}  // namespace scenes
