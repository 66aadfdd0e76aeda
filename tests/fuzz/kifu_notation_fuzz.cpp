// The game-record text: every ply either fails as a whole or reads as squares on the board that
// write back to the very same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "play/kifu_notation.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool OnBoard(const KifuPly::Data& d) { return d.x >= 0 && d.x < 8 && d.y >= 0 && d.y < 8; }

// Rebuilds the text from the parsed fields alone, so anything the parser dropped or altered shows
// up as a difference.
std::string Written(const KifuPly& ply) {
  using namespace KifuNotation;
  // Castling comes first because such a ply is a fixed string without squares; its position fields
  // are left unread.
  if (ply.castling) return ply.kingSide ? CastlingKingSideString : CastlingQueenSideString;
  std::string text = SquareGroup(ply.posData.pieceType, ply.posData.x, ply.posData.y) + SplitPosChar +
                     SquareGroup(ply.moveData.pieceType, ply.moveData.x, ply.moveData.y);
  // The third square group is present only when the ply names an enemy piece.
  if (ply.enemyData.success)
    text += SplitPosChar + SquareGroup(ply.enemyData.pieceType, ply.enemyData.x, ply.enemyData.y);
  if (ply.promotion) text += PromotionChar + GetPieceTypeString(ply.promotionType);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string record(reinterpret_cast<const char*>(data), size);
  for (const std::string& text : KifuNotation::Plies(record)) {
    // Splitting must not yield an empty ply, even for an empty record.
    FUZZ_CHECK(!text.empty());
    const KifuPly ply = KifuNotation::ConvertKifuData(text);
    // A rejected ply ends here; its other fields carry no promise.
    if (ply.failure) continue;
    if (!ply.castling) {
      FUZZ_CHECK(ply.posData.success && ply.moveData.success);
      FUZZ_CHECK(OnBoard(ply.posData) && OnBoard(ply.moveData));
      FUZZ_CHECK(!ply.enemyData.success || OnBoard(ply.enemyData));
    }
    // Exact equality also means that two spellings of one ply cannot both be accepted.
    FUZZ_CHECK(Written(ply) == text);
  }
  (void)KifuNotation::TrimStart(KifuNotation::TrimEnd(record));
  return 0;
}
