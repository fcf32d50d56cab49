"""Journeys about the mouse and the keyboard on a Linux desktop: the right button
as the colour gesture, and menus opened from the keyboard."""

from journeys import ED_HALF_MOVE, INITIAL, check_equal


def right_button_colour(j):
    """The right button acts as if Alt were held: a right-click changes a piece's
    colour in place, a right-drag carries the other colour, from the board and from
    the piece box. Shift works with it as with the left button."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("right-click on the white knight on g1: a black knight there")
    x, y = k.sq("g1")
    s.mouse("mousemove", x, y, "click", 3)
    after = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBnR"
    k.wait_board(after)
    s.step("right-drag of the pawn e2 to e4: a black pawn on e4")
    x0, y0 = k.sq("e2")
    x1, y1 = k.sq("e4")
    s.mouse("mousemove", x0, y0, "mousedown", 3, "mousemove", x0 + 3, y0 - 10,
            "mousemove", (x0 + x1) // 2, (y0 + y1) // 2, "mousemove", x1, y1, "mouseup", 3)
    after = "rnbqkbnr/pppppppp/8/8/4p3/8/PPPP1PPP/RNBQKBnR"
    k.wait_board(after)
    s.step("right-drag of a black queen from the box to d5: a white queen")
    x0, y0 = k.box("q")
    x1, y1 = k.sq("d5")
    s.mouse("mousemove", x0, y0, "mousedown", 3, "mousemove", x0 - 10, y0,
            "mousemove", x1, y1, "mouseup", 3)
    after = "rnbqkbnr/pppppppp/8/3Q4/4p3/8/PPPP1PPP/RNBQKBnR"
    k.wait_board(after)
    s.step("Shift with a right-click on the black rook a8: colour, then kind: a white bishop")
    x, y = k.sq("a8")
    s.mouse("keydown", "shift", "mousemove", x, y, "click", 3, "keyup", "shift")
    after = "Bnbqkbnr/pppppppp/8/3Q4/4p3/8/PPPP1PPP/RNBQKBnR"
    k.wait_board(after)
    s.step("the settings follow the pieces touched")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after} b KQk - 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def keyboard_menu_keeps_number_text(j):
    """Opening a menu from the keyboard does not take the focus from a number
    field: "007" typed in the half-move field stays as it is."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("007 typed in the half-move field")
    s.click(*k.at(*ED_HALF_MOVE))
    s.key("End", "shift+Home")  # the field takes digits only, so no Ctrl+A
    s.type_text("007")
    s.step("Alt+F opens the file menu, Escape closes it; Alt+M and Escape")
    s.key("alt+f")
    s.key("Escape")
    s.key("Escape")
    s.key("alt+m")
    s.key("Escape")
    s.key("Escape")
    s.step("Alt+E, K copies the FEN with the field as typed")
    s.key("alt+e")
    s.key("k")
    s.wait_clipboard(j.wrapped(f"{INITIAL} w KQkq - 007 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [right_button_colour, keyboard_menu_keeps_number_text]
