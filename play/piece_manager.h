#pragma once

// The match controller of the scene "Game": its own picture of the game (live pieces judged by
// its own move rules), mirrored ply by ply into the engine board that the computer reads.
// The members are split by concern over piece_manager_*.cpp.

#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chess/cg_board.h"
#include "frame/piece_kinds.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_graphic.h"
#include "platform/engine/ui_selectable.h"
#include "play/board_view.h"
#include "play/change_result_ui.h"
#include "play/kifu_notation.h"
#include "play/play_hooks.h"
#include "play/taikyoku_log_data.h"
#include "play/trace_holder.h"
#include "servicekit/ad_event_base.h"
#include "servicekit/point.h"

using Tarvo::Point;

class cgEngineBase;
class ObservationCamera;
class SettingManager;

class PieceManager : public Tarvo::Ad::AdEventBase {
 public:
  using PieceType = ChessPieceType;
  using SpecialMove = ChessSpecialMove;
  enum class VSMode { PlayerVsPlayer = 0, PlayerVsEngine = 1, EngineVsPlayer = 2, EngineVsEngine = 3 };
  enum class Drop { None = 0, N = 1, R = 2, B = 3, Q = 4, QR = 5, QRN = 6, QRNB = 7, Max = 8 };
  enum class Handicap { None = 0, Two = 1, Three = 2, Max = 3 };
  enum class ResultType {
    Checkmate = 0, Resign = 1, Stalemate = 2, PowerLack = 3, ThreefoldRepetition = 4, Count50 = 5,
    Disconnect = 6, TimeUp = 7
  };
  struct MoveCheck {
    bool pieceExist = false;
    bool isPlayer = false;
    PieceType pieceType = PieceType::Pawn;
    Piece* piece = nullptr;
  };
  using KifuData = KifuPly;

  static constexpr int MassSize = 8;
  static constexpr float ModelSize = 0.4445f;
  static constexpr float PromotionTopY = 292.5f;
  static constexpr float PromotionUnderY = -250.0f;
  static constexpr float maxThinkingGaugeSize = 298.0f;
  static constexpr float minThinkingGaugeSize = 22.0f;
  static constexpr char SplitTurnChar = ' ';
  static constexpr char SplitPosChar = '_';
  static constexpr char PromotionChar = '=';
  static inline const std::string CastlingKingSideString = "O-O";
  static inline const std::string CastlingQueenSideString = "O-O-O";
  static constexpr int NineTurn = 9;
  static constexpr float Fix2DPosY = 0.0f;
  static constexpr float Fix2DPosZ = -5.9f;
  static constexpr float LoadingFinishTime = 3.0f;
  static constexpr int LoopLimit = 1000;
  static constexpr int StageLimit = 100;
  static constexpr float NetPlayTime = 30.0f;
  static constexpr float OpponentWaitTime = 0.5f;
  static constexpr float PauseAfterWaitTime = 1.0f;

  static const std::vector<int>& BoardInfo();
  static inline int LoadKifuNo = 0;
  static inline bool KnightTour = false;
  static inline PieceManager* Instance = nullptr;
  static inline PieceManager* WaitingInstance = nullptr;

  PieceManager();
  ~PieceManager() override;

  // ---- mode ----
  bool netPlay = false;
  bool netWaiting = false;
  VSMode vsMode = VSMode::PlayerVsPlayer;

  // ---- turn and end state ----
  bool whiteTurn = true;
  bool stopTurn = false;
  bool ignoreTurn = false;
  bool isCheck = false;
  bool isCheckmate = false;
  bool isStalemate = false;
  bool isPowerLack = false;
  bool isThreefoldRepetition = false;
  bool isResign = false;
  int count50 = 0;
  bool gameSet = false;
  int nante = 0;
  float playTime = 0;

  // ---- pieces ----
  engine::Ref<Piece> pieceOriginal;
  std::vector<Piece*> pieceList;
  std::vector<Piece*> piecePlayerList;
  std::vector<Piece*> pieceEnemyList;
  bool generate = false;

  // ---- move rules ----
  std::array<std::array<MoveCheck, 8>, 8> moveCheckList{};
  Piece* enpassantTargetPiece = nullptr;
  bool isPlayerCheck = false;
  bool playerKingCheck = false;
  bool enemyKingCheck = false;
  bool kingCheckMode = false;
  bool castlingCheckMode = false;
  bool dominanceCheckMode = false;
  bool notDispSelectEffect = false;

  // ---- markers ----
  engine::Ref<MoveEffect> moveEffectOriginal;
  std::array<std::array<MoveEffect*, 8>, 8> moveEffectList{};
  engine::Ref<DominanceEffect> dominanceEffectOriginal;
  std::array<std::array<DominanceEffect*, 8>, 8> dominanceEffectList{};
  engine::Ref<KnightEffect> knightEffectOriginal;
  std::array<std::array<KnightEffect*, 8>, 8> knightEffectList{};
  engine::Ref<engine::GameObject> prevMoveEffectPiece1;
  engine::Ref<engine::GameObject> prevMoveEffectPiece2;

  // ---- move in progress ----
  Piece* hitPieceCurrent = nullptr;
  bool moveOK = false;
  cgMoveRef simpleMoveWork;
  int animationCount = 0;
  int originalX = 0, originalY = 0, moveX = 0, moveY = 0;
  bool attack = false, castling = false, kingSide = false, enpassant = false;
  Piece* enemy = nullptr;
  Piece* promotionPiece = nullptr;

  // ---- promotion panel ----
  engine::Ref<engine::GameObject> promotionObject;
  engine::Ref<engine::CanvasGroup> promotionCanvas;
  // Queen, rook, bishop, knight.
  std::vector<engine::Ref<engine::Button>> promotionButtonList;

  // ---- record ----
  std::string kifu, kifuAll, c50, c50All;
  std::optional<TaikyokuLogData> taikyokuLog;
  std::string log;
  bool logSave = true;
  bool prevTwo = false;

  // ---- engines ----
  std::unique_ptr<cgBoard> abstractBoard;
  cgEngineBase* aiEngine = nullptr;
  cgEngineBase* aiEngine2 = nullptr;
  cgEngineBase* gaugeEngine = nullptr;
  bool isAIThinking = false;
  engine::Ref<TraceHolder> traceHolder;
  engine::Ref<engine::GameObject> thinkingObject;
  engine::Ref<engine::RectTransform> thinkingGauge;

  // ---- variants ----
  Drop drop = Drop::None;
  Handicap handicap = Handicap::None;
  int handiTurn = 0;
  std::array<int8_t, 64> defaultStartPosition{};

  // ---- screens and widgets (scene wiring) ----
  // Model templates by piece type; 2D pictures of white and black pieces by type.
  std::vector<engine::Ref<engine::GameObject>> chessModel;
  std::vector<std::shared_ptr<engine::Sprite>> chess2DSpritePlayer, chess2DSpriteEnemy;
  std::shared_ptr<engine::Material> matWhite, matWhiteNone, matBlack, matBlackNone;
  engine::Ref<engine::GameObject> board3D, board2D;
  engine::Ref<engine::GameObject> kifuPlayObject, gamePanelObject;
  std::vector<engine::Ref<engine::GameObject>> footerButtons;
  engine::Ref<SettingManager> settingManager;
  engine::Ref<engine::GameObject> playerTag3, enemyTag3;
  engine::Ref<engine::Button> prevTwoButton;
  engine::Ref<engine::GameObject> prevTwoDialog;
  // The question asked before a resignation is taken.
  engine::Ref<engine::GameObject> resignDialog;
  engine::Ref<ChangeResultUI> changeResultUI;
  engine::Ref<engine::GameObject> waitingDialog, matchingCanvas, knightHelpDialog;
  engine::Ref<engine::GameObject> debugObject;
  engine::Ref<ObservationCamera> observationCamera;
  engine::Ref<engine::GameObject> cameraFixObject, directionalLight;
  engine::Ref<engine::Camera> mainCamera;
  int hitMask = 0;
  engine::Ref<engine::GameObject> whiteCountObject, blackCountObject;
  std::vector<PieceCount*> whitePieceCountList;
  std::vector<PieceCount*> blackPieceCountList;
  std::vector<std::shared_ptr<engine::Sprite>> numSpriteList;
  engine::Ref<engine::Image> playerNameTag, enemyNameTag;
  std::shared_ptr<engine::Sprite> playerTagSprite, enemyTagSprite;
  engine::Ref<engine::Text> playerNameText, enemyNameText, enemyLevelText, kifuTurnText;
  // The local player holds white (the tags' colours follow it).
  bool playerTagIsWhite = true;
  engine::Vector3 observationCameraDefaultPos, observationCameraDefaultRot;
  engine::Vector3 cameraFixObjectDefaultPos, cameraFixObjectDefaultRot;
  int cameraCount = 0;
  std::vector<engine::Vector3> cameraRotList;

  // ---- advertisement ----
  // The result-interstitial placements of a match and of the knight's tour.
  std::shared_ptr<ResultAdPlacement> adLancherResultIntersitital;
  std::shared_ptr<ResultAdPlacement> adLancherResultIntersititalKnightTour;
  std::atomic<bool> adReady{false};
  std::atomic<bool> adFinishQueued{false};
  float loadingTime = 1.5f;
  engine::Ref<engine::GameObject> adloadingObject;
  std::function<void()> adFinishAction;

  // ---- online clock ----
  float netPlayStartTime = 0, pauseEndTime = 0, opponentMoveDiffTime = 0;
  bool timeUp = false, netResign = false, netDisconnect = false, playerWin = false, initNetTime = false;

  // ---- knight's tour (piece_manager_knight_tour*.cpp) ----
  engine::Ref<engine::GameObject> knightObject, knightAnswerDialog, playerInfoObject, enemyInfoObject;
  engine::Ref<engine::Text> knightStageNoText, knightRestMoveText;
  engine::Ref<engine::Button> knightAnswerButton;
  int knightTurn = 0;
  std::string knightAnswerKifu;
  bool showVideo = false;
  int matta = 0;
  bool knightGameSet = false;
  int hintNum = 0;
  bool createKnightTour = false;
  std::vector<int> createKnightTourBoardInfo = std::vector<int>(64, 0);
  std::string createKnightStage;
  std::vector<std::string> createKnightStageList;

  // The outside parts this controller talks to.
  PlayHooks hooks = PlayHooks::Current();

  // ---- stored-setting properties ----
  bool Mode2D() const;
  void SetMode2D(bool v);
  bool ChessAnime() const;
  void SetChessAnime(bool v);
  bool White() const;
  void SetWhite(bool v);
  bool IsLoadKifu() const { return LoadKifuNo > 0; }
  bool Mark() const;
  void SetMark(bool v);
  bool Dominance() const;
  void SetDominance(bool v);
  bool CPU() const;
  bool CPUFellow() const;

  // ---- set-up ----
  void GoogleAnalyticsLogScreen();
  void InitKifu();
  void GeneratePiece();
  void InitDrop();
  void SetDrop(PieceType pt, bool player);
  void SetDefaultStartPosition(PieceType pt);
  void InitHandicap();
  void InitPieceCount();
  void InitLog();

  // ---- move rules ----
  void CreateMoveCheckList(Piece* hitPiece);
  void ClearMoveEffect();
  void CheckMove(Piece* piece);
  void CheckGo(const std::vector<Point>& pointList, bool isPlayer, bool pawnAttack, bool pawnMove);
  void CheckCastlingCheck(bool isPlayer);
  void CheckMoveAfter(Piece* hitPiece);
  bool CheckMoveOK() const;
  void PieceMoveCheck(Piece* hitPiece);
  bool CheckKingCheck(bool isPlayer);
  bool CheckKingCheckmate(bool isPlayer);
  Piece* GetPieceFromXY(int x, int y) const;
  Piece* GetPieceFromXYOnly(int x, int y) const;
  Piece* GetDeadPieceFromXY(int x, int y, bool isDead) const;
  Piece* GetDeadPieceFromXYAndType(int x, int y, PieceType pieceType, bool isDead, bool isPlayer) const;
  static bool CheckMassOut(int x, int y) { return x < 0 || x > 7 || y < 0 || y > 7; }
  MoveEffect* GetMoveEffect(int x, int y) const;
  static int GetBoardIndex(int x, int y) { return x - 8 * y + 56; }
  static uint8_t GetAIIndex(int x, int y) { return static_cast<uint8_t>(x - 8 * y + 56); }
  static engine::Vector3 GetPiecePos(int x, int y, engine::Vector3 originalPos);
  std::vector<int> GetBoardInfo();
  // The squares the controller offers to a piece now: the selection pipeline, silently.
  std::vector<Point> TargetsOf(Piece* piece);

  // ---- input and move execution ----
  void UpdateRay();
  // A window lies over the board (a dialog, a panel, an overlay): the board takes no touch.
  bool BoardCovered() const;
  // A touch on a square, as the ray would deliver it: the live piece there, or the shown marker.
  bool TouchSquare(int x, int y);
  // What a touch that hit this object does (the ray test hands its hit here).
  void OnTouchObject(engine::GameObject* hit);
  void SetSelectEffect(Piece* hitPiece);
  void Move(int hitPieceX, int hitPieceY, int hitMoveX, int hitMoveY, bool netEnpassant, bool netCastling,
            bool myMove);
  void MovePiece(Piece* piece, int x, int y, std::function<void()> onCompleteAction, Piece* enemyPiece, bool back);
  void MovePieceEnd(Piece* piece, int x, int y, bool back);
  void MoveAction();
  void AddPieceCount(Piece* piece, int add);
  bool CheckPromotion(Piece* piece);
  void PromotionSuccess(PieceType pieceType, bool myMove);
  void PromotionQueen() { PromotionSuccess(PieceType::Queen, true); }
  void PromotionRook() { PromotionSuccess(PieceType::Rook, true); }
  void PromotionBishop() { PromotionSuccess(PieceType::Bishop, true); }
  void PromotionKnight() { PromotionSuccess(PieceType::Knight, true); }
  void SetMaterial(Piece* piece);
  bool AnimationNow() const;
  bool AnimationNowOnly() const { return animationCount > 0; }
  void ResetButton();
  void DebugTurnChange() { whiteTurn = !whiteTurn; }
  void DebugTurnIgnore() { ignoreTurn = !ignoreTurn; }

  // ---- turn flow ----
  void TurnChange(PieceType pieceType, bool back, bool kifu);
  void Turn(bool back);
  bool Check();
  void CheckThreefoldRepetition();
  bool CheckPiecePowerLack() const;
  bool CheckHaveNeedPiece(const std::vector<Piece*>& list) const;
  void AddTempSpecialMove(SpecialMove specialMove, bool check, int addValue);

  // ---- record ----
  void AddKifu(Piece* movePiece, Piece* deadPiece, int originalX, int originalY, int moveX, int moveY, bool castling,
               bool kingSide, int count50);
  void AddKifuPromotion(PieceType pieceType);
  static const std::vector<std::string>& WidthName() { return KifuNotation::WidthName(); }
  static const std::vector<std::string>& PieceTypeStringList() { return KifuNotation::PieceTypeStringList(); }
  static std::string GetPieceTypeString(PieceType t) { return KifuNotation::GetPieceTypeString(t); }
  static PieceType GetPieceTypeFromString(const std::string& s) { return KifuNotation::GetPieceTypeFromString(s); }
  static int GetXFromString(const std::string& s) { return KifuNotation::GetXFromString(s); }
  static int GetYFromString(const std::string& s) { return KifuNotation::GetYFromString(s); }
  void SaveKifu(const std::string& title);
  // The slot saved into by the last SaveKifu, 0 when none.
  int lastSavedSlot = 0;

  // ---- computer turn ----
  cgEngineBase* CreateAI(int level);
  bool CheckCPUTurn() const;
  void AIEngineCallback(cgMoveRef move, cgEngineBase* engine);
  void AIPieceMove(cgMoveRef move);
  std::vector<cgMoveList> GetTraceData();
  static cgMoveRef ConvertCgSimpleMove(const KifuData& kifuData, bool pTurn);
  // The first move the controller's own rules allow the side to move, as an engine move.
  cgMoveRef FirstOwnLegalMove();
  void StartEngine(cgEngineBase* engine, bool asWhite);
  // Asks the engine of the side to move for its move, when that side is the computer's.
  void StartComputerTurn();
  // Drops the computer's running request, so that nothing answers into a board that changes.
  void StopComputer();
  void CheckEngineStalled();

  // ---- dominance ----
  void CheckDominance(bool clearMove);

  // ---- undo and replay ----
  static KifuData ConvertKifuData(const std::string& ply) { return KifuNotation::ConvertKifuData(ply); }
  static KifuData::Data ConvertKifuDataData(const std::string& g) { return KifuNotation::ConvertKifuDataData(g); }
  static bool CheckKifuDataSame(const KifuData& a, const KifuData& b) { return KifuNotation::CheckKifuDataSame(a, b); }
  bool RestoreTurn(const std::string& ply, bool prev);
  void RestoreEnpassant(bool prev);
  void MoveFromKifu(const KifuData& data, Piece* enemyPiece, bool prev, std::function<void()> animeEndAction);
  void RestorePromotion(const KifuData& data, bool prev, Piece* piece);
  void EnemyFromKifu(Piece* enemyPiece, bool prev);
  void KifuTurnChange(bool prev, PieceType pieceType);
  void PrevFromKifu();
  void NextFromKifu();
  void ResetFromKifu();
  void EndFromKifu();
  void OpenPrevTwoDialog();
  void PrevTwoFromKifu();
  void UpdatePrevTwo();
  void UpdateKifuPlay();
  // The last-move marks on the origin and destination of the last ply on the board.
  void ShowLastMove();

  // ---- results ----
  void SetResult(int result);
  ResultType ResultReason() const;
  void SaveLog(bool win);
  void Resign();
  // Resign would be taken now, so its question may be asked.
  bool CanResign() const;
  // Leaves the game where it stands, without a result: nothing is logged, counted or sent, and
  // no engine answers into the scene that is going.
  void Abandon();
  void LoadResultInterstitial();
  void ShowResultInterstitial();
  engine::Routine ShowAd();
  void AdStartAction();
  void AdFinishAction();
  void CheckAd();
  // The ad handlers may run on the ads SDK's thread: they only raise flags for the next frame.
  void OnAdLoaded(const Tarvo::Ad::AdArgs&) override { adReady = true; }
  void OnAdFailedToLoad(const Tarvo::Ad::AdArgs&) override { adFinishQueued = true; }
  void OnAdOpening(const Tarvo::Ad::AdArgs&) override {}
  void OnAdClosed(const Tarvo::Ad::AdArgs&) override { adFinishQueued = true; }
  void OnAdLeavingApplication(const Tarvo::Ad::AdArgs&) override {}
  void OnAdRewarded(const Tarvo::Ad::AdArgs&) override {}

  // ---- board view ----
  void InitCamera();
  void SetDimension();
  void SetCamera();
  void InitTag();
  void ChangeModel(Piece* piece, PieceType pieceType, bool isPlayer, int x, int y);
  void ChangeDimension();
  void ChangeCamera();
  void ChangeWhite();
  void ChangeMark();
  void ChangeChessAnime();
  void SettingOpen();
  void SettingClose();
  void SetMark();
  void SetDominance();
  // The options panel is open.
  bool SettingIsOpen() const;

  // ---- online hooks ----
  void InitNetPlay();
  void UpdateNetPlay();
  void InitNetTime(bool init);
  float GetRestTime() const;
  int GetRestTimeInt() const;
  bool GetPauseAfterWait() const;
  void NetResign(bool win) { netResign = true; playerWin = win; }
  void NetDisconnect(bool win) { netDisconnect = true; playerWin = win; }
  void OpenWaitingDialog();
  static void OpenMatchingCanvas();
  static std::string GetTimeString(float time);

  // ---- knight's tour ----
  void InitKnightTour();
  void UpdateKnightTour();
  void CreateKnightEffect(int x, int y, engine::Vector3 pos, bool moveNg);
  void CheckKnightTour(bool back);
  void KnightPrevTurn();
  void OpenKnightTourResult(bool clear);
  Piece* GetKnightPiece() const;
  void KnightAnswer();
  void KnightAnswerGet();
  void KnightHint();
  void DebugNextKnightTour();
  void DebugPrevKnightTour();
  void DebugChangeKnightTourType();
  // The stage generator's debug batch: source lines into createKnightStage, the live stage untouched.
  void CreateKnightTourStage();
  std::vector<int> KnightTourBoardInfo();

  // Replay steps run without animation while set (to the start / to the end).
  bool animeOverride = false;

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void CheckPawn(Piece* piece);
  void CheckRook(Piece* piece);
  void CheckKnight(Piece* piece);
  void CheckBishop(Piece* piece);
  void CheckKing(Piece* piece);
  void OfferEnpassant(Piece* piece);
  void OfferCastling(Piece* piece);
  void FollowEngineBoard(PieceType pieceType, bool back);
  void PlayEngineMove(cgMoveRef move);
  // Moves hitPieceCurrent to (moveX, moveY), capturing enemy, with the castling rook after it.
  void MoveSelected(Piece* rook, int rookX);
  float Now() const;
  void UpdateTags();
  void UpdateGauge();
  void PlaySe(const std::string& clip, bool loop = false);
  void ShowMoveMarks(int fromX, int fromY, int toX, int toY);
  // Whether white made the ply at this index of the record (handicap plies included).
  bool PlyByWhite(size_t index) const;
  // The pawn of that side that made a double step onto this square, alive or taken since.
  Piece* DoubleSteppedPawn(int x, int y, bool white) const;
  std::vector<std::string> KifuPlies() const { return KifuNotation::Plies(kifu); }
  Piece* CreatePieceAt(int code, int x, int y, engine::Vector3 origin);
  // How the flat pictures lie in the view shown now, and laying them so.
  engine::Quaternion PictureLie() const;
  void TurnPicturesToView();
  // The camera's place on its mount: at the start, which the fixed views keep, and in the free
  // view, where the player zooms.
  engine::Vector3 cameraDefaultPos_, freeCameraPos_;
  void MakeMarkers(int x, int y, engine::Vector3 markerOrigin);
  Piece* pendingCapture_ = nullptr;
  // A take-back is running: once it has settled, the side to move may be the computer's.
  bool resumeComputer_ = false;
  // Captured pieces of the plies on the board, in ply order, so a take-back revives the piece
  // that very ply captured.
  std::vector<Piece*> capturedByPly_;
  void PostKnightTourResult(bool clear);
  // Target markers visited or not, as the plies still on the board say.
  void RecountKnightTargets();
};
