// The editor core: the position being edited (the board, the nine settings and
// their red marks), its undo history and the drag in progress, in one object.
// Every change of the position is one of its commands, named after what the user
// means: paste a text, reset, clear, pick a piece up, move it, drop it, change a
// setting, undo. After each command the editor tells its one observer what
// changed, once; the window listens and shows it. Plain C++: no toolkit type.
#pragma once

#include "game/game.h"
#include "moves/playmove.h"
#include "position/board.h"
#include "position/droprules.h"
#include "position/history.h"
#include "position/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct TextDiag;

// What one command changed. squares has bit (8 * rank + file) set for every
// square whose piece changed (rank and file from 0, a1 is bit 0).
struct EditorChange {
    std::uint64_t squares = 0;
    bool settings = false; // a value of the nine settings
    bool marks = false;    // a red mark came or went
    bool history = false;  // a step was recorded, undone or redone, or the history reset
    bool drag = false;     // a drag began, ended, or moved to another square
    bool lastMove = false; // the last move played or recognised came, went or changed
    bool game = false;     // the kept game changed: its moves, the position shown or its tags

    bool Any() const {
        return squares != 0 || settings || marks || history || drag || lastMove || game;
    }
};

// The bit of a square in EditorChange::squares.
constexpr std::uint64_t SquareBit(int sq) {
    return std::uint64_t{1} << (8 * RankOf(sq) + FileOf(sq));
}

class EditorObserver {
public:
    virtual void EditorChanged(const EditorChange& change) = 0;

protected:
    ~EditorObserver() = default;
};

// The move that led to the position: typed, or recognised in a drag.
struct PlayedMove {
    ChessMove move;
    std::string san;  // "Rxe4" (code page 932, as all texts of the editor)
    std::string mail; // "23... Rxe4 (5854)": number and SAN of the position before it
    // A pawn's move other than a double step, after which the drag's rules set an
    // en-passant square (a pawn arriving on its fourth rank from one square
    // behind): that square cannot be right.
    bool wrongEnPassant = false;
    bool operator==(const PlayedMove&) const = default;
};

// What each position of the history carries: the move that led to it, when one
// did, and the game kept with it (the moves played or recognised since the
// position was last set up, its tags and the index of the position shown).
struct EditorNote {
    std::optional<PlayedMove> move;
    Game game;
};

// The history of the editor: undo and redo bring back the move and the game of the
// step they restore.
using EditorHistory = BasicEditHistory<EditorNote>;

// What a paste found.
enum class PasteOutcome {
    Nothing,      // no FEN and no diagram: nothing changed
    Not64Squares, // a placement that does not describe 64 squares: nothing changed
    Applied,      // the position read from the text is the position now
    GameRead,     // a PGN game: its last position is the position now, its moves are kept
};

class Editor {
public:
    // The editor starts with the initial arrangement and the settings of a game's
    // start, no marks, an empty history and no drag.
    Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The one observer; nullptr for none.
    void SetObserver(EditorObserver* observer) { observer_ = observer; }

    // --- The position ---
    const LnrBrdT& Board() const { return pos_.brd; }
    const FenPnlState& Settings() const { return pos_.pnl; }
    const PositionSnapshot& Position() const { return pos_; }
    const EditorHistory& History() const { return history_; }
    // The move that led to the position as it stands: the move typed last, or the
    // move a drag made; nothing after any other edit. Undo and redo bring back the
    // move of the step they restore.
    const std::optional<PlayedMove>& LastMove() const { return history_.CurrentNote().move; }

    // --- The kept game ---
    // The moves played or recognised since the position was last set up, its tags
    // and the index of the position shown (Game::Index()). Every edit that is no
    // move (a paste, a reset, a clear, a drag or a setting that makes no move)
    // starts a new game at the position it makes; an edit that changes nothing keeps
    // the game. A typed move or a drag recognised as a move is played in the game at
    // the index shown (Game::Play): a move other than the next one kept drops the
    // moves after the index. Undo and redo bring back the game of their step.
    const Game& KeptGame() const { return history_.CurrentNote().game; }
    // The position becomes g.Current() (no marks) and g is kept, as one step.
    void LoadGame(Game g);
    // Sets a tag of the kept game; no step.
    void SetGameTag(std::string_view name, std::string_view value);
    // Keeps g as the game of the position shown, which stays as it is; no step (the
    // moves kept across a restart, given back to the position read on its own).
    void AttachGame(Game g);
    // Shows the position after the first `index` moves of the kept game. Stepping is
    // no step of the history: the current step is that position now, so undo goes
    // back to the step before it, and an edit after it is one step that undo takes
    // back to the position stepped to with all the moves. Returns false, changing
    // nothing, where the game cannot go (and while a piece is dragged).
    bool StepTo(int index);

    // --- Whole positions ---
    // The text of a paste: a FEN record wherever it stands, else a text diagram of
    // the template, else a piece list. A position read replaces the board and the
    // settings, with no marks, and is one step. Where none of them is found, a PGN
    // game (also where the FEN reading would report a placement of other than 64
    // squares, which a result "1/2-1/2" or a date calls for): its last position and
    // its moves (GameRead). A FEN read from a game's FEN tag keeps the game's moves,
    // at its start. `gameNotice`, when given, receives what the status line says of
    // the game read (how many games the text holds, the move that stopped the
    // reading), empty when there is nothing to say.
    PasteOutcome Paste(std::string_view cp932Text, const TextDiag& td,
                       std::string* gameNotice = nullptr);
    // The initial arrangement with the settings of a game's start (初期配置).
    void Reset();
    // The empty board with every setting off (盤面クリア).
    void Clear();
    // Puts a whole position in place, as one step (a settings text longer than its
    // field holds is cut as the field would cut it).
    void Load(const PositionSnapshot& position);

    // --- The drag ---
    // A press: boxPc is the piece of the piece box under the pointer (PcEmpty for
    // none), sq the square under it (-1 for none). A piece lifted off the board
    // leaves its square at once unless Ctrl is held. Returns the piece taken and
    // where from; pc PcEmpty when no drag begins (also while one is under way).
    PickUpResult PickUp(PieceCode boxPc, int sq, DragMods mods);
    bool Dragging() const { return drag_.pc != PcEmpty; }
    PieceCode DragPc() const { return drag_.pc; }
    int DragFrom() const { return drag_.from; }
    // The square the dragged piece is over now (-1: none).
    int DragOver() const { return drag_.over; }
    // The dragged piece is over another square (-1: off the board).
    void MoveTo(int sq);
    // The release over sq (-1: off the board, which throws the piece away): the
    // drop rules, the settings by last touch and the castling rights; one step.
    void Drop(int sq);
    // Ends the drag as if the piece were put back where it came from: a piece lifted
    // off the board stands there again, one from the piece box vanishes; the
    // settings stay and no step is recorded.
    void CancelDrag();
    // Shift-click and Alt-click: the piece on sq changes its kind, its colour or
    // both, as a press with those keys and a release on the same square do.
    void ChangeInPlace(int sq, DragMods mods);

    // --- The settings, as the user sets them in the panel ---
    // A click on a side-to-move button turns it on and the other one off.
    void SetSideToMove(Side side);
    void SetCastling(CstlRight right, bool on);
    // The text of a field as typed; a run of typing in one field is one step.
    void SetEnPassantText(std::string_view text);
    void SetHalfMoveText(std::string_view text);
    void SetMoveNumberText(std::string_view text);
    // The field loses the input focus: the number fields lose their leading zeros;
    // the run of typing ends.
    void LeaveEnPassant();
    void LeaveHalfMove();
    void LeaveMoveNumber();
    // A mouse button pressed on a control: its mark goes (on either side-to-move
    // button, the marks of both), whether or not the press changes the value.
    void PressSideToMove();
    void PressCastling(CstlRight right);
    void PressEnPassant();

    // --- Moves ---
    // A typed move (read leniently, see ReadMove) played as a move of the game: the
    // board, the side to move, the castling rights, the en-passant square and both
    // counters; one step. A move that is not legal, or not understood, changes
    // nothing: the result's message says why. A drag under way is ended first as
    // if the piece were put back.
    TypedMoveResult PlayMove(std::string_view cp932Text);
    // With this on, a drag recognised as a move also sets the half-move clock and
    // the move number as a typed move does; the settings the drag's own rules set
    // stay as they are. Off at the start.
    void SetMoveCountersFollowDrag(bool on) { countersFollowDrag_ = on; }
    bool MoveCountersFollowDrag() const { return countersFollowDrag_; }

    // --- Undo and redo ---
    void Undo();
    void Redo();
    // Forgets every step: the position now is where the history starts.
    void ResetHistory();

private:
    template <class Walk> void WalkHistory(Walk walk);
    struct Drag {
        PieceCode pc = PcEmpty;     // the piece being dragged; PcEmpty: no drag
        int from = 0;               // the square it came from; 0 for the piece box
        PieceCode lifted = PcEmpty; // what the press took off `from` (PcEmpty: nothing)
        int over = -1;              // the square it is over now
        LnrBrdT start{};            // the board before the press
    };

    // Runs an edit, records it in the history as a step of `run` (EditRun::None: a
    // step of its own) with the move that led to it (none for an edit that is no
    // move, which starts a new game), and tells the observer what changed.
    template <class F>
    void Edit(EditRun run, F&& edit, std::optional<PlayedMove> move = std::nullopt);
    // Records the position as it stands after an edit from `before` and tells the
    // observer, with the flags given. The game kept with it: the kept game with the
    // move played, or a new one at the position now.
    void Record(const PositionSnapshot& before, EditRun run, std::optional<PlayedMove> move,
                EditorChange change);
    // The kept game after `move` was made from `before`.
    Game GameAfterMove(const PositionSnapshot& before, const PlayedMove& move) const;
    // Shows `shown` with `game` kept as one step (also when the position is the
    // same, unless the game is too), and tells the observer.
    void SetUpGame(const PositionSnapshot& shown, Game game);
    // The move a drag from the board `start` (with the settings `was`) to the
    // position now made, if it made one; with the counters option the counters
    // follow it.
    std::optional<PlayedMove> RecogniseDrag(const LnrBrdT& start, const FenPnlState& was);
    // Tells the observer what differs from `before`, with the flags given.
    void Tell(const PositionSnapshot& before, EditorChange change);

    PositionSnapshot pos_;
    EditorHistory history_;
    Drag drag_;
    EditorObserver* observer_ = nullptr;
    bool countersFollowDrag_ = false;
};

} // namespace kivo
