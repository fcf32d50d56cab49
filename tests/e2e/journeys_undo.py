"""Journeys about undo and redo: the Edit menu's 元に戻す and やり直し, their
shortcuts, also while an edit field has the focus, and the position restored at
start-up, which cannot be undone."""

from journeys import BTN_CLEAR, ED_HALF_MOVE, INITIAL, check, check_equal


def undo_redo(j):
    """Drags, a clear and typing undone and redone with the menu and with the
    shortcuts; the red marks come and go with the steps; a new drag after an undo
    leaves nothing to redo; after a restart the restored position stays."""
    s = j.s
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    after_d5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR"
    after_nf3 = "rnbqkbnr/pppppppp/8/8/4P3/5N2/PPPP1PPP/RNBQKB1R"
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("Ctrl+Z with nothing done changes nothing")
    k.focus()
    s.key("ctrl+z")
    k.wait_board(INITIAL)
    s.step("e2-e4 and d7-d5: the settings panel shows red marks")
    j.drag(k, k.sq("e2"), k.sq("e4"))
    k.wait_board(after_e4)
    j.drag(k, k.sq("d7"), k.sq("d5"))
    k.wait_board(after_d5)
    check(j.red_in_panel(k) > 0, "no red mark after the drags")
    s.step("盤面クリア, then 元に戻す from the Edit menu (Alt+E, U)")
    s.click(*k.at(*BTN_CLEAR))
    k.wait_board("8/8/8/8/8/8/8/8")
    k.focus()
    s.key("alt+e")
    s.key("u")
    k.wait_board(after_d5)
    check(j.red_in_panel(k) > 0, "the red marks did not come back with the undo")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_d5} w KQkq d6 0 1"))
    s.step("Ctrl+Z twice: back to the initial arrangement without red marks")
    k.focus()
    s.key("ctrl+z")
    k.wait_board(after_e4)
    s.key("ctrl+z")
    k.wait_board(INITIAL)
    check_equal(j.red_in_panel(k), 0, "red pixels in the panel at the initial arrangement")
    s.step("Ctrl+Y and Ctrl+Shift+Z redo the two drags")
    s.key("ctrl+y")
    k.wait_board(after_e4)
    s.key("ctrl+shift+z")
    k.wait_board(after_d5)
    s.step("typing into the half-move field, then Ctrl+Z there undoes the typing")
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("End")
    s.type_text("12")
    # The copy button takes the focus: the field drops its leading zero.
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_d5} w KQkq d6 12 1"))
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("ctrl+z")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_d5} w KQkq d6 0 1"))
    s.step("Ctrl+Z in the field once more undoes the drag before the typing")
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("ctrl+z")
    k.wait_board(after_e4)
    s.step("a new drag after the undo: nothing left to redo")
    j.drag(k, k.sq("g1"), k.sq("f3"))
    k.wait_board(after_nf3)
    k.focus()
    s.key("ctrl+y")
    s.key("alt+e")
    s.key("r")  # the item is disabled: the menu stays open
    s.key("Escape")
    k.wait_board(after_nf3)
    s.step("close, start again: the restored position cannot be undone")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")
    k = j.start_window()
    k.wait_board(after_nf3)
    k.focus()
    s.key("ctrl+z")
    k.wait_board(after_nf3)
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status after the restart")


JOURNEYS = [undo_redo]
