"""Journeys about the status line and the wider paste: the live FEN and the
warnings at the foot of the window, their flash after a copy, the View menu item
remembered across starts; a FEN found after a date or in a chess-site link; a
text diagram from a reply mail pasted back."""

from journeys import BTN_CLEAR, BTN_COPY_FEN, INITIAL, check, check_equal, wait_until

FLASH = (255, 214, 64)  # the warnings' background while they flash


def status_strip(j, k):
    """The status line's pixels: the strip under the client area."""
    h = k.status_line_height()
    check(h > 0, "the status line is shown")
    x, y = k.at(0, j.art.client_h)
    return j.s.grab().crop(x, y, j.art.client_w, h)


def yellow_pixels(img):
    """Pixels of the warning sign's yellow (and of the flash)."""
    d = img.data
    return sum(1 for i in range(0, len(d), 3) if d[i] > 200 and d[i + 1] > 140 and d[i + 2] < 110)


def flash_pixels(img):
    d = img.data
    return sum(1 for i in range(0, len(d), 3) if tuple(d[i:i + 3]) == FLASH)


def status_fen(j, k):
    """Selects the status line's FEN and copies it as a user does. The line is
    the lowest strip of the window, under the move bar."""
    s = j.s
    s.click(*k.at(40, j.art.client_h + k.status_line_height() - 10))
    s.key("ctrl+a")
    s.key("ctrl+c")


def status_line(j):
    """The status line shows the FEN as it stands, selectable and copyable; a
    position without kings shows warning signs, and copying it makes them flash
    while the copy happens as ever; the View menu hides the line, the window loses
    its height, and the next start remembers it."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("the FEN of the initial position, copied from the status line")
    status_fen(j, k)
    s.wait_clipboard(f"{INITIAL} w KQkq - 0 1")
    check_equal(yellow_pixels(status_strip(j, k)), 0, "warning signs on a legal position")
    s.step("a cleared board: the FEN follows, warning signs appear")
    s.click(*k.at(*BTN_CLEAR))
    k.wait_board("8/8/8/8/8/8/8/8")
    wait_until("warning signs", lambda: yellow_pixels(status_strip(j, k)) > 20)
    status_fen(j, k)
    s.wait_clipboard("8/8/8/8/8/8/8/8 w - - 0 1")
    print("  status line:", s.screenshot("status-line-warnings"))
    s.step("FENのみをコピー: the FEN as ever, and the warnings flash")
    s.click(*k.at(*BTN_COPY_FEN))
    wait_until("the flash", lambda: flash_pixels(status_strip(j, k)) > 100, timeout=2)
    s.wait_clipboard(j.wrapped("8/8/8/8/8/8/8/8 w - - 0 1"))
    wait_until("the end of the flash", lambda: flash_pixels(status_strip(j, k)) == 0)
    s.step("View menu (Alt+V, B) hides the line; the window gets lower by its height")
    x, y, w, h = s.geometry(k.wid)
    line = k.status_line_height()
    k.focus()
    s.key("alt+v")
    s.key("b")
    wait_until("the lower window", lambda: s.geometry(k.wid)[3] == h - line)
    k.wait_board("8/8/8/8/8/8/8/8")
    j.quit_by_menu(k)
    check_equal(k.wait_exit(), 0, "exit status")
    check(b"StatusBar=0\r\n" in j.read_prefs("Options.dta"), "Options.dta remembers the choice")
    s.step("the next start has no status line")
    k = j.start_window()
    check_equal(s.geometry(k.wid)[3], h - line, "window height at the next start")
    check_equal(k.status_line_height(), 0, "status line height")
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def paste_anywhere(j):
    """FENs that the plain reading misses: after a date and a result in a mail, and
    in a chess site's analysis link with "_" for the blanks."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    s.step("a mail with a date and a result before the FEN")
    s.set_clipboard(f"2026/05/01 第3局\r\n結果は 1/2-1/2 でした。最終局面：\r\n"
                    f"8/8/8/3k4/8/3K4/8/8 b - - 12 40\r\n")
    k.focus()
    s.key("ctrl+v")
    k.wait_board("8/8/8/3k4/8/3K4/8/8")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped("8/8/8/3k4/8/3K4/8/8 b - - 12 40"))
    s.step("an analysis link with \"_\" for the blanks")
    s.set_clipboard("解析はこちら https://lichess.org/analysis/standard/"
                    f"{after_e4}_b_KQkq_e3_0_1?color=black")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(after_e4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_e4} b KQkq e3 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def diagram_paste(j):
    """A text diagram copied by kivo, sent without its FEN line and quoted in a
    reply with LF line ends: pasted back, it gives the position with White to
    move, the castling rights of the kings and rooks at home, and no en passant."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    placement = "r3k2r/pp3ppp/2n5/3qp3/8/2N5/PPP2PPP/R3K1R1"
    s.step("a position, copied as a text diagram with Ctrl+C")
    s.set_clipboard(f"{placement} b Qkq - 4 12")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(placement)
    s.key("ctrl+c")
    wait_until("the diagram", lambda: "\r\n" in (s.clipboard() or ""))
    lines = s.clipboard().split("\r\n")
    diagram = [line for line in lines if line and placement not in line]
    s.step("the diagram alone, quoted in a reply mail with LF line ends")
    mail = "\n".join(["山田様", "", "> 局面図です。"] + [("> " + d).rstrip() for d in diagram]
                     + ["", "よろしく。", ""])
    s.set_clipboard(mail)
    s.click(*k.at(*BTN_CLEAR))
    k.wait_board("8/8/8/8/8/8/8/8")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(placement)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{placement} w Qkq - 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [status_line, paste_anywhere, diagram_paste]
