// The controller's data, its stored-setting properties and the start sequence.
#include <cstdlib>

#include "frame/debug.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "platform/engine/transform.h"
#include "play/observation_camera.h"
#include "play/piece_manager.h"

namespace {
using PT = ChessPieceType;
}

// Rows run from y 7 down to y 0, so square (x, y) is at x + (7 - y) * 8: (4, 0) is index 60, which
// holds 6. The sign gives the side, positive for the player's list, and the absolute value less
// one gives the piece type.
const std::vector<int>& PieceManager::BoardInfo() {
  static const std::vector<int> board = {
      -2, -3, -4, -5, -6, -4, -3, -2,  //
      -1, -1, -1, -1, -1, -1, -1, -1,  //
      0,  0,  0,  0,  0,  0,  0,  0,   //
      0,  0,  0,  0,  0,  0,  0,  0,   //
      0,  0,  0,  0,  0,  0,  0,  0,   //
      0,  0,  0,  0,  0,  0,  0,  0,   //
      1,  1,  1,  1,  1,  1,  1,  1,   //
      2,  3,  4,  5,  6,  4,  3,  2,
  };
  return board;
}

// The angles come as four quarter turns at a tilt of 45 degrees, then the same four at 20, so
// entries i and i + 4 look from the same side.
PieceManager::PieceManager() : abstractBoard(std::make_unique<cgBoard>()) {
  adLancherResultIntersitital = hooks.resultAd;
  adLancherResultIntersititalKnightTour = hooks.resultAdKnightTour;
  cameraRotList = {{45, 0, 0}, {45, -90, 0}, {45, 180, 0}, {45, 90, 0},
                   {20, 0, 0}, {20, -90, 0}, {20, 180, 0}, {20, 90, 0}};
}

// Cleared only when they point at this object, so a manager that has since taken the place stays
// registered.
PieceManager::~PieceManager() {
  if (Instance == this) Instance = nullptr;
  if (WaitingInstance == this) WaitingInstance = nullptr;
}

bool PieceManager::Mode2D() const { return SaveData::Mode2D(); }
void PieceManager::SetMode2D(bool v) { SaveData::SetMode2D(v); }
// Net play and the override turn animation off whatever the setting says; MovePiece then finishes
// a move within the call.
bool PieceManager::ChessAnime() const {
  if (netPlay || animeOverride) return false;
  return SaveData::ChessAnime();
}
void PieceManager::SetChessAnime(bool v) { SaveData::SetChessAnime(v); }
// The order matters: net play asks the online side, waiting and the knight's tour are fixed to
// white, and a replay takes the side from its log, where 0 is white as SetResult wrote it. A
// replay whose log did not parse falls through to the stored setting.
bool PieceManager::White() const {
  if (netPlay) return hooks.online->isWhite();
  if (netWaiting || KnightTour) return true;
  if (IsLoadKifu() && taikyokuLog) return taikyokuLog->sente == 0;
  return SaveData::White();
}
void PieceManager::SetWhite(bool v) { SaveData::SetWhite(v); }
bool PieceManager::Mark() const { return SaveData::Mark(); }
void PieceManager::SetMark(bool v) { SaveData::SetMark(v); }
bool PieceManager::Dominance() const { return SaveData::Dominance(); }
void PieceManager::SetDominance(bool v) { SaveData::SetDominance(v); }
// A game played while waiting for an opponent is against the computer whatever the setting; a
// replay or a knight's tour never is.
bool PieceManager::CPU() const {
  if (netPlay) return false;
  if (netWaiting) return true;
  return SaveData::CPU() && !IsLoadKifu() && !KnightTour;
}
bool PieceManager::CPUFellow() const {
  if (netPlay || netWaiting) return false;
  return SaveData::CPUFellow() && !IsLoadKifu() && !KnightTour;
}

// The order is needed. InitKifu loads the log that White, InitDrop and InitHandicap read;
// GeneratePiece makes the pieces InitDrop removes; InitHandicap follows InitDrop, which may
// replace the board it writes to. Engines start only after the board is set up.
void PieceManager::Start() {
  InitNetPlay();
  GoogleAnalyticsLogScreen();
  // The frame loop of this engine always runs at the 60 frames a second the game asks for.
  if (debugObject) debugObject->SetActive(Debug::isDebugBuild());
  InitKifu();
  InitCamera();
  GeneratePiece();
  SetDimension();
  if (promotionObject) promotionObject->SetActive(false);
  if (settingManager) settingManager->Init();
  InitTag();
  InitKnightTour();
  if (!KnightTour && !netPlay) {
    InitDrop();
    InitHandicap();
  }
  // Tested before CPU() because both settings may be on at once, and the two-engine game must win.
  if (CPUFellow()) {
    vsMode = VSMode::EngineVsEngine;
    aiEngine = CreateAI(SaveData::CPU2Level());
    aiEngine2 = CreateAI(SaveData::CPULevel());
  } else if (CPU()) {
    vsMode = White() ? VSMode::PlayerVsEngine : VSMode::EngineVsPlayer;
    // The gauge shares the opponent's engine here; no second one is created for it.
    aiEngine = gaugeEngine = CreateAI(SaveData::CPULevel());
  } else {
    vsMode = VSMode::PlayerVsPlayer;
  }
  // When an engine has the first move no touch will set it off, so it is started here.
  if (vsMode == VSMode::EngineVsPlayer || vsMode == VSMode::EngineVsEngine) {
    StartEngine(aiEngine, true);
  }
  if (thinkingObject) thinkingObject->SetActive(CPU());
  InitPieceCount();
  if (!IsLoadKifu()) LoadResultInterstitial();
  InitLog();
  CheckDominance(true);
}

void PieceManager::GoogleAnalyticsLogScreen() {
  std::string name = "Game";
  if (netPlay) name += "NetPlay";
  if (netWaiting) name += "NetWaiting";
  if ((netPlay || netWaiting) && hooks.online->isFriendMatch()) name += "_Friend";
  hooks.analytics->LogScreen(name);
}

// Does nothing outside a replay. If the log text does not parse, taikyokuLog stays empty and the
// moves are still loaded; code that needs the log tests it first.
void PieceManager::InitKifu() {
  if (!IsLoadKifu()) return;
  kifuAll = SaveData::UserKifuLoad(LoadKifuNo);
  taikyokuLog = TaikyokuLogData::FromString(SaveData::UserLogLoad(LoadKifuNo));
  if (!taikyokuLog) {
    Debug::LogWarning("record slot " + std::to_string(LoadKifuNo) + ": its match-log text does not parse");
  }
  if (kifuPlayObject) kifuPlayObject->SetActive(true);
  if (gamePanelObject) gamePanelObject->SetActive(false);
  for (auto& b : footerButtons) {
    if (b) b->SetActive(false);
  }
}

namespace {
// A hidden copy of a square marker's template on square (x, y).
template <class Marker>
Marker* PlaceMarker(Marker* templ, int x, int y, engine::Vector3 pos) {
  Marker* m = engine::Instantiate(templ, templ->transform()->parent());
  m->transform()->SetLocalPosition(pos);
  m->gameObject()->SetName(templ->name() + "_X" + std::to_string(x) + "_Y" + std::to_string(y));
  // The marker carries its own square, since OnTouchObject passes these values to Move as the
  // target.
  m->x = x;
  m->y = y;
  m->gameObject()->SetActive(false);
  return m;
}
}  // namespace

// The lists are indexed by row first, [y][x]. A missing template leaves its slot as it was.
void PieceManager::MakeMarkers(int x, int y, engine::Vector3 markerOrigin) {
  engine::Vector3 pos = GetPiecePos(x, y, markerOrigin);
  if (MoveEffect* templ = moveEffectOriginal.get()) {
    moveEffectList[y][x] = PlaceMarker(templ, x, y, pos);
    moveEffectList[y][x]->SetSpriteRenderer(Mark());
  }
  if (DominanceEffect* templ = dominanceEffectOriginal.get()) {
    dominanceEffectList[y][x] = PlaceMarker(templ, x, y, pos);
    dominanceEffectList[y][x]->SetSpriteRenderer(Dominance());
  }
}

// Builds one piece from a board code: -5 gives type 4, a queen, on the enemy side. Returns null if
// there is no template.
Piece* PieceManager::CreatePieceAt(int c, int x, int y, engine::Vector3 origin) {
  Piece* templ = pieceOriginal.get();
  if (!templ) return nullptr;
  engine::GameObject* copy = engine::Instantiate(templ->gameObject(), templ->transform()->parent());
  copy->SetActive(true);
  Piece* piece = copy->GetComponent<Piece>();
  if (c > 0) copy->transform()->Rotate({0, 180, 0});
  copy->transform()->SetLocalPosition(GetPiecePos(x, y, origin));
  // The 2D picture lies as the template's does whichever way the piece faces, upright for the
  // player at the bottom of the screen.
  if (piece->sprite2D) piece->sprite2D->transform()->SetRotation(PictureLie());
  ChangeModel(piece, static_cast<PT>(std::abs(c) - 1), c > 0, x, y);
  piece->moveCount = 0;
  bool white = c > 0;
  // A king, rook or pawn placed away from its starting squares begins at 1, as if it had moved. A
  // white pawn on y 1 starts at 0, one on y 3 at 1.
  if (piece->pieceType == PT::King && !(x == 4 && y == (white ? 0 : 7))) piece->moveCount = 1;
  if (piece->pieceType == PT::Rook && !((x == 0 || x == 7) && (y == 0 || y == 7))) piece->moveCount = 1;
  if (piece->pieceType == PT::Pawn && y != (white ? 1 : 6)) piece->moveCount = 1;
  (white ? piecePlayerList : pieceEnemyList).push_back(piece);
  // The piece is now in two lists, its side's and the common one, so removing pieces means
  // clearing both, as GeneratePiece does.
  pieceList.push_back(piece);
  return piece;
}

// Can be called again to set the board up anew. The first call also makes the markers; later calls
// destroy and rebuild the pieces but keep the markers, which belong to squares.
void PieceManager::GeneratePiece() {
  engine::Vector3 origin, markerOrigin;
  if (pieceOriginal) {
    pieceOriginal->gameObject()->SetActive(false);
    origin = pieceOriginal->transform()->localPosition();
  }
  if (moveEffectOriginal) {
    moveEffectOriginal->gameObject()->SetActive(false);
    markerOrigin = moveEffectOriginal->transform()->localPosition();
  }
  if (dominanceEffectOriginal) dominanceEffectOriginal->gameObject()->SetActive(false);
  if (knightEffectOriginal) knightEffectOriginal->gameObject()->SetActive(false);
  if (generate) {
    // The objects are destroyed through pieceList before it is cleared, and the other lists are
    // emptied with it so that no pointer to a destroyed piece stays behind.
    for (Piece* p : pieceList) engine::Destroy(p->gameObject());
    pieceList.clear();
    piecePlayerList.clear();
    pieceEnemyList.clear();
    capturedByPly_.clear();
  }
  std::vector<int> board = GetBoardInfo();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (!generate) MakeMarkers(x, y, markerOrigin);
      size_t index = static_cast<size_t>(x + (7 - y) * 8);
      int c = index < board.size() ? board[index] : 0;
      if (c == 0) continue;
      // In the knight's tour only code 3 becomes a real piece. Any other non-zero code becomes an
      // effect on its square, with the flag true for code 2.
      if (KnightTour && c != 3) {
        CreateKnightEffect(x, y, GetPiecePos(x, y, origin), c == 2);
        continue;
      }
      CreatePieceAt(c, x, y, origin);
    }
  }
  generate = true;
}

// Takes the removed pieces from the log in a replay, otherwise from the setting. A value of None
// or outside the enum returns early and leaves the board made in the constructor.
void PieceManager::InitDrop() {
  if (IsLoadKifu()) {
    if (taikyokuLog) drop = static_cast<Drop>(taikyokuLog->drop);
  } else {
    drop = static_cast<Drop>(SaveData::Drop());
  }
  if (drop == Drop::None || static_cast<int>(drop) < 0 || static_cast<int>(drop) >= static_cast<int>(Drop::Max)) {
    return;
  }
  // Edits a copy of the standard position; each SetDrop blanks its piece type in it, and the rules
  // board is then rebuilt from the result so that it matches the pieces on screen.
  defaultStartPosition = cgBoard::defaultStartPosition;
  switch (drop) {
    case Drop::Q: SetDrop(PT::Queen, true); break;
    case Drop::QR: SetDrop(PT::Queen, true); SetDrop(PT::Rook, true); break;
    case Drop::R: SetDrop(PT::Rook, true); break;
    case Drop::QRN: SetDrop(PT::Queen, true); SetDrop(PT::Rook, true); SetDrop(PT::Knight, true); break;
    case Drop::N: SetDrop(PT::Knight, true); break;
    case Drop::QRNB:
      SetDrop(PT::Queen, true); SetDrop(PT::Rook, true); SetDrop(PT::Knight, true); SetDrop(PT::Bishop, true);
      break;
    case Drop::B: SetDrop(PT::Bishop, true); break;
    default: break;
  }
  abstractBoard = std::make_unique<cgBoard>(defaultStartPosition);
}

// Takes out every living piece of the type, so a rook drop removes both rooks. They are marked
// dead rather than destroyed and stay in the lists.
void PieceManager::SetDrop(PieceType pt, bool player) {
  for (Piece* p : player ? piecePlayerList : pieceEnemyList) {
    if (p && !p->isDead && p->pieceType == pt) p->ChangeIsDead(true);
  }
  SetDefaultStartPosition(pt);
}

void PieceManager::SetDefaultStartPosition(PieceType pt) {
  for (auto& code : defaultStartPosition) {
    // Codes are the type plus one, so queen, type 4, clears the entries holding 5. Entries with a
    // negative sign do not match and stay.
    if (code == static_cast<int>(pt) + 1) code = 0;
  }
}

void PieceManager::InitHandicap() {
  if (IsLoadKifu()) {
    if (taikyokuLog) handicap = static_cast<Handicap>(taikyokuLog->handicap);
  } else {
    handicap = static_cast<Handicap>(SaveData::Handicap());
  }
  if (handicap == Handicap::Two) handiTurn = 2;
  else if (handicap == Handicap::Three) handiTurn = 3;
  else return;
  // Written to the board in use now, so a board created later would not have it.
  abstractBoard->handiTurn = handiTurn;
}

// The counters are laid out for a player with white; for black the two swap places, with w keeping
// the first position while it is overwritten.
void PieceManager::InitPieceCount() {
  if (White() || !whiteCountObject || !blackCountObject) return;
  engine::Vector3 w = whiteCountObject->transform()->localPosition();
  whiteCountObject->transform()->SetLocalPosition(blackCountObject->transform()->localPosition());
  blackCountObject->transform()->SetLocalPosition(w);
}

// Zeroes the temporary counters, so that SaveLog adds only this game's special moves to the totals
// and nothing left from an unfinished one.
void PieceManager::InitLog() {
  for (int i = 0; i < static_cast<int>(SpecialMove::Max); ++i) {
    SaveData::SetSpecialMove(static_cast<SpecialMove>(i), true, 0);
  }
}
