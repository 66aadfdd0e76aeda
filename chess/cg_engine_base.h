// A computer opponent: a component that is asked for one move at a time. MakeMove starts a
// routine that first tries the opening book and then, depending on the kind of engine, searches
// one root move per frame; the chosen move goes to the callback on the main loop.
//
//   engine->MakeMove(&board, /*MoveAsWhiteP=*/false, [](cgMoveRef m, cgEngineBase* e) { ... });
//
// The engine searches the given board in place between frames, so the caller leaves the board
// alone until the callback (or until Finished with an empty Moves: no legal move).
#pragma once

#include <functional>
#include <vector>

#include "chess/cg_board.h"
#include "chess/cg_random_source.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class cgEngineBase : public engine::Component {
 public:
  using Callback = std::function<void(cgMoveRef, cgEngineBase*)>;

  bool MoveAsWhite = true;
  bool Finished = false;
  int CurrentBoardValue = 0;
  // After a request: the candidates in the engine's order of preference; entry 0 was handed back.
  cgMoveList Moves;
  int MovesLeftToAnalyze = 0;
  int TotalMovesToAnalyze = 0;
  cgBoard* _board = nullptr;
  Callback _callback;
  // The opening book: one list per line, plies from the start position, white's first.
  std::vector<cgMoveList> traceDataList;
  static constexpr int traceUpdateCount = 50;
  bool isFoundTrace = false;
  bool isUseTrace = false;

  // Starts a request. The board must outlive it.
  void MakeMove(cgBoard* board, bool MoveAsWhiteP, Callback callback);
  // 0..1 for the thinking gauge.
  float GetProgress() const;
  void SetTraceData(std::vector<cgMoveList> list);
  void SetMoves();
  void AnalysisComplete();
  // Replays the book lines (50 a frame) and puts a matching book move first in Moves.
  engine::Routine SearchTrace();
  static bool CompareSquare(const cgBoard::Squares* a, const cgBoard::Squares* b);
  static bool ContainMove(const cgMoveList& list, const cgSimpleMove& move);

  virtual engine::Routine StartAnalysis() = 0;

  // The random picks of this engine; by default the source made by the default factory.
  void SetRandomSource(cgRandomSource source) { random_ = std::move(source); }
  // Makes the source of every engine created afterwards (null: clock-seeded).
  static void SetDefaultRandomSourceFactory(std::function<cgRandomSource()> factory);

 protected:
  cgEngineBase();
  int RandomIndex(int count);

 private:
  cgRandomSource random_;
  engine::Coroutine request_;
  int requestId_ = 0;
};
