// The exit confirmation. It can carry one extra link button whose titles and addresses the
// back-end sends; each time the dialog opens it picks one of the offered links at random.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"

class ExitDialog : public engine::Cloneable<ExitDialog> {
 public:
  // The picked link, kept for the rest of the run.
  static inline int ServerUrlButtonUse = 0;
  static inline std::string ServerButtonTitleString;
  static inline std::string ServerButtonTitleStringEn;
  static inline std::string ServerButtonUrlString;

  static constexpr float SideNormalPosition = 150;
  static constexpr float SideUsePosition = 210;
  static constexpr float SideNormalSize = 220;
  static constexpr float SideUseSize = 175;

  static constexpr const char* ServerUrlButtonUse2Key = "ServerUrlButtonUse2Save";
  static constexpr const char* ServerButtonTitleString2Key = "ServerButtonTitleString2Save";
  static constexpr const char* ServerButtonTitleStringEN2Key = "ServerButtonTitleStringEN2Save";
  static constexpr const char* ServerButtonUrlString2Key = "ServerButtonUrlString2Save";
  // The separator of the stored lists: U+25CF, three bytes in UTF-8.
  static constexpr const char* ListSeparator = "\u25CF";

  // What the server settings store (one entry per offered link, joined by the separator).
  static int ServerUrlButtonUse2();
  static void SetServerUrlButtonUse2(int v);
  static std::string ServerButtonTitleString2();
  static void SetServerButtonTitleString2(const std::string& v);
  static std::string ServerButtonTitleStringEN2();
  static void SetServerButtonTitleStringEN2(const std::string& v);
  static std::string ServerButtonUrlString2();
  static void SetServerButtonUrlString2(const std::string& v);

  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::GameObject> urlButton;
  engine::Ref<engine::Image> leftButton, rightButton;

  // Opens the picked address, when there is one.
  void UrlButtonOpen();

  // The stored list split at the separator; an empty text is an empty list.
  static std::vector<std::string> SplitList(const std::string& text);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnEnable() override;

 private:
  // True when a link was picked.
  static bool PickLink();
  void Layout(bool withLink);
};
