"""Journeys about game files: a PGN file given on the command line, its position
shown and copied over the real clipboard, its name in the title, and the question
before a changed game is closed."""

import os

from journeys import check, check_equal

# A correspondence game as a server hands it out, in UTF-8 with a Japanese name.
GAME = ("[Event \"ICCF \u901a\u4fe1\u6226\"]\n[Site \"ICCF\"]\n[Date \"2026.03.01\"]\n"
        "[Round \"1\"]\n[White \"\u5c71\u7530 \u592a\u90ce\"]\n[Black \"Smith, John\"]\n"
        "[Result \"*\"]\n\n1. e4 c5 2. Nf3 d6 {Najdorf ahead} 3. d4 cxd4 *\n")
AFTER_CXD4 = "rnbqkbnr/pp2pppp/3p4/8/3pP3/5N2/PPP2PPP/RNBQKB1R"
AFTER_NXD4 = "rnbqkbnr/pp2pppp/3p4/8/3NP3/8/PPP2PPP/RNBQKB1R"


def open_from_command_line(j):
    """`kivo game.pgn` shows the game's last position, the file's name in the title;
    the FEN copied has the game's settings. A move makes the title say the game
    changed; closing then asks, Escape keeps the window, 破棄 closes it and the
    position is stored as at every close."""
    s = j.s
    path = os.path.join(s.home, "yamada-smith.pgn")
    with open(path, "w", encoding="utf-8") as f:
        f.write(GAME)
    s.step("kivo yamada-smith.pgn")
    k = j.start(args=[path])
    k.wait_main_window(title=r"^yamada-smith\.pgn - kivo$")
    k.wait_board(AFTER_CXD4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{AFTER_CXD4} w KQkq - 0 4"))
    print("  opened:", s.screenshot("opened-from-command-line"))

    s.step("Nxd4 dragged: the title marks the change")
    j.drag(k, k.sq("f3"), k.sq("d4"))
    k.wait_board(AFTER_NXD4)
    s.wait_window(r"^yamada-smith\.pgn\* - kivo$", pid=k.pid)

    s.step("closing asks; Escape keeps the window and the file")
    s.close_box(k.wid)
    box = s.wait_window("^kivo$", pid=k.pid)
    print("  question:", s.screenshot("save-question"))
    s.focus(box)
    s.key("Escape")
    s.wait_no_window("^kivo$", pid=k.pid)
    check(k.running(), "kivo ended although the question was cancelled")
    with open(path, encoding="utf-8") as f:
        check_equal(f.read(), GAME, "the game file")

    s.step("closing again; 破棄 (Alt+D) closes without saving")
    s.close_box(k.wid)
    box = s.wait_window("^kivo$", pid=k.pid)
    s.focus(box)
    s.key("alt+d")
    check_equal(k.wait_exit(), 0, "exit status")
    with open(path, encoding="utf-8") as f:
        check_equal(f.read(), GAME, "the game file")
    check(AFTER_NXD4.encode() in j.read_prefs("LastEditing.dta"),
          "LastEditing.dta does not hold the position at the close")


JOURNEYS = [open_from_command_line]
