#pragma once

#include <string>
#include <vector>

#include "frame/piece_kinds.h"

// The game-record text: plies joined by ' ', each "O-O", "O-O-O" or three-character
// groups (piece letter, file, rank) joined by '_' with an optional "=X" promotion.
namespace KifuNotation {

constexpr char SplitTurnChar = ' ';
constexpr char SplitPosChar = '_';
constexpr char PromotionChar = '=';
inline const std::string CastlingKingSideString = "O-O";
inline const std::string CastlingQueenSideString = "O-O-O";

const std::vector<std::string>& PieceTypeStringList();
const std::vector<std::string>& WidthName();

std::string GetPieceTypeString(ChessPieceType pieceType);
// Pawn when no letter matches.
ChessPieceType GetPieceTypeFromString(const std::string& pieceTypeString);
// 0 when no letter matches.
int GetXFromString(const std::string& xString);
// The digit minus 1; -1 when the text is not a number.
int GetYFromString(const std::string& yString);

bool IsPieceLetter(char c);

// One square group "Pe2".
std::string SquareGroup(ChessPieceType type, int x, int y);

// The text of one ply; capturedType < 0 when nothing was captured.
struct PlyCapture {
  ChessPieceType type;
  int x;
  int y;
};
std::string PlyText(ChessPieceType moverType, int originalX, int originalY, int moveX, int moveY, bool castling,
                    bool kingSide, const PlyCapture* captured);

// Split on one character, keeping empty pieces.
std::vector<std::string> Split(const std::string& text, char sep);
// The plies of a record, empty pieces skipped.
std::vector<std::string> Plies(const std::string& record);
std::string TrimEnd(const std::string& text);
std::string TrimStart(const std::string& text);

}  // namespace KifuNotation

// One parsed ply (PieceManager::KifuData).
struct KifuPly {
  struct Data {
    ChessPieceType pieceType = ChessPieceType::Pawn;
    int x = 0;
    int y = 0;
    bool success = false;
    bool operator==(const Data&) const = default;
  };

  Data posData;
  Data moveData;
  Data enemyData;
  bool castling = false;
  bool kingSide = false;
  bool promotion = false;
  ChessPieceType promotionType = ChessPieceType::Pawn;
  // The text could not be read; nothing else is valid.
  bool failure = false;
};

namespace KifuNotation {

// A group shorter than three characters is absent (success false). A group with a
// letter, file or rank outside the tables sets bad, so the caller fails the whole ply.
KifuPly::Data ConvertKifuDataData(const std::string& group, bool* bad = nullptr);
// Fails on damaged text and on plies no game can produce: the two groups naming different
// pieces, a move onto its own square, a promotion to a king or a pawn or off the last rank.
KifuPly ConvertKifuData(const std::string& ply);
bool CheckKifuDataSame(const KifuPly& a, const KifuPly& b);

}  // namespace KifuNotation
