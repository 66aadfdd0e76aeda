// The knight's-tour mode's home: the three stage lists (2000 stages each, read once from the
// shipped stage file), the board type and stage in play, the stored progress per board type and
// the parser of a stage string into the 64 squares the match controller lays out.
#pragma once

#include <string>
#include <vector>

class KnightTourManager {
 public:
  enum class BoardType { Move3 = 0, Move6 = 1, Move9 = 2 };
  enum class MassType { None = 0, Color = 1, MoveNg = 2, Start = 3, KnightMove = 4 };

  static constexpr char Split = '&';
  static inline const std::string Move3Key = "SaveData.Move3Key";
  static inline const std::string Move6Key = "SaveData.Move6Key";
  static inline const std::string Move9Key = "SaveData.Move9Key";
  static inline const std::string HelpKey = "SaveData.KnightTourHelpKey";
  // Where the stage lists live under the asset root.
  static inline const std::string StageFile = "knighttour/stages.txt";
  static constexpr int StagesPerList = 2000;

  static inline BoardType BoardTypeStatic = BoardType::Move3;
  static inline int StageNo = 1;

  static const std::vector<std::string>& Move3BoardInfoList();
  static const std::vector<std::string>& Move6BoardInfoList();
  static const std::vector<std::string>& Move9BoardInfoList();

  static int Move3();
  static void SetMove3(int v);
  static int Move6();
  static void SetMove6(int v);
  static int Move9();
  static void SetMove9(int v);
  static bool Help();
  static void SetHelp(bool v);
  // The stored highest cleared stage of a board type (0 for a value outside the three).
  static int Cleared(BoardType type);
  static void SetCleared(BoardType type, int v);

  static const std::vector<std::string>& GetBoardInfoList();
  static int GetStageMax();
  static bool SetNextStage();
  static bool SetPrevStage();
  static void StageClear();
  static std::vector<int> GetBoardInfo(int& knightTurn, std::string& answerKifu);
  static bool ConvertBoard(std::vector<int>& boardInfo, const std::string& board);

  // Splits the stage file into its three lists: 6000 lines in board-type order, '#' lines and
  // blank lines skipped. A short file leaves the missing stages empty, with an error log.
  static void LoadLists(const std::string& text);

 private:
  static std::vector<std::vector<std::string>>& Lists();
};
