// A game: the start position, the tags, the moves played from it and the index
// of the position the board shows. A plain value: copying one is cheap (the
// moves are a few bytes each), so an undo step can keep the whole game.
#pragma once

#include "moves/chessrules.h"
#include "position/board.h"
#include "position/history.h"
#include "position/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// One move of a game and its SAN ("Rxe4").
struct GameMove {
    ChessMove move;
    std::string san;
    bool operator==(const GameMove&) const = default;
};

// A PGN tag pair. Names and values are code page 932 bytes.
struct PgnTag {
    std::string name;
    std::string value;
    bool operator==(const PgnTag&) const = default;
};

// The seven tags every PGN game has, in their order.
inline constexpr std::string_view SevenTagRoster[] = {"Event", "Site",  "Date",  "Round",
                                                      "White", "Black", "Result"};

// More moves than any game can have (a game ends by the 75-move rule long
// before): the reader stops there, and a game never grows beyond it.
inline constexpr int GameMaxPlies = 12000;

class Game {
public:
    // The initial position, no tags, no moves.
    Game();
    // A game that starts from the position given (its red marks are dropped).
    Game(const LnrBrdT& brd, const FenPnlState& pnl);

    const LnrBrdT& StartBoard() const { return start_.brd; }
    const FenPnlState& StartSettings() const { return start_.pnl; }

    // The tags in their order; the value of a tag, empty when it is missing; a
    // tag set anew replaces the value of the first tag of that name or is added
    // at the end.
    const std::vector<PgnTag>& Tags() const { return tags_; }
    std::string_view Tag(std::string_view name) const;
    void SetTag(std::string_view name, std::string_view value);

    const std::vector<GameMove>& Moves() const { return moves_; }
    int Plies() const { return static_cast<int>(moves_.size()); }

    // The index of the position shown: 0 is the start, Plies() the position
    // after the last move.
    int Index() const { return index_; }
    // The position at the index, board and settings.
    const PositionSnapshot& Current() const { return current_; }
    // The position after the first `index` moves (0..Plies()), replayed from the
    // start.
    PositionSnapshot PositionAt(int index) const;

    // Stepping. Each returns false, changing nothing, where it cannot go.
    bool First() { return GoTo(0); }
    bool Previous() { return GoTo(index_ - 1); }
    bool Next() { return GoTo(index_ + 1); }
    bool Last() { return GoTo(Plies()); }
    bool GoTo(int index);

    // Plays a legal move at the current index. The same move as the next one kept
    // only steps forward; any other move drops the moves after the index first.
    // Returns false, changing nothing, when the move is not legal there or the
    // game is at its longest.
    bool Play(ChessMove m);
    // Drops the moves after the current index (an edit of the position shown).
    void Truncate();
    // Adds a move at the end for a reader that has checked it: m is legal after
    // the last move and san is its SAN. Steps to the new last position.
    void AppendChecked(ChessMove m, std::string san);

    // The number of the move played from the position after `ply` moves, and
    // whether it is Black's.
    std::int64_t MoveNumberOf(int ply) const;
    bool IsBlackPly(int ply) const;
    // "23... Rxe4" or "24. Nf3": the move with index ply (0..Plies()-1).
    std::string NumberedMove(int ply) const;

    bool operator==(const Game&) const = default;

private:
    PositionSnapshot start_;
    std::vector<PgnTag> tags_;
    std::vector<GameMove> moves_;
    int index_ = 0;
    PositionSnapshot current_; // the position at index_
    // The position after every CheckpointPlies moves (the k-th after k times
    // that many), so that a step back replays a few moves, not the whole game.
    static constexpr int CheckpointPlies = 32;
    std::vector<PositionSnapshot> checkpoints_;
    void AddedMove();              // keeps the checkpoints after a move was added at the end
    std::int64_t firstNumber_ = 1; // the move number of the start position
    bool blackFirst_ = false;      // Black is to move at the start
};

// The status line's account of where the board stands, in code page 932: the
// move that led to the position shown with its number, the index of that
// position and the number of moves kept, "23... Rxe4, 23手目 / 41手" (the index
// and the count are of single moves, White's and Black's alike, from the
// start). At the start: "開始局面, 0手目 / 41手". Empty when no move is kept.
std::string GameStatusText(const Game& g);

} // namespace kivo
