/*
 * Turns plies into record text and back. Writing goes through PlyText, which builds each square
 * with SquareGroup; reading goes from Plies to ConvertKifuData, which splits a ply into groups,
 * parses each with ConvertKifuDataData and then applies CouldBePlayed. Both directions share the
 * letter tables, and no state is kept between calls. Damaged text comes back as a ply with failure
 * set, so callers must test that before using the squares.
 */
#include "play/kifu_notation.h"

namespace KifuNotation {

// The order must match the numeric values of ChessPieceType, because the lookups cast between
// index and enum in both directions.
const std::vector<std::string>& PieceTypeStringList() {
  static const std::vector<std::string> list = {"P", "R", "N", "B", "Q", "K"};
  return list;
}

const std::vector<std::string>& WidthName() {
  static const std::vector<std::string> list = {"a", "b", "c", "d", "e", "f", "g", "h"};
  return list;
}

std::string GetPieceTypeString(ChessPieceType pieceType) {
  int i = static_cast<int>(pieceType);
  if (i < 0 || i >= static_cast<int>(PieceTypeStringList().size())) return "";
  return PieceTypeStringList()[i];
}

// The fallback looks the same as a real "P", so the parser tests IsPieceLetter before calling
// this.
ChessPieceType GetPieceTypeFromString(const std::string& text) {
  const auto& list = PieceTypeStringList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<ChessPieceType>(i);
  }
  return ChessPieceType::Pawn;
}

int GetXFromString(const std::string& text) {
  const auto& list = WidthName();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<int>(i);
  }
  return 0;
}

// Ranks are 1-based in text and 0-based in code: "2" gives 1, and "0" gives -1 just like
// unreadable text.
int GetYFromString(const std::string& text) {
  if (text.empty()) return -1;
  int value = 0;
  for (char c : text) {
    // The limit is tested before the multiplication, so value stays at or below 1000009 and cannot
    // overflow an int.
    if (c < '0' || c > '9' || value > 100000) return -1;
    value = value * 10 + (c - '0');
  }
  return value - 1;
}

bool IsPieceLetter(char c) {
  for (const auto& letter : PieceTypeStringList()) {
    if (letter[0] == c) return true;
  }
  return false;
}

// Pawn at x 4, y 1 gives "Pe2". An x off the board drops the file letter, leaving "P2", which the
// parser treats as an absent group.
std::string SquareGroup(ChessPieceType type, int x, int y) {
  std::string group = GetPieceTypeString(type);
  if (x >= 0 && x < 8) group += WidthName()[x];
  group += std::to_string(y + 1);
  return group;
}

std::string PlyText(ChessPieceType moverType, int originalX, int originalY, int moveX, int moveY, bool castling,
                    bool kingSide, const PlyCapture* captured) {
  if (castling) return kingSide ? CastlingKingSideString : CastlingQueenSideString;
  std::string text = SquareGroup(moverType, originalX, originalY) + SplitPosChar + SquareGroup(moverType, moveX, moveY);
  // The captured piece has its own square because en passant takes beside the destination:
  // "Pe5_Pd6_Pd5".
  if (captured) text += SplitPosChar + SquareGroup(captured->type, captured->x, captured->y);
  return text;
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last piece is pushed even when empty, so the result has at least one element and parts[0]
  // exists.
  parts.push_back(current);
  return parts;
}

std::vector<std::string> Plies(const std::string& record) {
  std::vector<std::string> plies;
  for (auto& part : Split(record, SplitTurnChar)) {
    if (!part.empty()) plies.push_back(part);
  }
  return plies;
}

std::string TrimEnd(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimStart(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  // substr would throw on npos, so text of spaces alone is handled first.
  return start == std::string::npos ? std::string() : text.substr(start);
}

KifuPly::Data ConvertKifuDataData(const std::string& group, bool* bad) {
  KifuPly::Data data;
  // Absence does not set bad; the caller decides whether the group was required.
  if (group.size() < 3) return data;
  char letter = group[0];
  char file = group[1];
  char rank = group[2];
  if (!IsPieceLetter(letter) || file < 'a' || file > 'h' || rank < '1' || rank > '8') {
    if (bad) *bad = true;
    return data;
  }
  data.pieceType = GetPieceTypeFromString(std::string(1, letter));
  data.x = file - 'a';
  data.y = rank - '1';
  data.success = true;
  return data;
}

namespace {

KifuPly Failed() {
  KifuPly ply;
  ply.failure = true;
  return ply;
}

// Well-formed text that still no game writes: the replay would otherwise put a second king on
// the board, leave a pawn on the last rank, or move a piece of one kind and show another.
bool CouldBePlayed(const KifuPly& ply) {
  // Both groups name the moving piece, before any promotion.
  if (ply.posData.pieceType != ply.moveData.pieceType) return false;
  // Castling returns before this check, since its squares stay at their equal defaults.
  if (ply.posData.x == ply.moveData.x && ply.posData.y == ply.moveData.y) return false;
  if (ply.promotion) {
    if (ply.promotionType == ChessPieceType::King || ply.promotionType == ChessPieceType::Pawn) return false;
    // The last rank of either side: the ply text does not say whose move it is.
    if (ply.moveData.y != 0 && ply.moveData.y != 7) return false;
  }
  return true;
}

}  // namespace

KifuPly ConvertKifuData(const std::string& text) {
  if (text.empty()) return Failed();
  auto parts = Split(text, SplitPosChar);
  KifuPly ply;
  if (parts.size() == 1) {
    // Only the two castling texts are plies without squares.
    if (text != CastlingKingSideString && text != CastlingQueenSideString) return Failed();
    ply.castling = true;
    ply.kingSide = text == CastlingKingSideString;
    return ply;
  }
  if (parts.size() > 3) return Failed();
  bool bad = false;
  ply.posData = ConvertKifuDataData(parts[0], &bad);
  ply.moveData = ConvertKifuDataData(parts[1], &bad);
  if (parts.size() == 3) ply.enemyData = ConvertKifuDataData(parts[2], &bad);
  if (bad || !ply.posData.success || !ply.moveData.success) return Failed();
  if (parts.size() == 3 && !ply.enemyData.success) return Failed();
  // The suffix ends the whole ply, so after a capture it follows the captured group:
  // "Pe7_Pd8_Rd8=Q".
  if (text.size() >= 2 && text[text.size() - 2] == PromotionChar) {
    char letter = text.back();
    if (!IsPieceLetter(letter)) return Failed();
    ply.promotion = true;
    ply.promotionType = GetPieceTypeFromString(std::string(1, letter));
  }
  // Anything after a group other than the promotion suffix is damage.
  const std::string& last = parts.back();
  // ConvertKifuDataData reads just three characters, so trailing text is caught here; "Pe8=Q" has
  // the five allowed with a promotion.
  if (last.size() != 3 && !(ply.promotion && last.size() == 5)) return Failed();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].size() != 3) return Failed();
  }
  if (!CouldBePlayed(ply)) return Failed();
  return ply;
}

// Captures, promotion and castling flags do not take part in the comparison.
bool CheckKifuDataSame(const KifuPly& a, const KifuPly& b) {
  return a.posData == b.posData && a.moveData == b.moveData;
}

}  // namespace KifuNotation
