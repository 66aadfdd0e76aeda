/*
 * Runs one move request at a time for a computer opponent. MakeMove stops the previous routine,
 * stores the request and starts StartAnalysis, which the concrete engine supplies. SetMoves fills
 * Moves and the progress counters, SearchTrace may put a book move in front, and AnalysisComplete
 * hands entry 0 to the callback. SearchTrace reads Moves and adds to the counters, so SetMoves has
 * to come before it.
 */
#include "chess/cg_engine_base.h"

#include <algorithm>

namespace {

std::function<cgRandomSource()>& DefaultFactory() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static std::function<cgRandomSource()> factory;
  return factory;
}

bool OnBoard(const cgSimpleMove& m) { return m.from < 64 && m.to < 64; }

}  // namespace

cgEngineBase::cgEngineBase() {
  auto& factory = DefaultFactory();
  random_ = factory ? factory() : cgClockSeededRandom();
}

void cgEngineBase::SetDefaultRandomSourceFactory(std::function<cgRandomSource()> factory) {
  DefaultFactory() = std::move(factory);
}

int cgEngineBase::RandomIndex(int count) {
  if (count <= 1 || !random_) return 0;
  // The clamp keeps the index valid even if a source returns count itself or a negative number.
  return std::clamp(random_(count), 0, count - 1);
}

void cgEngineBase::MakeMove(cgBoard* board, bool MoveAsWhiteP, Callback callback) {
  // One request at a time: a request still running is dropped, not interleaved.
  StopCoroutine(request_);
  // Lets AnalysisComplete notice that its callback has started another request.
  ++requestId_;
  Finished = false;
  _board = board;
  _callback = std::move(callback);
  MoveAsWhite = MoveAsWhiteP;
  request_ = StartCoroutine(StartAnalysis());
}

float cgEngineBase::GetProgress() const {
  if (TotalMovesToAnalyze == 0) return 1.0f;
  // With 20 moves in total, 20 left gives 0.05 and 1 left gives 1; 0 left would give 1.05, hence
  // the clamp.
  const float p = 1.0f - static_cast<float>(MovesLeftToAnalyze - 1) / static_cast<float>(TotalMovesToAnalyze);
  return std::clamp(p, 0.0f, 1.0f);
}

void cgEngineBase::SetTraceData(std::vector<cgMoveList> list) { traceDataList = std::move(list); }

void cgEngineBase::SetMoves() {
  Moves = _board->findStrictLegalMoves(MoveAsWhite);
  MovesLeftToAnalyze = TotalMovesToAnalyze = static_cast<int>(Moves.size());
}

void cgEngineBase::AnalysisComplete() {
  const int request = requestId_;
  if (!Moves.empty() && _callback) _callback(Moves[0], this);
  // The callback may already have asked for the next move.
  if (request != requestId_) return;
  if (_board) CurrentBoardValue = _board->Evaluate();
  Finished = true;
}

bool cgEngineBase::CompareSquare(const cgBoard::Squares* a, const cgBoard::Squares* b) {
  return a && b && *a == *b;
}

bool cgEngineBase::ContainMove(const cgMoveList& list, const cgSimpleMove& move) {
  return std::any_of(list.begin(), list.end(),
                     [&](const cgMoveRef& m) { return m && m->from == move.from && m->to == move.to; });
}

engine::Routine cgEngineBase::SearchTrace() {
  isFoundTrace = false;
  if (!isUseTrace || traceDataList.empty()) co_return;
  // One pause per full 50 lines, matching the counter below: 120 lines give 2 pauses.
  const int pauses = static_cast<int>(traceDataList.size()) / traceUpdateCount;
  MovesLeftToAnalyze += pauses;
  TotalMovesToAnalyze += pauses;

  const std::size_t ownParity = MoveAsWhite ? 0 : 1;
  cgMoveList candidates;
  int sincePause = 0;
  for (const cgMoveList& line : traceDataList) {
    cgBoard replay;
    for (std::size_t ply = 0; ply < line.size(); ++ply) {
      const cgMoveRef& m = line[ply];
      // A broken line stops where it leaves the board.
      if (!m || !OnBoard(*m)) break;
      // Compared before the ply is played, and only on this side's plies, because the squares
      // alone don't tell whose turn it is.
      if (ply % 2 == ownParity && CompareSquare(&replay.squares, &_board->squares) && ContainMove(Moves, *m))
        candidates.push_back(m);
      replay.move(m);
    }
    if (++sincePause == traceUpdateCount) {
      sincePause = 0;
      --MovesLeftToAnalyze;
      co_await engine::NextFrame();
    }
  }
  if (candidates.empty()) co_return;
  // A move that several lines hold is proportionally more likely.
  const cgMoveRef pick = candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))];
  // The generated entry for the same move stays further down, and the other moves remain as
  // fallbacks.
  Moves.insert(Moves.begin(), pick);
  MovesLeftToAnalyze = 0;
  isFoundTrace = true;
}
