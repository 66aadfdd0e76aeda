/*
 * Reads the stage file on first use, keeps its lines in three lists and decodes the stage in play
 * into 64 squares. BoardTypeStatic selects the list and StageNo, counted from 1, the entry, so
 * both must be set before GetBoardInfo is called. StageClear compares StageNo with the stored
 * progress of the same board type and saves it when it is higher. All of this state is static and
 * shared by every caller.
 */
#include "knighttour/knight_tour_manager.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "frame/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/store/prefs.h"

namespace {

// Any value other than Move3 and Move6 yields the Move9 key, so callers test KnownType first;
// otherwise an unknown type would read or overwrite the Move9 progress.
const std::string& KeyOf(KnightTourManager::BoardType type) {
  switch (type) {
    case KnightTourManager::BoardType::Move3: return KnightTourManager::Move3Key;
    case KnightTourManager::BoardType::Move6: return KnightTourManager::Move6Key;
    default: return KnightTourManager::Move9Key;
  }
}

bool KnownType(KnightTourManager::BoardType type) {
  int v = static_cast<int>(type);
  return v >= 0 && v <= 2;
}

// A file that cannot be read gives an empty text, which LoadLists turns into empty stages and an
// error log.
std::string ReadStageFile() {
  if (engine::Engine::CurrentOrNull()) {
    if (auto text = engine::Resources::ReadText(KnightTourManager::StageFile)) return *text;
    return "";
  }
  // Outside a running engine (tools, plain tests) the file is read from the build's asset root.
  std::ifstream in(std::string(CHESS_ASSETS_DIR) + "/" + KnightTourManager::StageFile, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::vector<std::vector<std::string>>& KnightTourManager::Lists() {
  static std::vector<std::vector<std::string>> lists;
  if (lists.empty()) {
    // The three lists must exist before LoadLists runs, because it calls Lists() itself; while the
    // vector was still empty, that inner call would start loading again without end.
    lists.assign(3, {});
    LoadLists(ReadStageFile());
  }
  return lists;
}

void KnightTourManager::LoadLists(const std::string& text) {
  std::vector<std::vector<std::string>>& lists = Lists();
  // Every slot is reset to an empty string first, so a short text leaves no stages of an earlier
  // load behind.
  lists.assign(3, std::vector<std::string>(StagesPerList));
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line) && n < 3 * StagesPerList) {
    // Lines ending in CR LF keep their '\r' after getline. It is removed before the blank-line
    // test, so a line holding nothing else is skipped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Only stage lines advance n. With n = 4321 the line goes to list 2, index 321, which is stage
    // 322 of Move9.
    lists[static_cast<size_t>(n / StagesPerList)][static_cast<size_t>(n % StagesPerList)] = line;
    ++n;
  }
  if (n < 3 * StagesPerList) {
    Debug::LogError("knight's-tour stage file holds " + std::to_string(n) + " of " +
                    std::to_string(3 * StagesPerList) + " stages; the rest are empty boards");
  }
}

const std::vector<std::string>& KnightTourManager::Move3BoardInfoList() { return Lists()[0]; }
const std::vector<std::string>& KnightTourManager::Move6BoardInfoList() { return Lists()[1]; }
const std::vector<std::string>& KnightTourManager::Move9BoardInfoList() { return Lists()[2]; }

int KnightTourManager::Move3() { return store::Prefs::GetInt(Move3Key, 0); }
void KnightTourManager::SetMove3(int v) { store::Prefs::SetInt(Move3Key, v); }
int KnightTourManager::Move6() { return store::Prefs::GetInt(Move6Key, 0); }
void KnightTourManager::SetMove6(int v) { store::Prefs::SetInt(Move6Key, v); }
int KnightTourManager::Move9() { return store::Prefs::GetInt(Move9Key, 0); }
void KnightTourManager::SetMove9(int v) { store::Prefs::SetInt(Move9Key, v); }
bool KnightTourManager::Help() { return store::Prefs::GetInt(HelpKey, 0) == 1; }
void KnightTourManager::SetHelp(bool v) { store::Prefs::SetInt(HelpKey, v ? 1 : 0); }

int KnightTourManager::Cleared(BoardType type) {
  return KnownType(type) ? store::Prefs::GetInt(KeyOf(type), 0) : 0;
}
void KnightTourManager::SetCleared(BoardType type, int v) {
  if (KnownType(type)) store::Prefs::SetInt(KeyOf(type), v);
}

const std::vector<std::string>& KnightTourManager::GetBoardInfoList() {
  static const std::vector<std::string> empty;
  switch (BoardTypeStatic) {
    case BoardType::Move3: return Move3BoardInfoList();
    case BoardType::Move6: return Move6BoardInfoList();
    case BoardType::Move9: return Move9BoardInfoList();
  }
  return empty;
}

// Counts slots, not usable stages: a known type gives 2000 even when the file was short, and an
// unknown one gives 0.
int KnightTourManager::GetStageMax() { return static_cast<int>(GetBoardInfoList().size()); }

bool KnightTourManager::SetNextStage() {
  int size = GetStageMax();
  // From stage 2000 the step to 2001 is taken back and false returned, so StageNo stays on the
  // last stage.
  if (++StageNo > size) {
    StageNo = size;
    return false;
  }
  return true;
}

bool KnightTourManager::SetPrevStage() {
  if (--StageNo <= 0) {
    StageNo = 1;
    return false;
  }
  return true;
}

void KnightTourManager::StageClear() {
  if (!KnownType(BoardTypeStatic)) return;
  // Progress is one highest number, so replaying a lower stage changes nothing, while clearing
  // stage 50 counts 1 to 49 as cleared too.
  if (Cleared(BoardTypeStatic) >= StageNo) return;
  SetCleared(BoardTypeStatic, StageNo);
  // A clear is the player's progress: it goes to disk now rather than at the next pause.
  store::Prefs::Save();
}

std::vector<int> KnightTourManager::GetBoardInfo(int& knightTurn, std::string& answerKifu) {
  std::vector<int> board(64, 0);
  const std::vector<std::string>& list = GetBoardInfoList();
  // On this and the other early returns the board is all zeros, and knightTurn and answerKifu keep
  // the values the caller gave them.
  if (StageNo < 1 || StageNo > static_cast<int>(list.size())) return board;
  const std::string& entry = list[static_cast<size_t>(StageNo - 1)];
  if (entry.empty()) return board;
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(entry);
  while (std::getline(in, part, Split)) parts.push_back(part);
  // All three fields are needed. An entry that ends right after its second '&' yields only two
  // parts, since getline reports no empty last one.
  if (parts.size() <= 2) return board;
  int moves = 0;
  const std::string& field = parts[0];
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), moves);
  // The whole field has to be a positive number: "3x" stops before its end and is refused.
  if (error != std::errc() || end != field.data() + field.size() || moves <= 0) {
    Debug::LogError("knight's-tour stage " + std::to_string(StageNo) + ": move count '" + field +
                    "' does not parse; the stage is left empty");
    return board;
  }
  knightTurn = moves;
  ConvertBoard(board, parts[1]);
  answerKifu = parts[2];
  return board;
}

bool KnightTourManager::ConvertBoard(std::vector<int>& boardInfo, const std::string& board) {
  if (board.empty()) return false;
  for (size_t k = 0; k < board.size() && k < boardInfo.size(); ++k) {
    char c = board[k];
    // Other characters leave the square as it was, and whatever lies beyond the size of boardInfo
    // is ignored.
    if (c >= '0' && c <= '9') boardInfo[k] = c - '0';
  }
  return true;
}
