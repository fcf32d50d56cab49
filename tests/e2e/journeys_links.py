"""Journeys about FENs as they reach a player from outside: links of chess sites
with their encoded blanks and slashes, and FEN lines that a mail program wrapped."""

from journeys import BTN_PASTE, INITIAL

AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
SICILIAN = "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R"


def links_and_wrapped_lines(j):
    """A link with %20 for the blanks, a link with %2F and "+", and a reply mail
    whose FEN line was wrapped at a blank, each pasted over the real clipboard:
    every field comes in, as the copied FEN shows."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)

    s.step("a link whose blanks are %20, pasted with Ctrl+V")
    s.set_clipboard("https://lichess.org/analysis?fen="
                    f"{AFTER_E4}%20b%20KQkq%20e3%200%201")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(AFTER_E4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{AFTER_E4} b KQkq e3 0 1"))

    s.step("a link whose slashes are %2F and blanks +, in a Japanese sentence")
    encoded = SICILIAN.replace("/", "%2F")
    s.set_clipboard(f"この局面です：https://www.chess.com/analysis?fen={encoded}+b+KQkq+-+1+2"
                    "&flip=false をご覧ください。")
    s.click(*k.at(*BTN_PASTE))
    k.wait_board(SICILIAN)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{SICILIAN} b KQkq - 1 2"))

    s.step("a reply mail whose FEN line was wrapped after the castling field")
    s.set_clipboard("田中様\r\n\r\n"
                    "> 次の局面でお願いします。\r\n"
                    f"> {AFTER_E4} b KQkq\r\n"
                    "> e3 0 7\r\n"
                    ">\r\n"
                    "了解しました。\r\n")
    k.focus()
    s.key("ctrl+v")
    k.wait_board(AFTER_E4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{AFTER_E4} b KQkq e3 0 7"))
    s.close_box(k.wid)


JOURNEYS = [links_and_wrapped_lines]
