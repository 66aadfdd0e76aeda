// The help screen: one page per chess piece with its picture and description, and nine rule
// pages turned with wrapping arrows.
#pragma once

#include <string>
#include <vector>

#include "frame/piece_kinds.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui_graphic.h"

class HelpManager;

class HelpSelect : public engine::Cloneable<HelpSelect> {
 public:
  ChessPieceType komaType = ChessPieceType::Pawn;
  engine::Ref<engine::Image> image;
  // The leading :: is needed because the method HelpManager below hides the class name inside this
  // class.
  engine::Ref<::HelpManager> helpManager;

  // The button's click.
  void HelpManager();
  void Initialize(bool active);
};

class HelpManager : public engine::Cloneable<HelpManager> {
 public:
  std::vector<engine::Ref<HelpSelect>> helpSelectList;
  // Indexed by the numeric value of ChessPieceType, so the order of the objects must follow the
  // enum.
  std::vector<engine::Ref<engine::GameObject>> helpObjectList;
  engine::Ref<engine::Text> helpText;
  std::vector<std::string> helpStringArray;
  // Start selects Pawn, and a tap on the current piece is ignored; starting from another piece
  // lets that first selection go through.
  ChessPieceType nowSelectKomaInf = ChessPieceType::King;
  engine::Ref<engine::GameObject> helpKomaObject, helpRuleObject;
  // 0 shows the pieces, other values the rules.
  int helpMode = 0;
  // Zero-based index into both ruleObjectList and ruleStringArray.
  int rulePage = 0;
  engine::Ref<engine::Text> ruleText;
  std::vector<std::string> ruleStringArray;
  std::vector<engine::Ref<engine::GameObject>> ruleObjectList;
  engine::Ref<engine::Text> pageText;

  void HelpSelectTap(ChessPieceType komaInf);
  void HelpChange(ChessPieceType komaInf);
  void RuleSet();
  void RuleCountChange(int move);
  void HelpModeChangeButton();

 protected:
  void Start() override;

 private:
  void ShowMode();
};
