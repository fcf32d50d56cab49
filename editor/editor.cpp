#include "editor/editor.h"

#include "fen/fenreader.h"
#include "game/gametext.h"
#include "game/pgn.h"
#include "moves/notation.h"
#include "textdiag/txtdiaread.h"

#include <utility>

namespace kivo {

namespace {

// The step a setting's change belongs to: a click and the press before it, or a
// run of typing in one field, is one step.
EditRun RunOf(CstlRight right) {
    switch (right) {
    case CstlRight::WtK:
        return EditRun::CstlWtK;
    case CstlRight::WtQ:
        return EditRun::CstlWtQ;
    case CstlRight::BkK:
        return EditRun::CstlBkK;
    case CstlRight::BkQ:
        break;
    }
    return EditRun::CstlBkQ;
}

// The settings as the panel can hold them: one side-to-move button on at most (White
// when both are asked for), each text no longer than its field.
void FitToPanel(FenPnlState& s) {
    if (s.RBtnWtToMove) s.RBtnBkToMove = false;
    if (s.EdEnPssnTgt.size() > EnPssnMaxLen) s.EdEnPssnTgt.resize(EnPssnMaxLen);
    if (s.EdHalfMove.size() > CounterMaxLen) s.EdHalfMove.resize(CounterMaxLen);
    if (s.Ed1stMoveNum.size() > CounterMaxLen) s.Ed1stMoveNum.resize(CounterMaxLen);
}

// The position a game shows, as the panel holds it, with no marks.
PositionSnapshot ShownOf(const Game& g) {
    PositionSnapshot p = g.Current();
    FitToPanel(p.pnl);
    p.pnl.marks = {};
    return p;
}

// The move of the game that led to the position it shows.
std::optional<PlayedMove> MoveOfGame(const Game& g) {
    const int ply = g.Index() - 1;
    if (ply < 0) return std::nullopt;
    const PositionSnapshot was = g.PositionAt(ply);
    const GameMove& m = g.Moves()[static_cast<std::size_t>(ply)];
    const ChessPos p = MakeChessPos(was.brd, was.pnl);
    return PlayedMove{m.move, m.san, MailForm(p, was.pnl.Ed1stMoveNum, m.move), false};
}

// A text that is a game: tags, or at least one move read after a move number 1.
// A game whose FEN tag cannot be read is none: the FEN reading's result stands.
bool IsGame(const PgnReadResult& r) {
    if (!r.found || (r.game.Tags().empty() && r.game.Plies() == 0)) return false;
    const std::string_view fen = r.game.Tag("FEN");
    return fen.empty() || ReadFENRecord(fen).outcome == FenReadResult::Outcome::Applied;
}

// What the status line says of a game read: how many games the text holds, why the
// reading stopped.
std::string GameNotice(const PgnReadResult& r) {
    std::string s = GamesFoundText(r);
    if (!r.message.empty()) {
        if (!s.empty()) s += gametext::Period;
        s += r.message;
    }
    return s;
}

} // namespace

Editor::Editor() {
    InitBoard(pos_.brd);
    InitSettings(pos_.pnl);
    history_.Reset(pos_, {std::nullopt, Game(pos_.brd, pos_.pnl)});
}

template <class F> void Editor::Edit(EditRun run, F&& edit, std::optional<PlayedMove> move) {
    const PositionSnapshot before = pos_;
    edit();
    Record(before, run, std::move(move), {});
}

void Editor::Record(const PositionSnapshot& before, EditRun run, std::optional<PlayedMove> move,
                    EditorChange change) {
    const std::optional<PlayedMove> was = LastMove();
    // Only a change of the board or of a setting's value is a step; only a step
    // carries a game of its own.
    const PositionSnapshot& step = history_.Current();
    EditorNote note;
    if (pos_.brd != step.brd || !SameValues(pos_.pnl, step.pnl)) {
        note.game = move ? GameAfterMove(before, *move) : Game(pos_.brd, pos_.pnl);
        change.game = !(note.game == KeptGame());
    }
    note.move = std::move(move);
    change.history = history_.Commit(pos_, run, std::move(note)) || change.history;
    change.lastMove = LastMove() != was;
    Tell(before, change);
}

Game Editor::GameAfterMove(const PositionSnapshot& before, const PlayedMove& move) const {
    // The move goes on the kept game when the game shows the position it was made
    // from; otherwise a game starts there.
    const Game& kept = KeptGame();
    const PositionSnapshot& at = kept.Current();
    if (MakeChessPos(at.brd, at.pnl) == MakeChessPos(before.brd, before.pnl)) {
        Game g = kept;
        if (g.Play(move.move)) return g;
    }
    Game g(before.brd, before.pnl);
    if (g.Play(move.move)) return g;
    return Game(pos_.brd, pos_.pnl); // a game at its longest starts anew after the move
}

void Editor::SetUpGame(const PositionSnapshot& shown, Game game) {
    if (shown == history_.Current() && game == KeptGame()) return;
    const PositionSnapshot before = pos_;
    const std::optional<PlayedMove> was = LastMove();
    pos_ = shown;
    std::optional<PlayedMove> move = MoveOfGame(game);
    history_.Push(pos_, {std::move(move), std::move(game)});
    EditorChange change;
    change.history = true;
    change.game = true;
    change.lastMove = LastMove() != was;
    Tell(before, change);
}

std::optional<PlayedMove> Editor::RecogniseDrag(const LnrBrdT& start, const FenPnlState& was) {
    const std::optional<ChessMove> m = RecogniseMove(start, was, pos_.brd);
    if (!m) return std::nullopt;
    const ChessPos p = MakeChessPos(start, was);
    PlayedMove played{*m, MoveToSan(p, *m), MailForm(p, was.Ed1stMoveNum, *m), false};
    played.wrongEnPassant =
        m->kind == PcKind::Pawn && (m->flags & MvDoubleStep) == 0 && pos_.pnl.EdEnPssnTgt != "-";
    if (countersFollowDrag_) CountMoveOn(pos_.pnl, *m, p.SideToMove());
    return played;
}

void Editor::Tell(const PositionSnapshot& before, EditorChange change) {
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int sq = SqrOf(file, rank);
            if (before.brd[sq] != pos_.brd[sq]) change.squares |= SquareBit(sq);
        }
    change.settings = change.settings || !SameValues(before.pnl, pos_.pnl);
    change.marks = change.marks || before.pnl.marks != pos_.pnl.marks;
    if (observer_ != nullptr && change.Any()) observer_->EditorChanged(change);
}

// --- Whole positions ---

PasteOutcome Editor::Paste(std::string_view cp932Text, const TextDiag& td,
                           std::string* gameNotice) {
    if (gameNotice != nullptr) gameNotice->clear();
    PasteResult pasted = ReadPaste(td, cp932Text);
    FenReadResult& r = pasted.read;
    if (r.outcome != FenReadResult::Outcome::Applied) {
        // No FEN, no diagram and no piece list: a game, where the text is one. Its
        // tags or its result may be what the FEN reading took for a placement.
        PgnReadResult g = ReadPgnGame(cp932Text);
        if (!IsGame(g)) {
            return r.outcome == FenReadResult::Outcome::Nothing ? PasteOutcome::Nothing
                                                                : PasteOutcome::Not64Squares;
        }
        if (gameNotice != nullptr) *gameNotice = GameNotice(g);
        LoadGame(std::move(g.game));
        return PasteOutcome::GameRead;
    }
    FitToPanel(r.pnl);
    if (pasted.source == PasteSource::Fen) {
        // The FEN of a game's FEN tag: the game's moves are kept, ready at its start.
        PgnReadResult g = ReadPgnGame(cp932Text);
        if (IsGame(g) && !g.game.Tag("FEN").empty() &&
            MakeChessPos(g.game.StartBoard(), g.game.StartSettings()) ==
                MakeChessPos(r.brd, r.pnl)) {
            if (gameNotice != nullptr) *gameNotice = GameNotice(g);
            g.game.First();
            SetUpGame({r.brd, std::move(r.pnl)}, std::move(g.game));
            return PasteOutcome::Applied;
        }
    }
    Edit(EditRun::None, [&] {
        pos_.brd = r.brd;
        pos_.pnl = std::move(r.pnl);
    });
    return PasteOutcome::Applied;
}

void Editor::LoadGame(Game g) {
    PositionSnapshot shown = ShownOf(g);
    SetUpGame(shown, std::move(g));
}

void Editor::SetGameTag(std::string_view name, std::string_view value) {
    Game game = KeptGame();
    game.SetTag(name, value);
    if (game == KeptGame()) return;
    history_.Amend(history_.Current(), {LastMove(), std::move(game)});
    EditorChange change;
    change.game = true;
    Tell(pos_, change);
}

void Editor::AttachGame(Game g) {
    const std::optional<PlayedMove> was = LastMove();
    std::optional<PlayedMove> move = MoveOfGame(g);
    history_.Amend(history_.Current(), {std::move(move), std::move(g)});
    EditorChange change;
    change.game = true;
    change.lastMove = LastMove() != was;
    Tell(pos_, change);
}

bool Editor::StepTo(int index) {
    if (Dragging()) return false;
    Game game = KeptGame();
    if (!game.GoTo(index)) return false;
    const PositionSnapshot before = pos_;
    const std::optional<PlayedMove> was = LastMove();
    pos_ = ShownOf(game);
    std::optional<PlayedMove> move = MoveOfGame(game);
    history_.Amend(pos_, {std::move(move), std::move(game)});
    EditorChange change;
    change.history = true; // the step shown is another position now
    change.game = true;
    change.lastMove = LastMove() != was;
    Tell(before, change);
    return true;
}

void Editor::Reset() {
    Edit(EditRun::None, [this] {
        InitBoard(pos_.brd);
        InitSettings(pos_.pnl);
    });
}

void Editor::Clear() {
    Edit(EditRun::None, [this] {
        ClearBoard(pos_.brd);
        ClearSettings(pos_.pnl);
    });
}

void Editor::Load(const PositionSnapshot& position) {
    Edit(EditRun::None, [&] {
        pos_ = position;
        FitToPanel(pos_.pnl);
    });
}

// --- The drag ---

PickUpResult Editor::PickUp(PieceCode boxPc, int sq, DragMods mods) {
    // Another button pressed while a piece is dragged: the first drag goes on.
    if (Dragging()) return PickUpResult{};
    const PositionSnapshot before = pos_;
    const PieceCode onSquare = IsSquare(sq) ? pos_.brd[sq] : PcEmpty;
    const PickUpResult r = kivo::PickUp(pos_.brd, boxPc, sq, mods);
    if (r.pc == PcEmpty) return r;
    drag_.pc = r.pc;
    drag_.from = r.from;
    drag_.lifted = r.sourceEmptied ? onSquare : PcEmpty;
    drag_.over = r.from != 0 ? r.from : -1;
    drag_.start = before.brd;
    EditorChange change;
    change.drag = true;
    Tell(before, change);
    return r;
}

void Editor::MoveTo(int sq) {
    if (!Dragging()) return;
    if (!IsSquare(sq)) sq = -1;
    if (sq == drag_.over) return;
    drag_.over = sq;
    EditorChange change;
    change.drag = true;
    Tell(pos_, change);
}

void Editor::Drop(int sq) {
    if (!Dragging()) return;
    const Drag drag = std::exchange(drag_, Drag{});
    // What the whole drag changed, from the press on: a piece thrown away has left
    // its square although the release writes no square.
    const PositionSnapshot before{drag.start, pos_.pnl};
    // Off the 64 squares the piece is thrown away; the castling rights follow the
    // board either way.
    ApplyDrop(pos_.brd, pos_.pnl, drag.pc, drag.from, sq);
    std::optional<PlayedMove> move = RecogniseDrag(drag.start, before.pnl);
    EditorChange change;
    change.drag = true;
    Record(before, EditRun::None, std::move(move), change);
}

void Editor::CancelDrag() {
    if (!Dragging()) return;
    const Drag drag = std::exchange(drag_, Drag{});
    const PositionSnapshot before = pos_;
    if (drag.lifted != PcEmpty) pos_.brd[drag.from] = drag.lifted;
    EditorChange change;
    change.drag = true;
    Tell(before, change);
}

void Editor::ChangeInPlace(int sq, DragMods mods) {
    if (Dragging() || !IsSquare(sq)) return;
    const PositionSnapshot before = pos_;
    const PickUpResult r = kivo::PickUp(pos_.brd, PcEmpty, sq, mods);
    if (r.pc != PcEmpty) ApplyDrop(pos_.brd, pos_.pnl, r.pc, r.from, sq);
    std::optional<PlayedMove> move = RecogniseDrag(before.brd, before.pnl);
    Record(before, EditRun::None, std::move(move), {});
}

// --- The settings ---

void Editor::SetSideToMove(Side side) {
    Edit(EditRun::SideToMove, [&] { kivo::SetSideToMove(pos_.pnl, side); });
    history_.EndRun();
}

void Editor::SetCastling(CstlRight right, bool on) {
    Edit(RunOf(right), [&] { CstlBox(pos_.pnl, right) = on; });
    history_.EndRun();
}

void Editor::SetEnPassantText(std::string_view text) {
    Edit(EditRun::EnPssnTgt, [&] { pos_.pnl.EdEnPssnTgt = std::string(text); });
}

void Editor::SetHalfMoveText(std::string_view text) {
    Edit(EditRun::HalfMove, [&] { pos_.pnl.EdHalfMove = std::string(text); });
}

void Editor::SetMoveNumberText(std::string_view text) {
    Edit(EditRun::FirstMoveNum, [&] { pos_.pnl.Ed1stMoveNum = std::string(text); });
}

void Editor::LeaveEnPassant() {
    history_.EndRun();
}

// The tidying on exit belongs to the field's run of typing, which it ends.
void Editor::LeaveHalfMove() {
    Edit(EditRun::HalfMove, [this] { pos_.pnl.EdHalfMove = DelLeadingZeros(pos_.pnl.EdHalfMove); });
    history_.EndRun();
}

void Editor::LeaveMoveNumber() {
    Edit(EditRun::FirstMoveNum,
         [this] { pos_.pnl.Ed1stMoveNum = DelLeadingZeros(pos_.pnl.Ed1stMoveNum); });
    history_.EndRun();
}

// A press that clears a mark starts a step, which the change the click makes
// joins; a press that only clears the mark is a step by itself. A press in the
// en-passant field joins the field's run of typing.
void Editor::PressSideToMove() {
    history_.EndRun();
    Edit(EditRun::SideToMove, [this] {
        pos_.pnl.marks.RBtnWtToMove = false;
        pos_.pnl.marks.RBtnBkToMove = false;
    });
}

void Editor::PressCastling(CstlRight right) {
    history_.EndRun();
    Edit(RunOf(right), [&] { CstlMark(pos_.pnl, right) = false; });
}

void Editor::PressEnPassant() {
    Edit(EditRun::EnPssnTgt, [this] { pos_.pnl.marks.EdEnPssnTgt = false; });
}

// --- Moves ---

TypedMoveResult Editor::PlayMove(std::string_view cp932Text) {
    CancelDrag();
    LnrBrdT brd = pos_.brd;
    FenPnlState pnl = pos_.pnl;
    TypedMoveResult r = PlayTypedMove(brd, pnl, cp932Text);
    if (!r.ok) return r;
    Edit(
        EditRun::None,
        [&] {
            pos_.brd = brd;
            pos_.pnl = std::move(pnl);
        },
        PlayedMove{r.move, r.san, r.mail, false});
    return r;
}

// --- Undo and redo ---

// Undo and redo: one step back or forward, shown as a whole. While a piece is
// dragged the board is not settled (its square may be empty): nothing happens.
template <class Walk> void Editor::WalkHistory(Walk walk) {
    if (Dragging()) return;
    const std::optional<PlayedMove> was = LastMove();
    const Game wasGame = KeptGame();
    const std::optional<PositionSnapshot> step = walk();
    if (!step) return;
    const PositionSnapshot before = std::exchange(pos_, *step);
    EditorChange change;
    change.history = true;
    change.lastMove = LastMove() != was;
    change.game = !(KeptGame() == wasGame);
    Tell(before, change);
}

void Editor::Undo() {
    WalkHistory([this] { return history_.Undo(); });
}

void Editor::Redo() {
    WalkHistory([this] { return history_.Redo(); });
}

void Editor::ResetHistory() {
    // The move and the game of the position shown stay with it.
    history_.Reset(pos_, history_.CurrentNote());
    EditorChange change;
    change.history = true;
    Tell(pos_, change);
}

} // namespace kivo
