/*
 * Prepares the exit dialog whenever it is enabled, with or without an extra link button. OnEnable
 * reads the stored switch, PickLink draws one entry from three parallel stored lists (titles,
 * English titles and addresses), and Layout arranges the buttons to suit. The picked address stays
 * in ServerButtonUrlString until UrlButtonOpen opens it. The static accessors go straight to the
 * save store, so a changed setting shows the next time the dialog is enabled.
 */
#include "frame/exit_dialog.h"

#include "frame/save_data.h"
#include "frame/save_data_store.h"
#include "platform/engine/application.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, since it would match at every position and the loop
  // would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The stored texts write a line break as the two characters backslash and "n".
std::string WithLineBreaks(std::string text) {
  ReplaceAll(text, "\\n", "\n");
  return text;
}

// Changes only x and the width; y and the height are read back and kept.
void Place(engine::Image* button, float x, float width) {
  if (!button) return;
  auto* rt = button->rectTransform();
  if (!rt) return;
  // A flat UI: the anchored position carries x and y, and z stays 0.
  rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
  rt->SetSizeDelta({width, rt->sizeDelta().y});
}

}  // namespace

int ExitDialog::ServerUrlButtonUse2() { return save_data_store::GetInt(ServerUrlButtonUse2Key, 0); }
void ExitDialog::SetServerUrlButtonUse2(int v) { save_data_store::SetInt(ServerUrlButtonUse2Key, v); }
std::string ExitDialog::ServerButtonTitleString2() {
  return save_data_store::GetString(ServerButtonTitleString2Key, "");
}
void ExitDialog::SetServerButtonTitleString2(const std::string& v) {
  save_data_store::SetString(ServerButtonTitleString2Key, v);
}
std::string ExitDialog::ServerButtonTitleStringEN2() {
  return save_data_store::GetString(ServerButtonTitleStringEN2Key, "");
}
void ExitDialog::SetServerButtonTitleStringEN2(const std::string& v) {
  save_data_store::SetString(ServerButtonTitleStringEN2Key, v);
}
std::string ExitDialog::ServerButtonUrlString2() { return save_data_store::GetString(ServerButtonUrlString2Key, ""); }
void ExitDialog::SetServerButtonUrlString2(const std::string& v) {
  save_data_store::SetString(ServerButtonUrlString2Key, v);
}

// Keeps empty pieces, so that positions in parallel lists still correspond: with S as the
// separator, "aSSb" gives "a", "" and "b". Empty text gives an empty list rather than one empty
// entry, which PickLink treats as having no links.
std::vector<std::string> ExitDialog::SplitList(const std::string& text) {
  std::vector<std::string> list;
  if (text.empty()) return list;
  const std::string separator = ListSeparator;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    list.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  list.push_back(text.substr(from));
  return list;
}

bool ExitDialog::PickLink() {
  ServerButtonUrlString = ServerButtonUrlString2();
  std::vector<std::string> titles = SplitList(ServerButtonTitleString2());
  std::vector<std::string> titlesEn = SplitList(ServerButtonTitleStringEN2());
  std::vector<std::string> urls = SplitList(ServerButtonUrlString);
  // One index serves all three lists, so their lengths must agree: three titles with two addresses
  // pick nothing.
  if (titles.empty() || titles.size() != titlesEn.size() || titles.size() != urls.size()) return false;
  std::size_t i = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(titles.size())));
  ServerButtonTitleString = WithLineBreaks(titles[i]);
  ServerButtonTitleStringEn = WithLineBreaks(titlesEn[i]);
  std::string url = urls[i];
  // Drops line breaks from the address, first those written as four characters, then real ones.
  // This has to come before WithLineBreaks, which would turn the second half of a written break
  // into a real one.
  ReplaceAll(url, "\\r\\n", "");
  ReplaceAll(url, "\r\n", "");
  ServerButtonUrlString = WithLineBreaks(url);
  return true;
}

void ExitDialog::OnEnable() {
  ServerUrlButtonUse = ServerUrlButtonUse2();
  // Without a consistent pair there is nothing to open: the stored address text would hold
  // every address at once. The button is shown only for a picked link.
  if (!PickLink() && ServerUrlButtonUse == 1) ServerUrlButtonUse = 0;
  if (buttonText) buttonText->SetText(SaveData::Japanese() ? ServerButtonTitleString : ServerButtonTitleStringEn);
  // Only the value 1 shows the link button; any other stored number counts as off.
  Layout(ServerUrlButtonUse == 1);
}

void ExitDialog::Layout(bool withLink) {
  if (urlButton) urlButton->SetActive(withLink);
  float x = withLink ? SideUsePosition : SideNormalPosition;
  float width = withLink ? SideUseSize : SideNormalSize;
  // The side buttons get opposite x values and the same width, so one position and one size
  // describe both.
  Place(leftButton.get(), -x, width);
  Place(rightButton.get(), x, width);
}

void ExitDialog::UrlButtonOpen() {
  if (!ServerButtonUrlString.empty()) engine::Application::OpenURL(ServerButtonUrlString);
}

// Passes the dialog's object references through the clone map, so that a copy can refer to its own
// buttons. A new reference of this kind needs its own line here.
void ExitDialog::RemapReferences(const engine::CloneMap& map) {
  map.Remap(buttonText);
  map.Remap(urlButton);
  map.Remap(leftButton);
  map.Remap(rightButton);
}
