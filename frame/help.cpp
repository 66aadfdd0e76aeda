/*
 * Fills the help screen and switches what it shows. Start loads the localized texts first, because
 * the selection and the rule page drawn right after read from those arrays. A click on a
 * HelpSelect passes its piece to the manager, which recolours the buttons, sets the description
 * and swaps the picture. The rule arrows move rulePage and redraw through RuleSet, while the mode
 * button only toggles which half is visible, so both halves keep their place.
 */
#include "frame/help.h"

#include "frame/localization.h"

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void HelpSelect::HelpManager() {
  if (helpManager) helpManager->HelpSelectTap(komaType);
}

void HelpSelect::Initialize(bool active) {
  if (image) image->SetColor(active ? engine::Color::white() : kGrey);
}

void HelpManager::Start() {
  helpStringArray.clear();
  // Six texts, t56 to t61, land at indexes 0 to 5; HelpSelectTap picks one by the numeric value of
  // the piece.
  for (int i = 56; i <= 61; ++i) helpStringArray.push_back(Localization::GetText("t" + std::to_string(i)));
  HelpSelectTap(ChessPieceType::Pawn);
  ruleStringArray.clear();
  for (int i = 63; i <= 71; ++i) ruleStringArray.push_back(Localization::GetText("t" + std::to_string(i)));
  RuleSet();
  ShowMode();
}

void HelpManager::HelpSelectTap(ChessPieceType komaInf) {
  // A tap on the piece already shown changes nothing.
  if (komaInf == nowSelectKomaInf) return;
  nowSelectKomaInf = komaInf;
  auto index = static_cast<std::size_t>(komaInf);
  for (auto& select : helpSelectList) {
    if (!select) continue;
    bool chosen = select->komaType == komaInf;
    select->Initialize(chosen);
    if (chosen && helpText && index < helpStringArray.size()) helpText->SetText(helpStringArray[index]);
  }
  HelpChange(komaInf);
}

void HelpManager::HelpChange(ChessPieceType komaInf) {
  for (std::size_t i = 0; i < helpObjectList.size(); ++i)
    if (helpObjectList[i]) helpObjectList[i]->SetActive(i == static_cast<std::size_t>(komaInf));
}

void HelpManager::RuleSet() {
  for (std::size_t i = 0; i < ruleObjectList.size(); ++i) {
    auto& page = ruleObjectList[i];
    bool current = static_cast<int>(i) == rulePage;
    if (page && page->activeSelf() != current) page->SetActive(current);
  }
  if (ruleText && rulePage >= 0 && rulePage < static_cast<int>(ruleStringArray.size()))
    ruleText->SetText(ruleStringArray[static_cast<std::size_t>(rulePage)]);
  // The shown number is one-based: rulePage 0 of nine pages reads "1/9".
  if (pageText) pageText->SetText(std::to_string(rulePage + 1) + "/" + std::to_string(ruleObjectList.size()));
}

void HelpManager::RuleCountChange(int move) {
  int count = static_cast<int>(ruleObjectList.size());
  rulePage += move;
  // Stepping off one end lands on the other: with nine pages, -1 becomes 8 and 9 becomes 0.
  if (rulePage < 0) rulePage = count - 1;
  if (rulePage >= count) rulePage = 0;
  RuleSet();
}

void HelpManager::HelpModeChangeButton() {
  helpMode = helpMode == 0 ? 1 : 0;
  ShowMode();
}

void HelpManager::ShowMode() {
  if (helpKomaObject) helpKomaObject->SetActive(helpMode == 0);
  if (helpRuleObject) helpRuleObject->SetActive(helpMode != 0);
}
