"""Journeys about text from outside: mail pasted with its odd spaces, files kept
byte for byte, special and huge files."""

from journeys import BTN_PASTE, INITIAL, check_equal


def mail_paste(j):
    """A FEN quoted in a reply mail, as a mail program or a web page puts it on the
    clipboard: Japanese around it, CR LF, quoted lines, no-break spaces, ideographic
    spaces and double blanks between the fields. The whole position comes in."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
    s.step("a reply mail with no-break spaces, ideographic spaces and double blanks")
    mail = ("山田様\r\n\r\n"
            "> 先日の局面をお送りします。\r\n"
            f">　局面：\u00a0{after_e4}\u00a0b\u3000KQkq\u2009\u2009e3  0\u202f1\u3000です。\r\n"
            ">\r\n"
            "よろしくお願いします。\r\n")
    s.set_clipboard(mail)
    k.focus()
    s.key("ctrl+v")
    k.wait_board(after_e4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_e4} b KQkq e3 0 1"))
    s.step("the same with the paste button, after another position")
    s.set_clipboard("8/8/8/3k4/8/3K4/8/8 w - - 12 40")
    s.click(*k.at(*BTN_PASTE))
    k.wait_board("8/8/8/3k4/8/3K4/8/8")
    s.set_clipboard(mail.replace("\r\n", "\n"))
    s.click(*k.at(*BTN_PASTE))
    k.wait_board(after_e4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{after_e4} b KQkq e3 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


JOURNEYS = [mail_paste]
