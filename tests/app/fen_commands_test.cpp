// The FEN and text-diagram commands of the main window, through the fake
// clipboard and message boxes: copy FEN, paste FEN, copy the text diagram with
// the FEN (appending with Shift), the counts line and its menu item.
#include "bytetext/cp932.h"
#include "fen/fenreader.h"
#include "platform/qtplatform.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"

#include <QMenu>
#include <QTest>

namespace kivo {
namespace {

using Box = FakeMessageBoxes::Kind;

const std::string kIniFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class FenCommands : public test::AppFixture {
protected:
    FakeClipboard& clip() { return fake.clipboard; }
    std::vector<FakeMessageBoxes::Box>& boxes() { return fake.messages.boxes; }

    // A small template whose copies are easy to write down.
    void UseSmallTemplate() {
        TextDiag& td = ctx.textDiag;
        td.TxtDiaTmpl = {"+--------+"};
        for (int i = 0; i < 8; ++i) td.TxtDiaTmpl.push_back("|........|");
        td.TxtDiaTmpl.push_back("+--------+");
        td.RankLine = {2, 3, 4, 5, 6, 7, 8, 9};
        td.FileCol = {2, 3, 4, 5, 6, 7, 8, 9};
        td.Men = {"k", "q", "r", "b", "n", "p", " ", "P", "N", "B", "R", "Q", "K"};
        td.BefFEN = "FEN: ";
        td.AftFEN = " ;";
        td.BefWhiteNum = "White ";
        td.BetWtBkNum = ",";
        td.BefBlackNum = " Black ";
    }

    // Puts a state into the record and shows it, as the drag editor does.
    void ShowState(const char* state) { test::Load(Form(), Form().LnrBrd(), test::State(state)); }

    void ClickCopyBoth(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        ReleaseButton* b = Controls().BitBtnCopyBoth;
        QTest::mouseClick(b, button, modifiers, b->rect().center());
    }
};

// The small template's text for the initial position.
const std::string kIniDiagram = "+--------+\r\n"
                                "|rnbqkbnr|\r\n"
                                "|pppppppp|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|PPPPPPPP|\r\n"
                                "|RNBQKBNR|\r\n"
                                "+--------+\r\n"
                                "FEN: " +
                                kIniFen + " ;\r\n";

TEST_F(FenCommands, CopyFenReplacesTheClipboard) {
    clip().text.reset();
    clip().holdsPicture = true;
    QTest::mouseClick(Controls().BBtnCopyFEN, Qt::LeftButton);
    const std::string expected = kIniFen; // the shipped template adds nothing around it
    EXPECT_EQ(clip().text, expected);
    EXPECT_FALSE(clip().holdsPicture);
    EXPECT_EQ(Form().FenBuff(), expected);

    clip().text = "something else";
    Controls().miCopyFEN->trigger();
    EXPECT_EQ(clip().text, expected); // the same text again, no line end
    EXPECT_EQ(clip().setCount, 2);
}

TEST_F(FenCommands, PasteSetsBoardAndPanelWithoutMarks) {
    ShowState("W1* B0 K0* Q1 k1 q1 ep:e6* 4 9"); // marks from a drag
    clip().text = Sj("第２局の局面：[FEN \"") +
                  "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 5 17\"]" + Sj("　です");
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    test::ExpectPanel(Form(), "W0 B1 K1 Q1 k1 q1 ep:e3 5 17");
    const FenReadResult expected = ReadFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    EXPECT_EQ(Form().LnrBrd(), expected.brd);
    EXPECT_TRUE(boxes().empty());

    // The menu item does the same; the counts follow the board.
    clip().text = "4k3/8/8/8/8/8/PPPP4/4K3 W - - 0 1";
    Controls().miPasteFEN->trigger();
    test::ExpectPanel(Form(), "W0 B0 K0 Q0 k0 q0 ep:- 0 1");
    EXPECT_EQ(Controls().SttTxtNumWt->text(), "5");
    EXPECT_EQ(Controls().SttTxtNumBk->text(), "1");
    EXPECT_EQ(clip().text, "4k3/8/8/8/8/8/PPPP4/4K3 W - - 0 1"); // read, not changed
}

TEST_F(FenCommands, PasteThatChangesNothing) {
    Form().PasteFENText("4k3/8/8/8/8/8/8/4K2R w K - 3 40");
    ShowState("W1 B0 K1* Q0 k0 q0 ep:- 3 40");
    const LnrBrdT board = Form().LnrBrd();
    const FenPnlState pnl = Form().PnlState();
    auto unchanged = [&] {
        EXPECT_EQ(Form().LnrBrd(), board);
        EXPECT_EQ(Form().PnlState(), pnl);
        test::ExpectPanel(Form(), "W1 B0 K1* Q0 k0 q0 ep:- 3 40");
        EXPECT_EQ(Controls().SttTxtNumWt->text(), "2");
    };

    // No text on the clipboard; a text without "/": nothing, silently.
    clip().text.reset();
    clip().holdsPicture = true;
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    clip().text = Sj("ＦＥＮ：ｒｎｂｑ／ｐｐｐ") + " rnbq w";
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    EXPECT_TRUE(boxes().empty());
    unchanged();

    // Not 64 squares: the error box, and nothing else.
    clip().text = "26/05 rnbqkbnr/pppppppp w"; // no placement of eight ranks anywhere
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Box::Error);
    EXPECT_EQ(boxes()[0].caption, Sj("エラー"));
    EXPECT_EQ(boxes()[0].text, Not64SqrsMessage());
    unchanged();

    // The clipboard cannot be read: the standard error report.
    clip().text = kIniFen;
    clip().failGet = true;
    Controls().miPasteFEN->trigger();
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].kind, Box::ErrorReport);
    EXPECT_EQ(boxes()[1].text, ErrorReportText(Sj("クリップボードを開くことができません")));
    unchanged();
}

TEST_F(FenCommands, MenuCopyNeverAppends) {
    UseSmallTemplate();
    clip().text = "earlier text";
    Controls().miCopyTxtDiaFEN->trigger();
    EXPECT_EQ(clip().text, kIniDiagram);
    EXPECT_EQ(Form().FenBuff(), "FEN: " + kIniFen + " ;");
}

TEST_F(FenCommands, CopyBothAppendsWithShift) {
    UseSmallTemplate();
    ShowAndActivate();

    // Shift held: the earlier text, without a line end, runs on into the diagram.
    clip().text = "earlier text";
    ClickCopyBoth(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(clip().text, "earlier text" + kIniDiagram);
    // Twice: two complete diagrams, the second on a new line.
    ClickCopyBoth(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(clip().text, "earlier text" + kIniDiagram + kIniDiagram);

    // Without Shift, whatever the button and the other keys: the diagram alone.
    ClickCopyBoth(Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(clip().text, kIniDiagram);

    // A picture and no text: with Shift, the new text alone, and the picture is gone.
    clip().text.reset();
    clip().holdsPicture = true;
    ClickCopyBoth(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(clip().text, kIniDiagram);
    EXPECT_FALSE(clip().holdsPicture);

    // What was copied pastes back.
    Form().BtnClrClick();
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    EXPECT_EQ(Form().LnrBrd(), IniLnrBrd);
    test::ExpectPanel(Form(), "W1 B0 K1 Q1 k1 q1 ep:- 0 1");
}

TEST_F(FenCommands, CountsLineAndItsMenuItem) {
    UseSmallTemplate();
    Form().PasteFENText("4k3/8/8/8/8/8/PPPP4/4K3 b - - 0 30");
    const std::string diagram = "+--------+\r\n"
                                "|....k...|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|........|\r\n"
                                "|PPPP....|\r\n"
                                "|....K...|\r\n"
                                "+--------+\r\n";
    const std::string fenLine = "FEN: 4k3/8/8/8/8/8/PPPP4/4K3 b - - 0 30 ;\r\n";

    EXPECT_FALSE(Form().WithNum());
    Controls().miWithNum->trigger();
    EXPECT_TRUE(Form().WithNum());
    Controls().miCopyTxtDiaFEN->trigger();
    EXPECT_EQ(clip().text, diagram + "White 5, Black 1\r\n" + fenLine);

    Controls().miWithNum->trigger(); // twice: back to off
    EXPECT_FALSE(Form().WithNum());
    Controls().miCopyTxtDiaFEN->trigger();
    EXPECT_EQ(clip().text, diagram + fenLine);

    // Opening the menu shows the flag as the item's check mark.
    for (bool withNum : {false, true}) {
        if (Form().WithNum() != withNum) Form().miWithNumClick();
        Controls().miWithNum->setChecked(!withNum);
        emit Controls().mMisc->aboutToShow();
        EXPECT_EQ(Controls().miWithNum->isChecked(), withNum);
    }
}

TEST_F(FenCommands, RankLineOutsideTheTemplateLeavesClipboardAndFenBuff) {
    UseSmallTemplate();
    Controls().miCopyFEN->trigger();
    const std::string before = *clip().text;
    const int sets = clip().setCount;

    Form().PasteFENText("4k3/8/8/8/8/8/8/4K3 b - - 0 30");
    ctx.textDiag.RankLine[2] = 11; // rank 6 below the last of the 10 template lines
    Controls().miCopyTxtDiaFEN->trigger();
    ClickCopyBoth(Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(boxes().size(), 2u);
    for (const auto& box : boxes()) {
        EXPECT_EQ(box.kind, Box::ErrorReport);
        EXPECT_EQ(box.text, ErrorReportText(Sj("リストのインデックスが範囲を超えています (10)")));
    }
    EXPECT_EQ(clip().text, before);
    EXPECT_EQ(clip().setCount, sets);
    EXPECT_EQ(Form().FenBuff(), before);
}

TEST_F(FenCommands, ClipboardThatCannotBeSet) {
    UseSmallTemplate();
    clip().text = "old";
    clip().failSet = true;
    Form().PasteFENText("4k3/8/8/8/8/8/8/4K3 b - - 0 30");
    Controls().miCopyTxtDiaFEN->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, ErrorReportText(Sj("クリップボードを開くことができません")));
    EXPECT_EQ(clip().text, "old");
    EXPECT_EQ(Form().FenBuff(), "FEN: 4k3/8/8/8/8/8/8/4K3 b - - 0 30 ;"); // already built
}

// The shipped template: the copy shows the Japanese diagram and the counts line.
TEST_F(FenCommands, ShippedTemplateCopy) {
    Form().miWithNumClick();
    Controls().miCopyTxtDiaFEN->trigger();
    ASSERT_TRUE(clip().text.has_value());
    const std::string text = Cp932ToUtf8(*clip().text);
    EXPECT_NE(text.find("８│ｒｎｂｑｋｂｎｒ│\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("コマ数　白 16　黒 16\r\n" + kIniFen + "\r\n"), std::string::npos) << text;
}

} // namespace
} // namespace kivo
