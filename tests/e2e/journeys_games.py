"""Journeys about games, over the real clipboard: a PGN game from a mail pasted into
kivo and stepped through with Alt and the arrow keys, its moves kept across a
restart; kivo's game copied as PGN and pasted into XBoard and ChessX, and a game
each of them copies pasted into kivo.

What the peers do with a PGN game, as these journeys pin it down:
- XBoard 4.9 loads a game file given with -lgf; Edit > Copy Game (Ctrl+C) puts the
  game on the clipboard as PGN; Edit > Paste Game (Ctrl+V) reads a PGN game from it.
- ChessX 1.4 opens a games file given on its command line; Edit > Copy PGN (Ctrl+C)
  copies the whole game, wherever the board stands, in its own layout: an ECO tag
  added, a comment as "{ en passant}", a variation as "( 8. d5 Nxd5 )8..." (no blank
  before the move number after it), two blanks before the result. Edit > Paste
  (Ctrl+V) of a PGN game merges its moves into the game ChessX shows, and only when
  both start from the same position: the game of a ChessX started without a file
  starts from the initial position until a FEN is pasted into it. Its copy of such a
  merged game keeps the tags of the game it showed (a FEN tag of a position pasted
  earlier among them) and adds the pasted game's players, event and date as a
  comment after the last move.
"""

import os
import time

from journeys import INITIAL, check, check_equal
from journeys_interop import Interop

# A game as a correspondence server mails it: a date with slashes and a drawn
# result, either of which the FEN reading takes for a placement; a comment and a
# variation in the moves.
MAILED_GAME = "\n".join([
    '[Event "ICCF Mail"]', '[Site "?"]', '[Date "2024/01/01"]', '[Round "1"]',
    '[White "Sato"]', '[Black "Kato"]', '[Result "1/2-1/2"]', "",
    "1. e4 e5 2. Nf3 {the main line} Nc6 (2... d6 3. d4) 3. Bb5 a6 1/2-1/2", ""])
AFTER_A6 = "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R"
AFTER_BB5 = "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
MAILED_PGN = "\n".join([
    '[Event "ICCF Mail"]', '[Site "?"]', '[Date "2024/01/01"]', '[Round "1"]',
    '[White "Sato"]', '[Black "Kato"]', '[Result "1/2-1/2"]', "",
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1/2-1/2", ""])

# A game XBoard loads from a file and copies.
XBOARD_GAME = "\n".join([
    '[Event "club"]', '[Site "?"]', '[Date "2026.01.01"]', '[Round "1"]', '[White "A"]',
    '[Black "B"]', '[Result "*"]', "", "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 *", ""])
XBOARD_END = "rnbqkb1r/ppp2ppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR"


# A game ChessX opens from a file: an en-passant capture, castling on both sides, a
# comment, a NAG and a variation, each of which ChessX writes back in its own layout.
CHESSX_GAME = "\n".join([
    '[Event "Club"]', '[Site "?"]', '[Date "2026.01.01"]', '[Round "1"]', '[White "A"]',
    '[Black "B"]', '[Result "*"]', "",
    "1. e4 Nf6 2. e5 d5 3. exd6 {en passant} exd6 4. Nf3 Nc6 5. Bb5 Bg4 6. O-O Qd7",
    "7. d4 O-O-O $1 8. Bxc6 (8. d5 Nxd5) 8... Qxc6 9. Nc3 Kb8 *", ""])
CHESSX_MOVES = ("1. e4 Nf6 2. e5 d5 3. exd6 exd6 4. Nf3 Nc6 5. Bb5 Bg4 6. O-O Qd7 7. d4 O-O-O "
                "8. Bxc6 Qxc6 9. Nc3 Kb8")
CHESSX_END = "1k1r1b1r/ppp2ppp/2qp1n2/8/3P2b1/2N2N2/PPP2PPP/R1BQ1RK1 w - - 2 10"


def peer_game(io, peer, keys, wanted, patience):
    """The peer gets keys, then its Copy Game or Copy PGN (Ctrl+C in XBoard and
    ChessX); its copy is asked for again until it holds `wanted`: XBoard may finish a
    paste, or the reading of its file, after it has copied. The text it copied last."""
    text = io.handed_over(lambda: io.input.keys(peer.wid, *keys, "ctrl+c"),
                          f"{peer.label}'s copy of its game")
    deadline = time.monotonic() + patience
    while wanted not in text and time.monotonic() < deadline:
        time.sleep(0.05)
        io.input.keys(peer.wid, "ctrl+c")
        text = io.clip.text()
    return text


def flat(pgn):
    """A PGN text with its line breaks and runs of blanks made single blanks."""
    return " ".join(pgn.split())


def copy_game(j, k):
    """編集 (Alt+E) → 棋譜をコピー (PGN) (G)."""
    k.focus()
    j.s.key("alt+e")
    j.s.key("g")


def games_paste_and_step(j):
    """A mailed PGN game pasted with Ctrl+V: the board shows its last position (no
    64-squares message for its date or its result); Alt+Left, Alt+Home, Alt+Right and
    Alt+End step through it; 棋譜をコピー gives it back as PGN; after a restart the
    moves are kept at the position shown at closing."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("paste a mailed game: its last position")
    s.set_clipboard(MAILED_GAME)
    k.focus()
    s.key("ctrl+v")
    k.wait_board(AFTER_A6)
    print("  pasted game:", s.screenshot("pasted-game"))
    s.step("Alt+Left, Alt+Home, Alt+Right, Alt+End")
    s.key("alt+Left")
    k.wait_board(AFTER_BB5)
    s.key("alt+Home")
    k.wait_board(INITIAL)
    s.key("alt+Right")
    k.wait_board(AFTER_E4)
    s.key("alt+End")
    k.wait_board(AFTER_A6)
    s.step("棋譜をコピー (PGN): the game, its tags kept")
    copy_game(j, k)
    s.wait_clipboard(MAILED_PGN)
    s.step("one move back, close, start again: the moves and the position shown")
    k.focus()
    s.key("alt+Left")
    k.wait_board(AFTER_BB5)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    check(os.path.isfile(j.prefs_file("LastGame.pgn")), "no LastGame.pgn")
    k = j.start_window()
    k.wait_board(AFTER_BB5)
    k.focus()
    s.key("alt+End")
    k.wait_board(AFTER_A6)
    copy_game(j, k)
    s.wait_clipboard(MAILED_PGN)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def games_with_peers(j):
    """kivo's PGN (moves typed in kivo) pasted into XBoard, which copies the same
    moves back; a game XBoard loaded
    from a file, copied with Copy Game and pasted into kivo: kivo shows its last
    position and copies the same moves."""
    s = j.s
    io = Interop(j)
    try:
        s.step("start kivo; type 1. e4 c5 2. Nf3 d6 and copy the game as PGN")
        k = io.start_kivo()
        k.wait_board(INITIAL)
        k.focus()
        s.key("ctrl+m")
        for move in ("e4", "c5", "Nf3", "d6"):
            s.type_text(move)
            s.key("Return")
        end = "rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R"
        k.wait_board(end)
        s.key("Escape")
        io.give("-")
        pgn = io.handed_over(lambda: copy_game(j, k), "kivo's 棋譜をコピー")
        check("1. e4 c5 2. Nf3 d6 *" in pgn, f"kivo's PGN: {pgn!r}")

        s.step("XBoard: Paste Game, Copy Game: the same moves")
        xb = io.xboard()
        io.give(pgn)
        copied = peer_game(io, xb, ["ctrl+v"], "d6", 5)
        check("e4" in copied and "d6" in copied, f"XBoard's copy of kivo's game: {copied!r}")
        xb.stop()

        s.step("XBoard -> kivo: a game from a file, Copy Game, pasted into kivo")
        path = os.path.join(s.root, "club.pgn")
        with open(path, "w") as f:
            f.write(XBOARD_GAME)
        xb2 = io.xboard("-lgf", path)
        theirs = peer_game(io, xb2, [], "Bg5", 10)
        check("Bg5" in theirs, f"XBoard's copy of its game: {theirs!r}")
        io.give(theirs)
        k.focus()
        s.key("ctrl+v")
        k.wait_board(XBOARD_END)
        mine = io.handed_over(lambda: copy_game(j, k), "kivo's 棋譜をコピー")
        check("1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5" in mine, f"kivo's PGN of XBoard's game: {mine!r}")
        s.close_box(k.wid)
        check_equal(k.wait_exit(), 0, "kivo's exit status")
    finally:
        io.close()


def games_with_chessx(j):
    """ChessX -> kivo -> ChessX: a game ChessX opened from a file, copied with Copy
    PGN and pasted into kivo: kivo shows its last position, keeps its tags and its
    moves without the comment and the variation (棋譜をコピー), and its FEN copy is
    ChessX's Copy FEN of that position; kivo's 棋譜をコピー pasted into a ChessX
    started without a file: ChessX's Copy FEN at the game's end and its Copy PGN give
    the same position and moves."""
    s = j.s
    io = Interop(j)
    try:
        s.step("start kivo; ChessX opens a game file, Copy PGN, and Copy FEN at its end")
        k = io.start_kivo()
        k.wait_board(INITIAL)
        path = os.path.join(s.root, "club.pgn")
        with open(path, "w") as f:
            f.write(CHESSX_GAME)
        cx = io.chessx(path)
        theirs = peer_game(io, cx, [], "Kb8", 10)
        check("Kb8" in theirs, f"ChessX's copy of its game: {theirs!r}")
        io.give("-")  # ChessX owns the clipboard: its next copy must change hands
        end = io.peer_copy(cx, ["End"], CHESSX_END, again=["End"])
        check_equal(end, CHESSX_END, "ChessX's FEN of the game's last position")
        cx.stop()

        s.step("ChessX's PGN pasted into kivo: the last position, the tags and moves, the FEN")
        io.give(theirs)
        k.focus()
        s.key("ctrl+v")
        k.wait_board(CHESSX_END.split(" ")[0])
        mine = io.handed_over(lambda: copy_game(j, k), "kivo's 棋譜をコピー")
        check(CHESSX_MOVES + " *" in flat(mine) and '[White "A"]' in mine,
              f"kivo's PGN of ChessX's game: {mine!r}")
        check_equal(io.kivo_copy(), CHESSX_END, "kivo's FEN of the game's last position")

        s.step("kivo's PGN pasted into a ChessX without a file: Copy FEN at the end, Copy PGN")
        cx2 = io.chessx()
        # Its readiness check pasted a position; the game it shows must start from
        # the initial one again for a pasted game to merge into it.
        start = INITIAL + " w KQkq - 0 1"
        io.give(start)
        check_equal(io.peer_copy(cx2, ["ctrl+v"], start), start, "ChessX's FEN after the reset")
        io.handed_over(lambda: copy_game(j, k), "kivo's 棋譜をコピー")
        back = io.peer_copy(cx2, ["ctrl+v", "End"], CHESSX_END, again=["End"])
        check_equal(back, CHESSX_END, "ChessX's FEN at the end of kivo's game")
        io.give("-")
        again = peer_game(io, cx2, [], "Kb8", 5)
        check(CHESSX_MOVES in flat(again), f"ChessX's copy of kivo's game: {again!r}")
        s.close_box(k.wid)
        check_equal(k.wait_exit(), 0, "kivo's exit status")
    finally:
        io.close()


JOURNEYS = [games_paste_and_step, games_with_peers, games_with_chessx]
