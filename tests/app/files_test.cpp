// The last position kept across runs, the picture export, help and About, and
// the guard that stores the position when the program is ended from outside.
#include "app/sessionguard.h"
#include "app/textdiagfile.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "bytetext/cp932.h"
#include "export/gifwriter.h"
#include "export/picturename.h"
#include "platform/fileio.h"
#include "tests/app/appfixture.h"
#include "textdiag/textdiag.h"

#include <QImage>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace kivo {
namespace {

namespace fs = std::filesystem;
using Kind = FakeMessageBoxes::Kind;

// A position with every field off its start value (pawns on c5 and e4, en-passant target c6, move
// number 2), so a restored panel that only fell back to defaults cannot pass for a restored one.
constexpr const char* SicilianFen = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";

class FilesTest : public test::AppFixture {
protected:
    // PrefsDir() ends in a separator, so the file name is appended directly; the same holds for
    // every path built from it below.
    std::string LastEditing() const { return PrefsDir() + "LastEditing.dta"; }
    // A new window on the same preferences folder, as at the next start.
    TForm1& Restart() { return CreateForm(); }
    // The write runs through RunCommand, whose result must be true; a failed store stops the
    // helper at once.
    void Store() {
        ASSERT_TRUE(Form().RunCommand([this] { Form().WriteLastEditing(); }));
    }
};

// BefFEN and AftFEN here hold Shift_JIS text that itself contains a quote and a bracket, so the
// restart must find the FEN inside a longer wrapped line.
TEST_F(FilesTest, PositionWithJapaneseWrappersSurvivesARestart) {
    ctx.textDiag.BefFEN = Sj("【局面】 [FEN \"");
    ctx.textDiag.AftFEN = Sj("\"] 終わり");
    Form().PasteFENText(SicilianFen);
    // The snapshot is loaded straight into the editor, bypassing the paste, so a mark can be set
    // that no paste would leave.
    PositionSnapshot marked = Form().Snapshot();
    marked.pnl.marks.EdEnPssnTgt = true; // marks are not stored
    Form().GetEditor().Load(marked);
    Store();
    EXPECT_EQ(test::ReadFile(LastEditing()),
              ctx.textDiag.BefFEN + SicilianFen + ctx.textDiag.AftFEN + "\r\n");

    // The expectation is taken before the restart: the same board and settings, with the marks
    // cleared since the stored line has no place for them.
    const LnrBrdT board = Form().LnrBrd();
    FenPnlState settings = Form().PnlState();
    settings.marks = FenPnlMarks{};
    // CreateForm builds a new window that reads LastEditing.dta from the same PrefsDir at
    // start-up, as the next run would.
    Restart();
    EXPECT_EQ(Form().LnrBrd(), board);
    EXPECT_EQ(Form().PnlState(), settings);
    // Checked apart from the whole-state comparison so that the en-passant and move-number fields
    // are shown to come from the file.
    EXPECT_EQ(Form().PnlState().EdEnPssnTgt, "c6");
    EXPECT_EQ(Form().PnlState().Ed1stMoveNum, "2");
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Shift_JIS with half-width katakana is often valid UTF-8 as well; kivo's own
// files and the user's Shift_JIS files still come back byte for byte.
TEST_F(FilesTest, ShiftJisHalfWidthKatakanaKeptByteForByte) {
    const std::string te_su = "\xC3\xBD";     // "ﾃｽ": valid UTF-8 too (U+00FD)
    const std::string na_ku = "\xC5\x83\x4E"; // "ﾅク": C5 83 is valid UTF-8 (U+0143)
    // Read as raw bytes from the source tree, so the Shift_JIS template is edited without any
    // conversion.
    const std::string shipped =
        test::ReadFile(std::string(KIVO_SOURCE_DIR) + "/resources/TextDiag.txt");
    // The shipped template with its BefFEN line replaced.
    const auto templateWith = [&](const std::string& value) {
        // Each call starts from the shipped text again, so one case's value never leaks into the
        // next.
        std::string text = shipped;
        // The search includes the preceding line end, so only a line that starts with BefFEN=
        // matches; adding 2 moves past that line end to the "B".
        const std::size_t at = text.find("\r\nBefFEN=") + 2;
        // The replaced length runs to the next line end, so the whole old value goes and every
        // later line stays byte for byte.
        text.replace(at, text.find("\r\n", at) - at, "BefFEN=" + value);
        test::WriteFile(PrefsDir() + "TextDiag.txt", text);
    };
    // Each case is a description and a lambda, run under SCOPED_TRACE so a failure names the case
    // it came from.
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a picture saved as ﾃｽ.gif is followed by ﾃｽ01.gif",
         [&] {
             std::string name;
             // The chosen path arrives as UTF-8, as a dialog returns it; the remembered name is
             // the Cp932 base name, without folder or extension.
             WriteLstFGName(PrefsDir(), "/somewhere/" + Cp932ToUtf8(te_su) + ".gif", name);
             EXPECT_EQ(name, te_su);
             EXPECT_EQ(test::ReadFile(PrefsDir() + "LstFGName.dta"), te_su + "\r\n");
             // A name with no trailing digits gets "01" appended, where ChDiag0000 instead counts
             // on to ChDiag0001.
             EXPECT_EQ(NextImgFileName(ReadLstFGName(PrefsDir())), te_su + "01");
         }},
        {"a template value ﾃｽ reads as ﾃｽ",
         [&] {
             templateWith(te_su);
             // The second folder does not exist, so the BefFEN value can only come from the
             // TextDiag.txt just written into PrefsDir.
             EXPECT_EQ(ReadTextDiag(PrefsDir(), "/nonexistent/").BefFEN, te_su);
         }},
        {"with BefFEN ﾅク the stored position comes back",
         [&] {
             templateWith(na_ku);
             // The read template becomes the live one, so the store below writes with these bytes
             // in front of the FEN.
             ctx.textDiag = ReadTextDiag(PrefsDir(), "/nonexistent/");
             ASSERT_EQ(ctx.textDiag.BefFEN, na_ku);
             Form().PasteFENText(SicilianFen);
             Store();
             EXPECT_EQ(test::ReadFile(LastEditing()),
                       na_ku + SicilianFen + ctx.textDiag.AftFEN + "\r\n");
             // The board is taken after the paste and before the restart, so the comparison shows
             // the stored line was read back through its odd prefix.
             const LnrBrdT board = Form().LnrBrd();
             Restart();
             EXPECT_EQ(Form().LnrBrd(), board);
             EXPECT_EQ(Form().PnlState().EdEnPssnTgt, "c6");
         }},
    };
    // The cases share one window and one preferences folder and run in order; the last one
    // rewrites TextDiag.txt and LastEditing.dta.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
    // No case may raise a message box; a misread byte that shows an error fails here.
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Earlier kivo versions shipped a template that wrapped every FEN in a PGN tag,
// so LastEditing.dta files like this one are on users' disks. The shipped
// template now copies a bare FEN; such a file still restores its position, and
// the next store writes the bare form.
TEST_F(FilesTest, FileStoredWithTheOldTagWrapperStillRestores) {
    // Both shipped wrappers are empty, so a store writes the bare FEN line and nothing else.
    ASSERT_EQ(ctx.textDiag.BefFEN, ""); // the shipped template, read at start-up
    ASSERT_EQ(ctx.textDiag.AftFEN, "");
    // A FEN inside a tag with quotes, with castling "Kq", a d6 target and move 17, so several
    // panel fields differ from the defaults.
    const std::string oldFile = "[FEN \"r3k2r/pp3ppp/8/3pP3/8/8/PP3PPP/R3K2R w Kq d6 0 17\"]\r\n";
    test::WriteFile(LastEditing(), oldFile);
    Restart();
    // FenPnlState{} is the start state; only the fields that "Kq", d6 and 17 change are set, so
    // white queenside and black kingside castling go off.
    FenPnlState expected;
    expected.ChBoxCstlWtQ = false; // "Kq"
    expected.ChBoxCstlBkK = false;
    expected.EdEnPssnTgt = "d6";
    expected.Ed1stMoveNum = "17";
    EXPECT_EQ(Form().PnlState(), expected);
    // The fifth rank "3pP3" puts a black pawn on d5 and a white one on e5; these and the black
    // king on e8 show the placement itself was read.
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("d5")], BkPawn);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e5")], WtPawn);
    EXPECT_EQ(Form().LnrBrd()[SqE8], BkKing);
    EXPECT_TRUE(fake.messages.boxes.empty());

    // With the empty wrappers now in force, storing again writes the position as a bare FEN line.
    Store();
    EXPECT_EQ(test::ReadFile(LastEditing()),
              "r3k2r/pp3ppp/8/3pP3/8/8/PP3PPP/R3K2R w Kq d6 0 17\r\n");
}

// Each case sets panel values the editor can hold but a FEN cannot express, stores, restarts, and
// expects what reading the stored line gives.
TEST_F(FilesTest, SettingsComeBackAsThePasteReadsThem) {
    const struct {
        const char* what;
        // Plain function pointers are enough because none of the lambdas captures anything.
        void (*change)(PositionSnapshot&);
        void (*check)(const FenPnlState&);
    } cases[] = {
        {"neither side to move -> White",
         [](PositionSnapshot& p) {
             // With both side-to-move buttons off, the check shows the restored position has White
             // to move.
             p.pnl.RBtnWtToMove = false;
             p.pnl.RBtnBkToMove = false;
         },
         [](const FenPnlState& s) {
             EXPECT_TRUE(s.RBtnWtToMove);
             EXPECT_FALSE(s.RBtnBkToMove);
         }},
        {"castling box on with the king off home -> off",
         [](PositionSnapshot& p) {
             // The white king leaves e1 for d2 while both white castling boxes stay on; the reread
             // turns them off, while Black's, with king and rooks at home, stay on.
             p.brd[SqE1] = PcEmpty;
             p.brd[SqrName2Index("d2")] = WtKing;
             p.pnl.ChBoxCstlWtK = p.pnl.ChBoxCstlWtQ = true;
         },
         [](const FenPnlState& s) {
             EXPECT_FALSE(s.ChBoxCstlWtK);
             EXPECT_FALSE(s.ChBoxCstlWtQ);
             EXPECT_TRUE(s.ChBoxCstlBkK);
             EXPECT_TRUE(s.ChBoxCstlBkQ);
         }},
        {"empty en-passant text -> counters 0 and 1",
         [](PositionSnapshot& p) {
             p.pnl.RBtnWtToMove = false;
             p.pnl.RBtnBkToMove = true;
             // An empty en-passant field leaves two blanks side by side in the stored line, as the
             // check after the loop finds.
             p.pnl.EdEnPssnTgt = "";
             p.pnl.EdHalfMove = "7";
             p.pnl.Ed1stMoveNum = "33";
         },
         [](const FenPnlState& s) {
             EXPECT_TRUE(s.RBtnBkToMove);
             EXPECT_EQ(s.EdEnPssnTgt, "-");
             EXPECT_EQ(s.EdHalfMove, "0");
             EXPECT_EQ(s.Ed1stMoveNum, "1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the initial arrangement, so the earlier case's board and panel do
        // not carry into the next.
        Form().BtnIniArryClick();
        PositionSnapshot p = Form().Snapshot();
        c.change(p);
        // Loading the changed snapshot bypasses the paste's rules, so the odd values reach the
        // store unaltered.
        Form().GetEditor().Load(p);
        Store();
        const LnrBrdT board = Form().LnrBrd();
        Restart();
        EXPECT_EQ(Form().LnrBrd(), board);
        c.check(Form().PnlState());
        // Marks never survive a restart, whatever the case changed.
        EXPECT_EQ(Form().PnlState().marks, FenPnlMarks{});
    }
    // The stored line of the last case has the two blanks of the empty field.
    EXPECT_NE(test::ReadFile(LastEditing()).find(" b KQkq  7 33"), std::string::npos);
}

// Two lines are stored; only the first one's placement, black to move, 3 and 40 must appear, never
// the second one's.
TEST_F(FilesTest, OnlyTheFirstLineOfTheFileCounts) {
    test::WriteFile(LastEditing(),
                    "8/8/8/8/8/8/8/K6k b - - 3 40\r\n" + std::string(SicilianFen) + "\r\n");
    Restart();
    // "K6k" as the first rank puts the white king on a1 and the black king on h1.
    EXPECT_EQ(Form().LnrBrd()[SqA1], WtKing);
    EXPECT_EQ(Form().LnrBrd()[SqH1], BkKing);
    EXPECT_TRUE(Form().PnlState().RBtnBkToMove);
    EXPECT_EQ(Form().PnlState().EdHalfMove, "3");
    EXPECT_EQ(Form().PnlState().Ed1stMoveNum, "40");
}

// The restore reads the file and pastes its line without going through the clipboard: setCount
// stays 0 and the picture flag stays set.
TEST_F(FilesTest, StartUpLeavesTheClipboardAlone) {
    fake.clipboard.text = "what the user copied";
    fake.clipboard.holdsPicture = true;
    for (const char* stored : {"", SicilianFen}) {
        SCOPED_TRACE(stored);
        // The empty entry writes nothing, so the first pass restarts with no stored file at all.
        if (*stored) test::WriteFile(LastEditing(), std::string(stored) + "\r\n");
        Restart();
        EXPECT_EQ(fake.clipboard.text, "what the user copied");
        EXPECT_TRUE(fake.clipboard.holdsPicture);
        EXPECT_EQ(fake.clipboard.setCount, 0);
    }
    // Holds after the loop because the second pass stored and restored the Sicilian position.
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtPawn); // the stored position came back
}

// InitBoard fills the start arrangement that every unreadable case must leave on the board.
TEST_F(FilesTest, NothingStoredOrNothingReadableKeepsTheInitialArrangement) {
    LnrBrdT initial{};
    InitBoard(initial);
    // No file, an empty file, a line without a FEN.
    for (const char* content :
         {static_cast<const char*>(nullptr), "", "\r\n", "no position here\r\n"}) {
        // Removed first so that each pass sees only its own content, or none.
        fs::remove(LastEditing());
        if (content) test::WriteFile(LastEditing(), content);
        Restart();
        EXPECT_EQ(Form().LnrBrd(), initial);
        // FenPnlState{} is the panel of the start position, so any field read from a bad line
        // would show here.
        EXPECT_EQ(Form().PnlState(), FenPnlState{});
    }
    EXPECT_TRUE(fake.messages.boxes.empty());

    // A line with a "/" that is no 64 squares: the paste's own message.
    test::WriteFile(LastEditing(), "rnbqkbnr/pppppppp/8 w - - 0 1\r\n");
    // The line has a "/" so it is taken for a FEN, but three ranks are not 64 squares: the same
    // Error box as a paste gives, and the board stays at the start.
    Restart();
    EXPECT_EQ(Form().LnrBrd(), initial);
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Error);
}

using test::FileSizeLimit;

// Closing the window stores the position; when that store fails, close must refuse and keep the
// old file.
TEST_F(FilesTest, FailedStoreKeepsTheWindowOpenAndTheOldFileWhole) {
    const std::string old = std::string(SicilianFen) + "\r\n";
    test::WriteFile(LastEditing(), old);
    Form().show();
    {
        // The file-size limit holds for this block only; eight bytes is shorter than the new FEN
        // line, so the write fails with EFBIG.
        FileSizeLimit nearlyFull(8); // the new line does not fit
        // close() returns false, so the close was refused and the window is still shown.
        EXPECT_FALSE(Form().close());
    }
    EXPECT_TRUE(Form().isVisible());
    // The old content is intact, so the failed write did not truncate or overwrite it.
    EXPECT_EQ(test::ReadFile(LastEditing()), old);
    // A Proceed box asks whether to close anyway; its fake answer is left at the default, which
    // the visible window shows to mean staying open.
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    // What could not be written, where and why; the default answer keeps the window.
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Proceed);
    EXPECT_EQ(fake.messages.boxes[0].caption, "kivo");
    const std::string& text = fake.messages.boxes[0].text;
    // rfind starting at position 0 can only match at 0, so this checks that the text begins with
    // the message, file, reason and a blank line.
    EXPECT_EQ(text.rfind(Sj("局面を保存できませんでした。\r\nファイル: ") + LastEditing() +
                             Sj("\r\n理由: ") + SysErrorText(EFBIG) + "\r\n\r\n",
                         0),
              0u)
        << text;
    // Nothing is left behind in the folder but the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(PrefsDir()), fs::directory_iterator{}), 1);

    // A folder path that cannot be a folder: under a regular file.
    const std::string file = LastEditing();
    // A folder path below a regular file cannot be opened, so the store fails with ENOTDIR and the
    // file itself is not touched.
    ctx.PrefsDir = file + "/";
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible());
    ASSERT_EQ(fake.messages.boxes.size(), 2u);
    EXPECT_NE(fake.messages.boxes[1].text.find(SysErrorText(ENOTDIR)), std::string::npos);
    EXPECT_EQ(test::ReadFile(file), old);
}

// Answering Proceed lets the window close even though nothing could be stored.
TEST_F(FilesTest, FailedStoreOffersToCloseWithoutStoring) {
    // LastEditing.dta is a folder: no store can ever succeed.
    fs::create_directory(LastEditing());
    Form().show();
    // The fake box answers Proceed this time, so close() returns true and the window hides.
    fake.messages.answerProceed = true;
    EXPECT_TRUE(Form().close());
    EXPECT_FALSE(Form().isVisible());
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Proceed);
    EXPECT_NE(fake.messages.boxes[0].text.find(SysErrorText(EISDIR)), std::string::npos);
    // The failed store leaves the folder in place; it is not removed or replaced by a file.
    EXPECT_TRUE(fs::is_directory(LastEditing()));
}

// --- The picture export ---

class SaveTest : public FilesTest {
protected:
    // RunCommand's result is ignored here; failures show up in the fake message boxes instead.
    void Save() {
        Form().RunCommand([this] { Form().BBtnSaveDiagClick(); });
    }
    // The file where the base name of the last saved picture is kept between runs.
    std::string LstFGNameFile() const { return PrefsDir() + "LstFGName.dta"; }
    // A separate temporary folder for the pictures, so PrefsDir holds only kivo's own files.
    test::TempDir out;
};

// A reset answer stands for Cancel: neither save writes anything, so both requests suggest the
// same next number.
TEST_F(SaveTest, DialogIsAskedWithTheNumberedNameAndCancelDoesNothing) {
    fake.saveDialog.answer.reset();
    Save();
    Save();
    ASSERT_EQ(fake.saveDialog.requests.size(), 2u);
    for (const SaveDialogRequest& r : fake.saveDialog.requests) {
        EXPECT_EQ(r.title, Sj("イメージを保存"));
        EXPECT_EQ(r.suggestedName, "ChDiag0001.gif");
        EXPECT_EQ(r.defaultSuffix, "gif");
        std::vector<std::pair<std::string, std::string>> filters = {
            {"All", "*"},
            {"Graphic", "*.bmp *.gif *.png *.jpg *.dib *.tif *.jpe *.tiff *.jpeg"},
            {"PNG", "*.png"}};
        // The two large-size filters are offered only when the picture set names a twin set.
        if (ctx.imgSpec.TwinNamed()) {
            filters.push_back({Sj("GIF 2倍サイズ"), "*.gif"});
            filters.push_back({Sj("PNG 2倍サイズ"), "*.png"});
        }
        EXPECT_EQ(r.filters, filters);
    }
    // Cancel neither advances the last name nor creates LstFGName.dta.
    EXPECT_EQ(ctx.LstFGName, "ChDiag0000");
    EXPECT_FALSE(fs::exists(LstFGNameFile()));
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// The saved GIF must decode to the board drawn on screen, reduced to the GIF palette.
TEST_F(SaveTest, SavedPictureIsTheBoardAsAGifAndTheNameCountsOn) {
    Form().PasteFENText(SicilianFen);
    fake.saveDialog.answer = out.Path() + "ChDiag0001.gif";
    Save();
    const QImage back(QString::fromStdString(out.Path() + "ChDiag0001.gif"), "GIF");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), ctx.board.BrdBmp.size());
    // The saved picture is the board as drawn (exactly, when it has few colours).
    const IndexedImage expected = ReduceColours(ctx.board.BrdBmp);
    const QImage back32 = back.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    // The mask drops the alpha byte of each QRgb, so only the RGB value is compared with the
    // palette entry.
    for (int y = 0; y < back32.height(); ++y)
        for (int x = 0; x < back32.width(); ++x)
            differing +=
                (back32.pixel(x, y) & 0xFFFFFF) !=
                expected
                    .palette[expected.indices[static_cast<std::size_t>(y * back32.width() + x)]];
    EXPECT_EQ(differing, 0);
    // When the board has few enough colours for an exact reduction, the file must match the board
    // pixel for pixel.
    if (expected.exact) {
        EXPECT_EQ(back32, ctx.board.BrdBmp.convertToFormat(QImage::Format_RGB32));
    }

    // A successful save makes the chosen base name the last one, both in memory and in the file,
    // with a CRLF.
    EXPECT_EQ(ctx.LstFGName, "ChDiag0001");
    EXPECT_EQ(test::ReadFile(LstFGNameFile()), "ChDiag0001\r\n");
    fake.saveDialog.answer.reset();
    Save();
    // The dialog request is recorded even though the answer is Cancel, so its suggested name can
    // be read.
    EXPECT_EQ(fake.saveDialog.requests.back().suggestedName, "ChDiag0002.gif");
    // Also after a restart.
    EXPECT_EQ(NextImgFileName(ReadLstFGName(PrefsDir())), "ChDiag0002");
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// The filter indices follow the order of the dialog's filter list.
TEST_F(SaveTest, TypedGifOrPngDecidesTheFormatAnyOtherExtensionGivesTheFilters) {
    fs::create_directory(out.Path() + "my.folder");
    // The expected files show the rule: a typed .gif or .png of any case decides the format,
    // written with a lower-case extension; any other extension, or none, is replaced by the
    // filter's, PNG for the PNG filter and GIF otherwise.
    enum { All = 0, Graphic = 1, Png = 2 };
    const struct {
        int filter;
        std::string chosen, written, magic, name;
    } cases[] = {
        {All, out.Path() + "board.png", out.Path() + "board.png", "\x89PNG", "board"},
        {Graphic, out.Path() + "pos.PNG", out.Path() + "pos.png", "\x89PNG", "pos"},
        {Png, out.Path() + "p.gif", out.Path() + "p.gif", "GIF8", "p"},
        {All, out.Path() + "board.jpg", out.Path() + "board.gif", "GIF8", "board"},
        {Graphic, out.Path() + "my.folder/board", out.Path() + "my.folder/board.gif", "GIF8",
         "board"},
        {Png, out.Path() + "my.folder/q", out.Path() + "my.folder/q.png", "\x89PNG", "q"},
        {Png, out.Path() + "r.bmp", out.Path() + "r.png", "\x89PNG", "r"},
        {All, out.Path() + "x.tar.gif", out.Path() + "x.tar.gif", "GIF8", "x.tar"},
        {All, out.Path() + "局面9999.GIF", out.Path() + "局面9999.gif", "GIF8", Sj("局面9999")},
    };
    // The dot in "my.folder" is not taken for an extension, and "x.tar.gif" keeps "x.tar" as its
    // base name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        fake.saveDialog.chosenFilter = c.filter;
        fake.saveDialog.answer = c.chosen;
        Save();
        EXPECT_TRUE(fs::is_regular_file(c.written));
        // The first four bytes of each written file name its format, whatever the name says.
        EXPECT_EQ(test::ReadFile(c.written).substr(0, 4), c.magic);
        EXPECT_EQ(ctx.LstFGName, c.name);
    }
    // A replaced extension means nothing is written under the typed name.
    EXPECT_FALSE(fs::exists(out.Path() + "board.jpg"));
    EXPECT_FALSE(fs::exists(out.Path() + "r.bmp"));
    EXPECT_FALSE(fs::exists(out.Path() + "my.folder/board"));
    // The counting grows a digit at the end: 9999 becomes 10000.
    EXPECT_EQ(NextImgFileName(ctx.LstFGName), Sj("局面10000"));
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// The typed board.jpg is written as board.gif, a file the dialog never confirmed, so a question
// comes first.
TEST_F(SaveTest, ReplacingAnotherFileThanTheChosenOneIsAskedFirst) {
    const std::string gif = out.Path() + "board.gif";
    test::WriteFile(gif, "precious");
    fake.saveDialog.answer = out.Path() + "board.jpg";

    // Answering No writes nothing and leaves the last name and its file as they were.
    fake.messages.answerYes = false;
    Save();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Question);
    EXPECT_NE(fake.messages.boxes[0].text.find("board.gif"), std::string::npos);
    EXPECT_EQ(test::ReadFile(gif), "precious");
    EXPECT_EQ(ctx.LstFGName, "ChDiag0000");
    EXPECT_FALSE(fs::exists(LstFGNameFile()));

    // Answering Yes replaces the old content with a GIF and makes "board" the last name.
    fake.messages.answerYes = true;
    Save();
    EXPECT_EQ(fake.messages.boxes.size(), 2u);
    EXPECT_EQ(test::ReadFile(gif).substr(0, 4), "GIF8");
    EXPECT_EQ(ctx.LstFGName, "board");

    // The name chosen in the dialog itself: the dialog has asked already.
    fake.saveDialog.answer = gif;
    // No second box: the name is the one the dialog returned, so its own overwrite question has
    // been answered already.
    Save();
    EXPECT_EQ(fake.messages.boxes.size(), 2u);
}

// The chosen folder does not exist, so the save fails with a report naming the file.
TEST_F(SaveTest, FailedSaveIsReportedAndTheNameStays) {
    ctx.LstFGName = "game7";
    test::WriteFile(LstFGNameFile(), "game7\r\n");
    fake.saveDialog.answer = out.Path() + "no folder/board.gif";
    Save();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::ErrorReport);
    EXPECT_NE(fake.messages.boxes[0].text.find("board.gif"), std::string::npos);
    // The earlier name stays in memory and in its file, and the missing folder is not created.
    EXPECT_EQ(ctx.LstFGName, "game7");
    EXPECT_EQ(test::ReadFile(LstFGNameFile()), "game7\r\n");
    EXPECT_FALSE(fs::exists(out.Path() + "no folder"));
}

// The picture is saved but kivo's own notes of it cannot be written (here
// LstFGName.dta and Options.dta are folders; a read-only or full preferences folder
// fails the same way): one report says the picture was saved, names it, and says
// that only the numbering and the folder could not be remembered, and where.
TEST_F(SaveTest, NumberingThatCannotBeRememberedIsToldAfterTheSavedPicture) {
    // The options are loaded from a path that is then made a folder, so the later attempt to store
    // the save folder fails.
    ctx.options.Load(PrefsDir() + "Options.dta");
    fs::create_directory(LstFGNameFile());
    fs::create_directory(PrefsDir() + "Options.dta");
    // A 200-character folder name makes a path too long for one line of the message.
    const std::string longFolder = out.Path() + std::string(200, 'd') + "/";
    ASSERT_TRUE(std::filesystem::create_directories(longFolder));
    fake.saveDialog.answer = longFolder + "ChDiag0001.gif";
    Save();
    EXPECT_TRUE(FileExists(longFolder + "ChDiag0001.gif"));
    EXPECT_EQ(ctx.LstFGName, "ChDiag0001"); // this run counts on
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    const std::string& text = fake.messages.boxes[0].text;
    // PrefsDir() ends in a separator; the message names the folder without it.
    std::string prefs = PrefsDir();
    prefs.pop_back();
    // Each part must appear: the saved picture, the numbering file that failed, its folder, the
    // reason, and the save-folder note with Options.dta.
    for (const std::string& part :
         {Sj("画像は保存しました: "), std::string("ChDiag0001.gif"),
          Sj("番号だけを記憶できませんでした"), Sj("ファイル: LstFGName.dta"),
          Sj("フォルダー: ") + PathForMessage(prefs), Sj("理由: ") + SysErrorText(EISDIR),
          Sj("画像を保存したフォルダー"), Sj("ファイル: Options.dta")})
        EXPECT_NE(text.find(part), std::string::npos) << Cp932ToUtf8(part) << "\n"
                                                      << Cp932ToUtf8(text);
    // The long folder gives way in the middle; no line of the box runs off it.
    EXPECT_EQ(text.find(std::string(100, 'd')), std::string::npos);
    // The text is split at each CRLF; adding 2 skips the line end, and the last line ends at the
    // text's end, which stops the loop.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        EXPECT_LE(end - start, 200u) << Cp932ToUtf8(text.substr(start, end - start));
        start = end + 2;
    }

    // The next save: the numbering fails again and is told again (the picture is
    // news); the folder's failure was told already.
    fake.saveDialog.answer = out.Path() + "ChDiag0002.gif";
    // The second picture goes to a different folder, yet Options.dta is not named again.
    Save();
    ASSERT_EQ(fake.messages.boxes.size(), 2u);
    EXPECT_NE(fake.messages.boxes[1].text.find(Sj("ファイル: LstFGName.dta")), std::string::npos);
    EXPECT_EQ(fake.messages.boxes[1].text.find(Sj("ファイル: Options.dta")), std::string::npos);
}

// documents drops the trailing separator of docs.Path(), the form the dialog request uses.
TEST_F(SaveTest, DialogOpensInTheFolderOfThePictureSavedLastElseInTheDocuments) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    const std::string documents = docs.Path().substr(0, docs.Path().size() - 1);
    // A folder name in non-ASCII characters, which must survive being stored in Options.dta and
    // read back.
    const std::string pictures = out.Path() + "写真";
    ASSERT_TRUE(fs::create_directory(pictures));

    fake.saveDialog.answer.reset();
    // With no picture saved yet, the dialog opens in the documents folder.
    Save();
    EXPECT_EQ(fake.saveDialog.requests.back().folder, documents);

    fake.saveDialog.answer = pictures + "/board.png";
    Save();
    ASSERT_TRUE(fs::exists(pictures + "/board.png"));
    fake.saveDialog.answer.reset();
    Save();
    // After a saved picture, a cancelled dialog still opens in the folder where that picture went.
    EXPECT_EQ(fake.saveDialog.requests.back().folder, pictures);
    // Also after a restart.
    Options stored;
    // A fresh Options read from disk shows the folder was written to Options.dta, so a new run
    // would see it.
    stored.Load(PrefsDir() + "Options.dta");
    EXPECT_EQ(stored.Get("SaveFolder"), pictures);

    // A folder that is gone no longer counts.
    fs::remove_all(pictures);
    // With the folder removed, the stored value is ignored and the documents folder is offered
    // again.
    Save();
    EXPECT_EQ(fake.saveDialog.requests.back().folder, documents);
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Both are cancelled; the two requests show each control reaches the same dialog.
TEST_F(SaveTest, ButtonAndMenuBothSave) {
    fake.saveDialog.answer.reset();
    Controls().BBtnSaveDiag->click();
    Controls().miSaveImg->trigger();
    EXPECT_EQ(fake.saveDialog.requests.size(), 2u);
}

// A GIF save, then a PNG save under the shared numbering, then back to GIF.
TEST_F(SaveTest, PngFilterWritesTheBoardLosslesslyAndSharesTheNumbering) {
    Form().PasteFENText(SicilianFen);
    fake.saveDialog.answer = out.Path() + "ChDiag0001.gif";
    Save();
    // The dialog remembered "PNG": the suggestion carries its extension.
    fake.saveDialog.chosenFilter = 2;
    // A name without an extension under the PNG filter gets ".png".
    fake.saveDialog.answer = out.Path() + "ChDiag0002";
    Save();
    // The suggestion was made before the filter changed, so it still carries ".gif".
    EXPECT_EQ(fake.saveDialog.requests.back().suggestedName, "ChDiag0002.gif");
    ASSERT_TRUE(fs::is_regular_file(out.Path() + "ChDiag0002.png"));
    EXPECT_EQ(test::ReadFile(out.Path() + "ChDiag0002.png").substr(1, 3), "PNG");
    const QImage png(QString::fromStdString(out.Path() + "ChDiag0002.png"), "PNG");
    const QImage gif(QString::fromStdString(out.Path() + "ChDiag0001.gif"), "GIF");
    // Lossless: the board exactly; and the GIF of the same board decodes to the same
    // pixels (the shipped pictures have few colours).
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              ctx.board.BrdBmp.convertToFormat(QImage::Format_RGB32));
    // Asserted so the GIF-to-PNG comparison below is meaningful: an exact reduction keeps every
    // colour.
    ASSERT_TRUE(ReduceColours(ctx.board.BrdBmp).exact);
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), gif.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ctx.LstFGName, "ChDiag0002");

    fake.saveDialog.answer.reset();
    Save();
    // The dialog now proposes the PNG extension and suffix, following the filter used last.
    EXPECT_EQ(fake.saveDialog.requests.back().suggestedName, "ChDiag0003.png");
    EXPECT_EQ(fake.saveDialog.requests.back().defaultSuffix, "png");
    // Back to a GIF filter: a name without an extension gives a GIF file.
    fake.saveDialog.chosenFilter = 1;
    fake.saveDialog.answer = out.Path() + "board";
    Save();
    EXPECT_EQ(test::ReadFile(out.Path() + "board.gif").substr(0, 4), "GIF8");
    EXPECT_FALSE(fs::exists(out.Path() + "board.png"));
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Filters 3 and 4 are the large GIF and PNG, written from the board drawn at twice the size.
TEST_F(SaveTest, LargeFiltersWriteTheTwinBoard) {
    ASSERT_TRUE(ctx.imgSpec.TwinNamed()) << "the shipped 32-pixel set names its twin";
    // A screen of normal pixels and no large picture yet: the twin is not read.
    EXPECT_FALSE(ctx.imgSpec.HasTwin());
    EXPECT_FALSE(Form().WindowCanvas().HasTwin());
    Form().PasteFENText(SicilianFen);
    const struct {
        int filter;
        const char* name;
        const char* format;
    } cases[] = {{3, "big.gif", "GIF"}, {4, "big.png", "PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.saveDialog.chosenFilter = c.filter;
        fake.saveDialog.answer = out.Path() + "big";
        Save();
        // The first large save loads the twin, and the large board is exactly twice the normal
        // size.
        ASSERT_TRUE(ctx.imgSpec.HasTwin());
        const QImage large = ctx.board.BrdBmp2x.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(large.size(), ctx.board.BrdBmp.size() * 2);
        const QImage back(QString::fromStdString(out.Path() + c.name), c.format);
        // The twin's pixels: the board drawn from the 64-pixel pictures, not enlarged.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), GifPixels(large));
        // A plain enlargement of the normal board would differ, so the large board is drawn anew.
        EXPECT_NE(back.convertToFormat(QImage::Format_RGB32),
                  ctx.board.BrdBmp.scaled(large.size()).convertToFormat(QImage::Format_RGB32));
    }
    // The twin board follows the position as the normal one does.
    Form().BtnIniArryClick();
    fake.saveDialog.chosenFilter = 4;
    fake.saveDialog.answer = out.Path() + "start";
    Save();
    const QImage start(QString::fromStdString(out.Path() + "start.png"), "PNG");
    EXPECT_EQ(start.convertToFormat(QImage::Format_RGB32),
              ctx.board.BrdBmp2x.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(start.convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(out.Path() + "big.png"), "PNG")
                  .convertToFormat(QImage::Format_RGB32));
    // The clipboard keeps the normal size.
    Controls().miCopyImg->trigger();
    // Copying the picture to the clipboard uses the normal board even after large saves.
    EXPECT_EQ(fake.clipboard.image.size(), ctx.board.BrdBmp.size());
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// A PNG into a folder that does not exist is reported and does not advance the numbering.
TEST_F(SaveTest, FailedPngIsReportedAndLeavesNothingBehind) {
    fake.saveDialog.chosenFilter = 2;
    fake.saveDialog.answer = out.Path() + "no folder/board.png";
    Save();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::ErrorReport);
    EXPECT_NE(fake.messages.boxes[0].text.find("board.png"), std::string::npos);
    EXPECT_EQ(ctx.LstFGName, "ChDiag0000");

    // A file in the way is replaced whole or not at all; no temporary file stays.
    const std::string png = out.Path() + "board.png";
    test::WriteFile(png, "old");
    fake.saveDialog.answer = png;
    Save();
    // The "old" content is gone: the file now decodes as a PNG of the board's size.
    EXPECT_EQ(QImage(QString::fromStdString(png), "PNG").size(), ctx.board.BrdBmp.size());
    // Only board.png remains in the folder, so no temporary file from either attempt was left.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(out.Path())) ++files;
    EXPECT_EQ(files, 1);
}

// --- The picture on the clipboard ---

TEST_F(FilesTest, CopyImagePutsTheGifPixelsOnTheClipboard) {
    // Copying the picture to the clipboard removes the text held there.
    Form().PasteFENText(SicilianFen);
    fake.clipboard.text = "FEN";
    Controls().miCopyImg->trigger();
    EXPECT_FALSE(fake.clipboard.text.has_value()); // the picture replaces the text
    ASSERT_FALSE(fake.clipboard.image.isNull());
    test::TempDir dir;
    // The clipboard picture must match a GIF written from the same board and read back, so it
    // carries the GIF palette's pixels.
    WriteGif(ctx.board.BrdBmp, dir.Path() + "b.gif");
    const QImage gif(QString::fromStdString(dir.Path() + "b.gif"), "GIF");
    EXPECT_EQ(fake.clipboard.image.convertToFormat(QImage::Format_RGB32),
              gif.convertToFormat(QImage::Format_RGB32));
    // The copy item sits just after the save item in the File menu, with the shortcut Ctrl+Alt+C.
    EXPECT_EQ(Controls().miCopyImg->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    const QList<QAction*> file = Controls().mFile->actions();
    EXPECT_EQ(file.indexOf(Controls().miCopyImg), file.indexOf(Controls().miSaveImg) + 1);

    // A clipboard that refuses the picture shows the message box, ending in a full stop.
    fake.clipboard.failSet = true;
    Controls().miCopyImg->trigger();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].text, Sj("クリップボードを開くことができません."));
}

// --- Help and About ---

TEST_F(FilesTest, HelpOpensTheGuideBesideTheProgram) {
    // Without favbrwsr.txt the guide beside the program goes to the system opener, and no program
    // is started.
    Controls().miHelp->trigger();
    EXPECT_EQ(fake.opener.opened, std::vector<std::string>{ctx.ExeDir + "kivo_guide.html"});
    EXPECT_TRUE(fake.launcher.starts.empty());

    // The line names a quoted program path containing a space, followed by an argument.
    test::WriteFile(PrefsDir() + "favbrwsr.txt", "'/opt/web browser' --private\r\n");
    Controls().miHelp->trigger();
    ASSERT_EQ(fake.launcher.starts.size(), 1u);
    // The quotes are removed from the program; its arguments come first and the guide path last,
    // and the opener is not used again.
    EXPECT_EQ(fake.launcher.starts[0].program, "/opt/web browser");
    EXPECT_EQ(fake.launcher.starts[0].args,
              (std::vector<std::string>{"--private", ctx.ExeDir + "kivo_guide.html"}));
    EXPECT_EQ(fake.opener.opened.size(), 1u);
}

// Five lines counting the empty one, joined with CRLF, in an Info box.
TEST_F(FilesTest, AboutShowsFiveLines) {
    Controls().miAbout->trigger();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Info);
    EXPECT_EQ(fake.messages.boxes[0].text,
              "kivo 1.0.0\r\na chess diagram editor\r\n\r\nfor QVLR\r\namici sumus");
}

// --- Ended from outside ---

bool WaitUntil(const std::function<bool()>& done) {
    // Polls up to 200 times with 10 ms waits, about two seconds, while events are processed; the
    // final check gives the result.
    for (int i = 0; i < 200 && !done(); ++i) QTest::qWait(10);
    return done();
}

// For each signal, the guard turns it into a normal close of the window, which stores the
// position.
TEST_F(FilesTest, TerminationSignalClosesTheWindowByItsNormalPath) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Removing the file first ensures that a stored position found later was written by this
        // pass.
        fs::remove(LastEditing());
        Form().PasteFENText(SicilianFen);
        Form().show();
        SessionGuard guard(Form());
        // raise returns 0 once the installed handler has run.
        ASSERT_EQ(std::raise(sig), 0); // would end the test program without the guard
        EXPECT_TRUE(WaitUntil([this] { return !Form().isVisible(); }));
        EXPECT_NE(test::ReadFile(LastEditing()).find(SicilianFen), std::string::npos);
    }
    EXPECT_TRUE(fake.messages.boxes.empty());
}

TEST_F(FilesTest, TerminationWhileStoringFailsLeavesTheWindowOpen) {
    Form().show();
    SessionGuard guard(Form());
    // A preferences folder that does not exist makes the store fail while the signal closes the
    // window.
    ctx.PrefsDir = docs.Path() + "gone/";
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The Proceed box is the sign that the close was tried; with the default answer the window
    // stays open.
    EXPECT_TRUE(WaitUntil([this] { return !fake.messages.boxes.empty(); }));
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::Proceed);
}

// A drag begun on the white king at e1, with or without Alt, or on the queen in the pieces box, is
// still in the air when the signal comes.
TEST_F(FilesTest, TerminationDuringADragStoresTheWholePosition) {
    const Geometry& g = ctx.imgSpec.geo;
    // Adding half a square to each corner point puts the mouse at the centre of that square or
    // cell.
    const int half = g.SqrSize / 2;
    const Point e1 = SqrLoc(g, SqE1);
    const Point queen = PcsBoxCellLoc(g, WtQueen);
    const Point d4 = SqrLoc(g, SqrName2Index("d4"));
    const struct {
        int sig;
        Point from;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {SIGTERM, e1, {}},
        {SIGINT, e1, Qt::AltModifier},
        {SIGTERM, queen, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        // Each case has a new window, so no drag state from the previous case remains.
        CreateForm();
        Form().PasteFENText(SicilianFen);
        Form().show();
        SessionGuard guard(Form());
        Form().FormMouseDown(Qt::LeftButton, c.mods, c.from.x + half, c.from.y + half);
        Form().FormMouseMove(c.mods, d4.x + half, d4.y + half);
        ASSERT_EQ(std::raise(c.sig), 0);
        EXPECT_TRUE(WaitUntil([this] { return !Form().isVisible(); }));
        const std::string stored = test::ReadFile(LastEditing());
        // The stored line is the position from before the drag, with the piece back where it was
        // picked up.
        EXPECT_NE(stored.find(SicilianFen), std::string::npos) << stored;
    }
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// Each handler is read with a null new action, which only queries it.
TEST_F(FilesTest, GuardPutsTheOldSignalHandlersBack) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        struct sigaction before {
        }, after{};
        sigaction(sig, nullptr, &before);
        {
            SessionGuard guard(Form());
            struct sigaction during {};
            sigaction(sig, nullptr, &during);
            // While the guard exists, the handler differs from the one in force before it.
            EXPECT_NE(during.sa_handler, before.sa_handler);
        }
        sigaction(sig, nullptr, &after);
        // When the guard is destroyed, the earlier handler is back.
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

// StoreForSessionEnd stores the position and returns whether that worked; its flag says whether a
// message box may be shown.
TEST_F(FilesTest, SessionEndStoresThePosition) {
    SessionGuard guard(Form());
    Form().PasteFENText(SicilianFen);
    EXPECT_TRUE(guard.StoreForSessionEnd(false));
    EXPECT_NE(test::ReadFile(LastEditing()).find(SicilianFen), std::string::npos);

    ctx.PrefsDir = docs.Path() + "gone/";
    // Without leave to interact, a failure returns false and shows nothing.
    EXPECT_FALSE(guard.StoreForSessionEnd(false)); // no interaction allowed: silent
    EXPECT_TRUE(fake.messages.boxes.empty());
    // With leave, the same failure shows an ErrorReport naming the file and the reason.
    EXPECT_FALSE(guard.StoreForSessionEnd(true));
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, Kind::ErrorReport);
    EXPECT_EQ(fake.messages.boxes[0].text, Sj("局面を保存できませんでした。\r\nファイル: ") +
                                               docs.Path() + "gone/LastEditing.dta" +
                                               Sj("\r\n理由: ") + SysErrorText(ENOENT) +
                                               "."); // with the report's full stop
}

} // namespace
} // namespace kivo
