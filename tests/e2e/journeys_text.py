"""Journeys about text from outside: mail pasted with its odd spaces, files kept
byte for byte, special and huge files."""

import os
import signal
import subprocess

from journeys import BTN_PASTE, INITIAL, check, check_equal, expect_fatal_box, write_script
from kivoe2e import wait_until

ED_EN_PASSANT = (519, 203)  # the en-passant field of the settings panel
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"
# What kivo may use at most at its start (it needs some 60 MB); reading a huge
# or endless file to its end would take gigabytes.
MAX_START_KB = 400 * 1024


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
    s.step("the middle button pastes the selection into the en-passant field: only its characters")
    s.click(*k.at(*ED_EN_PASSANT))
    s.key("End")  # the field's typing filter drops Ctrl+A
    s.key("BackSpace")
    s.key("BackSpace")
    for selection, ep in (("ｅ３", ""), ("e 3", ""), ("d6", "d6")):
        subprocess.run(["xclip", "-i", "-selection", "primary"], env=s.env,
                       input=selection.encode("utf-8"), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=10)
        x, y = k.at(*ED_EN_PASSANT)
        s.mouse("mousemove", str(x), str(y), "click", "2")
        j.copy_fen(k)
        s.wait_clipboard(j.wrapped(f"{after_e4} b KQkq {ep} 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def diagram_text(placement, black_side):
    """The text diagram kivo copies with the shipped TextDiag.txt (or, seen from
    Black's side, TextDiagBk.txt), without its FEN line."""
    board = []
    for row in placement.split("/"):
        squares = ""
        for c in row:
            squares += "." * int(c) if c.isdigit() else c
        board.append(squares)  # rank 8 first, file a first
    men = dict(zip("kqrbnpPNBRQK", "ｋｑｒｂｎｐＰＮＢＲＱＫ"))
    ranks = range(1, 9) if black_side else range(8, 0, -1)
    files = range(7, -1, -1) if black_side else range(8)
    lines = ["　┌────────┐"]
    for r in ranks:
        line = "０１２３４５６７８"[r] + "│"
        for f in files:
            c = board[8 - r][f]
            line += men[c] if c != "." else ("：" if (f + r) % 2 == 1 else "・")
        lines.append(line + "│")
    lines.append("　└────────┘")
    lines.append("　　" + ("ｈｇｆｅｄｃｂａ" if black_side else "ａｂｃｄｅｆｇｈ"))
    return lines


def diagram_mail_paste(j):
    """Text diagrams as mail delivers them, over the real clipboard: kivo's diagram
    seen from Black's side with a tab before every line and CR CR LF line ends is
    read back; the eight rank lines alone with one square mistyped change nothing."""
    s = j.s
    k = j.start_window()
    k.wait_board(INITIAL)
    s.step("a diagram seen from Black's side, indented by a tab, CR CR LF")
    lines = diagram_text(AFTER_E4, black_side=True)
    s.set_clipboard("山田様\r\n" + "".join("\t" + l + "\r\r\n" for l in lines))
    k.focus()
    s.key("ctrl+v")
    k.wait_board(AFTER_E4)
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{AFTER_E4} w KQkq - 0 1"))
    s.step("the first line without its leading blank, quoted in a reply")
    lines = diagram_text(INITIAL, black_side=False)
    lines[0] = lines[0].lstrip("　")
    s.set_clipboard("".join("> " + l + "\n" for l in lines))
    s.click(*k.at(*BTN_PASTE))
    k.wait_board(INITIAL)
    s.step("the rank lines alone, one square mistyped: nothing changes")
    ranks = diagram_text(AFTER_E4, black_side=False)[1:9]
    ranks[3] = ranks[3].replace("・", "ｘ", 1)
    s.set_clipboard("\r\n".join(ranks) + "\r\n")
    s.key("ctrl+v")
    j.copy_fen(k)
    s.wait_clipboard(j.wrapped(f"{INITIAL} w KQkq - 0 1"))
    s.close_box(k.wid)
    check_equal(k.wait_exit(), 0, "exit status")


def peak_kb(k):
    with open(f"/proc/{k.pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def kill_now(k):
    """Ends kivo without its close handler, so that nothing is stored."""
    os.killpg(k.pid, signal.SIGKILL)
    k.proc.wait()


def special_files(j):
    """A FIFO, a link to /dev/zero, a folder or a file of a gigabyte in place of
    each file kivo reads: the window comes up within seconds with little memory
    (the state files count as absent), help still opens the guide, and an
    ImgSpec.txt that is no file stops the start with its message."""
    s = j.s
    os.makedirs(s.prefs)
    last, lstfg, fav = (j.prefs_file(n) for n in ("LastEditing.dta", "LstFGName.dta", "favbrwsr.txt"))

    def fresh():
        for p in (last, lstfg, fav):
            if os.path.isdir(p) and not os.path.islink(p):
                os.rmdir(p)
            elif os.path.lexists(p):
                os.remove(p)

    def start_checked(what):
        s.step(what)
        k = j.start()
        k.wait_main_window(timeout=10)
        check(peak_kb(k) < MAX_START_KB, f"kivo used {peak_kb(k)} kB to start")
        return k

    tools = os.path.join(s.root, "tools")
    os.makedirs(tools)
    opener_log = os.path.join(s.root, "opener.log")
    write_script(os.path.join(tools, "xdg-open"), f'printf "%s\\n" "$@" > "{opener_log}"\n')

    fresh()
    os.mkfifo(last)
    os.symlink("/dev/zero", lstfg)
    os.mkfifo(fav)
    s.step("LastEditing.dta and favbrwsr.txt FIFOs, LstFGName.dta a link to /dev/zero")
    k = j.start(env={"PATH": tools + os.pathsep + os.environ.get("PATH", "")})
    k.wait_main_window(timeout=10)
    k.wait_board(INITIAL)
    check(peak_kb(k) < MAX_START_KB, f"kivo used {peak_kb(k)} kB to start")
    s.step("help with favbrwsr.txt a FIFO: the desktop's opener gets the guide")
    s.key("alt+m")
    s.key("h")
    wait_until("the desktop's opener", lambda: os.path.exists(opener_log)
               and os.path.getsize(opener_log) > 0)
    check(k.running(), "kivo ended")
    kill_now(k)

    fresh()
    os.symlink("/dev/zero", last)
    os.mkfifo(lstfg)
    k = start_checked("LastEditing.dta a link to /dev/zero, LstFGName.dta a FIFO")
    k.wait_board(INITIAL)
    kill_now(k)

    fresh()
    os.mkdir(last)
    os.mkdir(lstfg)
    k = start_checked("both state files folders")
    k.wait_board(INITIAL)
    kill_now(k)

    fresh()
    with open(last, "wb") as f:
        f.write(f"{AFTER_E4} b KQkq e3 0 1\r\n".encode())
        f.truncate(1 << 30)
    with open(lstfg, "wb") as f:
        f.truncate(1 << 30)
    k = start_checked("a LastEditing.dta of 1 GB after its good first line, a LstFGName.dta of 1 GB")
    k.wait_board(AFTER_E4)
    kill_now(k)

    fresh()
    os.mkfifo(j.prefs_file("ImgSpec.txt"))
    s.step("ImgSpec.txt a FIFO: its message, no window")
    k = j.start()
    expect_fatal_box(j, k)


JOURNEYS = [mail_paste, diagram_mail_paste, special_files]
