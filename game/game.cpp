/*
 * Holds a game as its start snapshot, its moves with their SAN, the snapshot at index_ and one
 * snapshot after every CheckpointPlies moves, kept so that checkpoints_ has Plies() /
 * CheckpointPlies entries. PositionAt replays moves onto the nearest of these snapshots, and GoTo,
 * Play and AppendChecked keep current_ equal to the position at index_. Move numbers come from
 * firstNumber_ and blackFirst_, fixed by the constructor.
 */
#include "game/game.h"

#include "bytetext/bytetext.h"
#include "game/gametext.h"
#include "moves/notation.h"
#include "moves/playmove.h"

#include <algorithm>

namespace kivo {

namespace {

PositionSnapshot InitialSnapshot() {
    PositionSnapshot s;
    InitBoard(s.brd);
    InitSettings(s.pnl);
    return s;
}

} // namespace

Game::Game() : Game(InitialSnapshot().brd, InitialSnapshot().pnl) {}

Game::Game(const LnrBrdT& brd, const FenPnlState& pnl) {
    start_.brd = brd;
    start_.pnl = pnl;
    SetFenPnlColorNorm(start_.pnl);
    current_ = start_;
    const std::int32_t n = Str2NonNegInt(start_.pnl.Ed1stMoveNum);
    // A move number below 1 falls back to 1.
    firstNumber_ = n >= 1 ? n : 1;
    blackFirst_ = MakeChessPos(start_.brd, start_.pnl).stm == 1;
}

std::string_view Game::Tag(std::string_view name) const {
    for (const PgnTag& t : tags_)
        if (t.name == name) return t.value;
    return {};
}

void Game::SetTag(std::string_view name, std::string_view value) {
    for (PgnTag& t : tags_) {
        if (t.name == name) {
            t.value = value;
            return;
        }
    }
    tags_.push_back({std::string(name), std::string(value)});
}

PositionSnapshot Game::PositionAt(int index) const {
    index = std::clamp(index, 0, Plies());
    // Forward from the position shown when it lies on the way, otherwise from the
    // last checkpoint before the index.
    int from = 0;
    const PositionSnapshot* base = &start_;
    // With index_ 40 and index 70, the 30 moves are replayed from current_. With index_ 80 and
    // index 70, k is 2, so replay starts from checkpoints_[1], the position after 64 moves, and
    // plays 6.
    if (index >= index_) {
        from = index_;
        base = &current_;
    } else if (const int k = index / CheckpointPlies; k > 0) {
        from = k * CheckpointPlies;
        base = &checkpoints_[static_cast<std::size_t>(k - 1)];
    }
    PositionSnapshot p = *base;
    for (int i = from; i < index; ++i)
        PlayMove(p.brd, p.pnl, moves_[static_cast<std::size_t>(i)].move);
    return p;
}

bool Game::GoTo(int index) {
    if (index < 0 || index > Plies() || index == index_) return false;
    current_ = PositionAt(index);
    index_ = index;
    return true;
}

bool Game::Play(ChessMove m) {
    const std::size_t at = static_cast<std::size_t>(index_);
    // The later moves are kept, and the board only steps forward.
    if (at < moves_.size() && moves_[at].move == m) return Next();
    const ChessPos p = MakeChessPos(current_.brd, current_.pnl);
    MoveList legal;
    GenLegalMoves(p, legal);
    if (std::find(legal.begin(), legal.end(), m) == legal.end()) return false;
    if (index_ >= GameMaxPlies) return false;
    // The moves are cut only after both checks pass, so a refused move changes nothing.
    Truncate();
    moves_.push_back({m, MoveToSan(p, m)});
    PlayMove(current_.brd, current_.pnl, m);
    ++index_;
    AddedMove();
    return true;
}

void Game::Truncate() {
    moves_.resize(static_cast<std::size_t>(index_));
    // At index 64 two checkpoints remain, and the second one is the position shown.
    checkpoints_.resize(static_cast<std::size_t>(index_ / CheckpointPlies));
}

void Game::AddedMove() {
    if (index_ % CheckpointPlies == 0) checkpoints_.push_back(current_);
}

void Game::AppendChecked(ChessMove m, std::string san) {
    // The move is played on the last position, whatever the board showed before.
    if (index_ != Plies()) current_ = PositionAt(Plies());
    moves_.push_back({m, std::move(san)});
    PlayMove(current_.brd, current_.pnl, m);
    index_ = Plies();
    AddedMove();
}

std::int64_t Game::MoveNumberOf(int ply) const {
    // With Black first and number 23, ply 0 gives 23 and ply 1 gives 24. With White first, plies 0
    // and 1 both give 23.
    return firstNumber_ + (ply + (blackFirst_ ? 1 : 0)) / 2;
}

bool Game::IsBlackPly(int ply) const {
    return (ply + (blackFirst_ ? 1 : 0)) % 2 == 1;
}

std::string Game::NumberedMove(int ply) const {
    std::string s = std::to_string(MoveNumberOf(ply));
    s += IsBlackPly(ply) ? "... " : ". ";
    if (ply >= 0 && ply < Plies()) s += moves_[static_cast<std::size_t>(ply)].san;
    return s;
}

std::string GameStatusText(const Game& g) {
    if (g.Plies() == 0) return {};
    std::string s =
        g.Index() == 0 ? std::string(gametext::StartPos) : g.NumberedMove(g.Index() - 1);
    s += ", " + std::to_string(g.Index()) + gametext::PlyNth + " / " + std::to_string(g.Plies()) +
         gametext::Ply;
    return s;
}

} // namespace kivo
