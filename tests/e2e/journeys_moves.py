"""Journeys about moves: a move typed in SAN and in ICCF numeric notation after
Ctrl+M, a mail's move pasted into the move field, a drag recognised as a move and
shown above the status line, and the last move copied for a reply mail, all over
the real clipboard."""

from journeys import INITIAL, check, check_equal

AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
AFTER_NF6 = "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR"
AFTER_E5 = "rnbqkb1r/pppppppp/5n2/4P3/8/8/PPPP1PPP/RNBQKBNR"


def copy_last_move(j, k):
    """編集 (Alt+E) → 指し手をコピー (T)."""
    k.focus()
    j.s.key("alt+e")
    j.s.key("t")


def typed_moves(j):
    """Ctrl+M puts the focus into the move field; "e4" in SAN and "7866" in ICCF
    are played with Enter, each the board's move and its settings; a move pasted
    from a mail into the field with Ctrl+V is played too (the position stays as
    it is: the paste goes into the field); the last move goes to the clipboard as
    a mail writes it; Escape and Ctrl+Z give the board back its keys."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("Ctrl+M, then e4 and Enter")
    k.focus()
    s.key("ctrl+m")
    s.type_text("e4")
    s.key("Return")
    k.wait_board(AFTER_E4)
    s.step("the reply in ICCF numeric notation: 7866 and Enter")
    s.type_text("7866")
    s.key("Return")
    k.wait_board(AFTER_NF6)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{AFTER_NF6} w KQkq - 1 2"))
    print("  typed moves:", s.screenshot("typed-moves"))
    s.step("the last move copied from the Edit menu, as a mail gives it")
    copy_last_move(j, k)
    s.wait_clipboard("1... Nf6 (7866)")
    s.step("a mail's move pasted into the field (Ctrl+V) and played")
    s.set_clipboard("2. e5 (5455)")
    k.focus()
    s.key("ctrl+m")
    s.key("ctrl+v")
    s.key("Return")
    k.wait_board(AFTER_E5)
    copy_last_move(j, k)
    s.wait_clipboard("2. e5 (5455)")
    s.step("Escape, then Ctrl+Z undoes the last move on the board")
    k.focus()
    s.key("ctrl+m")
    s.key("Escape")
    s.key("ctrl+z")
    k.wait_board(AFTER_NF6)
    copy_last_move(j, k)
    s.wait_clipboard("1... Nf6 (7866)")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def dragged_move(j):
    """A drag that is a legal move is recognised: the move shows above the status
    line, where it can be selected and copied, and the Edit menu copies it too;
    the drag's settings are the drag's own (no counter moves)."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    bar_and_line = k.status_line_height()
    check(bar_and_line > 30, f"the move bar and the status line are {bar_and_line} pixels high")
    s.step("drag the knight g1-f3")
    j.drag(k, k.sq("g1"), k.sq("f3"))
    k.wait_board("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 1"))
    print("  recognised drag:", s.screenshot("recognised-drag"))
    s.step("the move, selected in the move bar and copied with Ctrl+C")
    s.click(*k.at(j.art.client_w - 30, j.art.client_h + 10))
    s.key("ctrl+a")
    s.key("ctrl+c")
    s.wait_clipboard("1. Nf3 (7163)")
    s.step("the black reply by drag, copied from the Edit menu")
    j.drag(k, k.sq("d7"), k.sq("d5"))
    k.wait_board("rnbqkbnr/ppp1pppp/8/3p4/8/5N2/PPPPPPPP/RNBQKB1R")
    copy_last_move(j, k)
    s.wait_clipboard("1... d5 (4745)")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [typed_moves, dragged_move]
