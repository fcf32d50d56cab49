// The status line: the live FEN, the warnings with their sentences, the View menu
// item that hides it (remembered in Options.dta), the flash after a copy of a
// position with warnings, and the paste that finds a FEN anywhere or reads a
// text diagram.
#include "app/boardfocus.h"
#include "app/statusline.h"
#include "boardview/geometry.h"
#include "bytetext/cp932.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"
#include "tests/app/appfixture.h"
#include "tests/app/paneltest.h"
#include "tests/support/testsupport.h"
#include "textdiag/txtdiacopy.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace kivo {
namespace {

const std::string kIniFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class StatusLineTest : public test::AppFixture {
protected:
    StatusLine& Line() { return *Form().Status(); }
    QLineEdit* FenField() { return Line().findChild<QLineEdit*>(QStringLiteral("EdStatusFEN")); }
    std::string ShownFen() { return FromQString(FenField()->text()); }

    // The short texts of the warnings the line shows, joined by " | ", and each
    // tag's tooltip in `sentences`.
    std::string ShownWarnings(std::vector<std::string>* sentences = nullptr) {
        std::string out;
        for (QWidget* tag : Line().findChildren<QWidget*>(QStringLiteral("StatusWarning"))) {
            auto* text = tag->findChild<QLabel*>(QStringLiteral("StatusWarningText"));
            EXPECT_NE(text, nullptr);
            // The warning sign stands before the text.
            bool sign = false;
            for (QLabel* l : tag->findChildren<QLabel*>()) sign |= !l->pixmap().isNull();
            EXPECT_TRUE(sign);
            out += (out.empty() ? "" : " | ") + Cp932ToUtf8(FromQString(text->text()));
            if (sentences) sentences->push_back(Cp932ToUtf8(FromQString(tag->toolTip())));
        }
        return out;
    }

    void Drop(PieceCode boxPc, const char* square) {
        const Geometry& g = ctx.imgSpec.geo;
        const Point from = PcsBoxCellLoc(g, boxPc);
        const Point to = SqrLoc(g, SqrName2Index(square));
        Form().FormMouseDown(Qt::LeftButton, {}, from.x + 5, from.y + 5);
        Form().FormMouseMove({}, to.x + 5, to.y + 5);
        Form().FormMouseUp(Qt::LeftButton, {}, to.x + 5, to.y + 5);
    }
};

TEST_F(StatusLineTest, ShowsTheFenAfterEveryChange) {
    EXPECT_EQ(ShownFen(), kIniFen); // without the template's wrapping texts
    EXPECT_EQ(ShownWarnings(), "");
    EXPECT_TRUE(FenField()->isReadOnly());

    Form().BtnClrClick();
    EXPECT_EQ(ShownFen(), "8/8/8/8/8/8/8/8 w - - 0 1");

    Drop(WtKing, "e1"); // a drop: Black to move, by last touch
    EXPECT_EQ(ShownFen(), "8/8/8/8/8/8/8/4K3 b - - 0 1");

    QTest::mouseClick(Controls().RBtnWtToMove, Qt::LeftButton); // the user's click
    EXPECT_EQ(ShownFen(), "8/8/8/8/8/8/8/4K3 w - - 0 1");
    Controls().EdHalfMove->setText(QStringLiteral("12")); // typing
    EXPECT_EQ(ShownFen(), "8/8/8/8/8/8/8/4K3 w - - 12 1");

    fake.clipboard.text = "4k3/8/8/8/8/8/8/R3K3 w Q - 3 40";
    Controls().miPasteFEN->trigger();
    EXPECT_EQ(ShownFen(), "4k3/8/8/8/8/8/8/R3K3 w Q - 3 40");
    Form().BtnIniArryClick();
    EXPECT_EQ(ShownFen(), kIniFen);
    // The status line never touches the buffer the copy commands build.
    EXPECT_EQ(Form().FenBuff(), "");
}

TEST_F(StatusLineTest, WarningsWithSentences) {
    Form().BtnClrClick();
    std::vector<std::string> sentences;
    EXPECT_EQ(ShownWarnings(&sentences), "白キングなし | 黒キングなし | 手番なし");
    ASSERT_EQ(sentences.size(), 3u);
    EXPECT_EQ(sentences[0], "白のキングが盤上にありません。");
    EXPECT_EQ(sentences[2], "手番（白・黒）が選ばれていません。FEN には白番 (w) と書かれます。");

    Form().PasteFENText("Pk6/8/8/8/8/8/8/KR5K w KQkq e3 200 0");
    sentences.clear();
    EXPECT_EQ(ShownWarnings(&sentences),
              "白キングが2個 | 1・8段目にポーン | 手番でない黒に王手 | 半手計数が150超");
    EXPECT_EQ(sentences[1],
              "ポーンが 1 段目か 8 段目にあります（a8）。ポーンはそこには立てません。");
    // The paste kept no castling rights and no en-passant square that the board
    // does not allow; set by hand, they are warned about.
    QTest::mouseClick(Controls().ChBoxCstlBkK, Qt::LeftButton);
    Controls().EdEnPssnTgt->setText(QStringLiteral("e3"));
    sentences.clear();
    ShownWarnings(&sentences);
    EXPECT_EQ(sentences[3], "アンパサン対象マス e3 は手番に合いません。白番なら 6 段目、黒番なら 3 "
                            "段目のマスです。");
    EXPECT_EQ(sentences[4],
              "黒の 0-0 が可能になっていますが、キングが e8 に、ルークが h8 にそろっていません。");

    // A legal position again: the warnings go.
    Form().BtnIniArryClick();
    EXPECT_EQ(ShownWarnings(), "");
}

TEST_F(StatusLineTest, FenFieldCopiesItsSelectionOnly) {
    ShowAndActivate();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    FenField()->setFocus();
    FenField()->selectAll();
    QTest::keyClick(FenField(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(kIniFen));
    EXPECT_FALSE(fake.clipboard.text.has_value()); // the menu command did not run

    // Without a selection, Ctrl+C is the menu's: the text diagram is copied.
    FenField()->deselect();
    QTest::keyClick(FenField(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(fake.clipboard.text.has_value());
    EXPECT_NE(fake.clipboard.text->find(kIniFen), std::string::npos);
}

TEST_F(StatusLineTest, ViewMenuHidesItAndTheChoiceIsRemembered) {
    ctx.options.Load(PrefsDir() + "Options.dta"); // as at start-up
    QMenuBar* bar = Form().menuBar();
    ASSERT_GE(bar->actions().size(), 4);
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->menu()->objectName();
    EXPECT_EQ(titles.indexOf("mView"), titles.indexOf("mEdit") + 1);
    EXPECT_EQ(titles.indexOf("mMisc"), titles.indexOf("mView") + 1);
    EXPECT_EQ(Controls().mView->title(), QStringLiteral(u"表示 (&V)"));
    EXPECT_EQ(Controls().miStatusBar->text(), QStringLiteral(u"ステータスバー (&B)"));
    EXPECT_TRUE(Controls().miStatusBar->isCheckable());
    EXPECT_TRUE(Controls().miStatusBar->isChecked());

    // Shown at first: the window is taller than client area and menu bar by the line.
    ShowAndActivate();
    const QSize client = Form().Client()->size();
    const int shownHeight = Form().height();
    EXPECT_TRUE(Line().isVisible());
    // With the move bar above the line, which shows and hides with it.
    const QToolBar* moveBar = Form().findChild<QToolBar*>(QStringLiteral("MoveBar"));
    ASSERT_NE(moveBar, nullptr);
    EXPECT_TRUE(moveBar->isVisible());
    EXPECT_EQ(shownHeight,
              client.height() + Form().menuBar()->height() + moveBar->height() + Line().height());

    Controls().miStatusBar->trigger();
    EXPECT_FALSE(Controls().miStatusBar->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().height() < shownHeight; }));
    EXPECT_FALSE(Line().isVisible());
    EXPECT_FALSE(moveBar->isVisible());
    EXPECT_EQ(Form().Client()->size(), client); // the board area keeps its size
    EXPECT_EQ(Form().height(), client.height() + Form().menuBar()->height());
    std::string stored = test::ReadFile(PrefsDir() + "Options.dta");
    EXPECT_NE(stored.find("StatusBar=0"), std::string::npos) << stored;

    // The next window starts without it.
    form.reset();
    CreateForm();
    EXPECT_FALSE(Controls().miStatusBar->isChecked());
    EXPECT_FALSE(Form().Status()->isVisibleTo(&Form()));
    EXPECT_FALSE(Form().findChild<QToolBar*>(QStringLiteral("MoveBar"))->isVisibleTo(&Form()));

    // And shows it again from the menu.
    Controls().miStatusBar->trigger();
    EXPECT_TRUE(Form().Status()->isVisibleTo(&Form()));
    stored = test::ReadFile(PrefsDir() + "Options.dta");
    EXPECT_NE(stored.find("StatusBar=1"), std::string::npos) << stored;
}

// Options.dta cannot be written (a folder stands there; a read-only or full home
// folder fails the same way): the toggles still work, and one report names the
// choice, the file and its folder; the toggles after it say nothing more.
TEST_F(StatusLineTest, ChoicesThatCannotBeRememberedAreToldOnce) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    std::filesystem::create_directory(PrefsDir() + "Options.dta");
    Controls().miStatusBar->trigger();
    EXPECT_FALSE(Form().Status()->isVisibleTo(&Form()));
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, FakeMessageBoxes::Kind::ErrorReport);
    std::string prefs = PrefsDir();
    prefs.pop_back();
    const std::string& text = fake.messages.boxes[0].text;
    for (const std::string& part : {Sj("ステータスバーの表示"), Sj("ファイル: Options.dta"),
                                    Sj("フォルダー: ") + PathForMessage(prefs)})
        EXPECT_NE(text.find(part), std::string::npos) << Cp932ToUtf8(text);
    for (int i = 0; i < 3; ++i) {
        Controls().miStatusBar->trigger();
        Form().RunCommand([this] { Form().miFlipBoardClick(); });
    }
    EXPECT_TRUE(Form().Status()->isVisibleTo(&Form()));
    EXPECT_EQ(fake.messages.boxes.size(), 1u);
}

TEST_F(StatusLineTest, CopiesOfAPositionWithWarningsFlash) {
    ShowAndActivate();
    // No warnings: copies do not flash.
    Controls().miCopyFEN->trigger();
    EXPECT_EQ(Line().FlashesStarted(), 0);

    Form().PasteFENText("8/8/8/8/8/8/8/4K3 b - - 0 1"); // no black king
    const std::string fen =
        ctx.textDiag.BefFEN + "8/8/8/8/8/8/8/4K3 b - - 0 1" + ctx.textDiag.AftFEN;
    Controls().miCopyFEN->trigger();
    EXPECT_EQ(fake.clipboard.text, fen); // copied as ever
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(Line().FlashesStarted(), 1);
    EXPECT_TRUE(Line().IsFlashing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Line().IsFlashing(); }, 5000));

    Controls().miCopyTxtDiaFEN->trigger();
    EXPECT_EQ(Line().FlashesStarted(), 2);
    fake.saveDialog.answer = docs.Path() + "pos.gif";
    Controls().miSaveImg->trigger();
    EXPECT_TRUE(FileExists(docs.Path() + "pos.gif"));
    EXPECT_EQ(Line().FlashesStarted(), 3);

    // A copy that fails does not flash.
    fake.clipboard.failSet = true;
    Controls().miCopyFEN->trigger();
    EXPECT_EQ(Line().FlashesStarted(), 3);
    fake.clipboard.failSet = false;

    // Hidden, the line does not flash.
    Controls().miStatusBar->trigger();
    Controls().miCopyFEN->trigger();
    EXPECT_EQ(Line().FlashesStarted(), 3);
}

TEST_F(StatusLineTest, PasteFindsTheFenAfterADateAndReadsDiagrams) {
    fake.clipboard.text = Sj("2026/05/01 の局面です：") +
                          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    Controls().miPasteFEN->trigger();
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(ShownFen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");

    // A quoted diagram of the loaded template, without any FEN.
    LnrBrdT brd = IniLnrBrd;
    ClearBoard(brd);
    brd[SqrName2Index("e1")] = WtKing;
    brd[SqrName2Index("h1")] = WtRook;
    brd[SqrName2Index("g8")] = BkKing;
    std::string text = Sj("お返事です。\n");
    for (const std::string& line : MakeTxtDia(ctx.textDiag, brd)) text += "> " + line + "\n";
    fake.clipboard.text = text;
    QTest::mouseClick(Controls().BtnFENPaste, Qt::LeftButton);
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(Form().LnrBrd(), brd);
    test::ExpectPanel(Form(), "W1 B0 K1 Q0 k0 q0 ep:- 0 1");
    EXPECT_EQ(Controls().SttTxtNumWt->text(), "2");

    // Neither a FEN nor a diagram: the 64-squares message as ever.
    fake.clipboard.text = "1/2-1/2";
    Controls().miPasteFEN->trigger();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(Form().LnrBrd(), brd);
}

// A pasted diagram that cannot be read says which line failed in the status line
// and changes nothing; the next change of the position takes the note away.
TEST_F(StatusLineTest, UnreadDiagramIsNamedInTheStatusLine) {
    auto note = [this] {
        auto* label = Line().findChild<QLabel*>(QStringLiteral("StatusNote"));
        EXPECT_NE(label, nullptr);
        return label != nullptr && !label->isHidden() ? Cp932ToUtf8(FromQString(label->text()))
                                                      : std::string();
    };
    LnrBrdT brd = IniLnrBrd;
    ClearBoard(brd);
    brd[SqrName2Index("e1")] = WtKing;
    brd[SqrName2Index("g8")] = BkKing;
    std::vector<std::string> lines = MakeTxtDia(ctx.textDiag, brd);
    lines[4].replace(lines[4].find(Sj("：")), 2, Sj("ｘ")); // rank 5, file a
    std::string text = Sj("お返事です。\r\n");
    for (const std::string& line : lines) text += line + "\r\n";
    const std::string before = ShownFen();
    fake.clipboard.text = text;
    Controls().miPasteFEN->trigger();
    EXPECT_TRUE(fake.messages.boxes.empty());
    EXPECT_EQ(ShownFen(), before);
    EXPECT_EQ(
        note(),
        "テキスト図面を読めません: 6 行目の a5 のマスに、駒の文字も空きマスの文字もありません");
    EXPECT_FALSE(Form().History().CanUndo());

    // The diagram mended, indented by a tab: read, and the note is gone.
    text.clear();
    for (const std::string& line : MakeTxtDia(ctx.textDiag, brd)) text += "\t" + line + "\r\n";
    fake.clipboard.text = text;
    Controls().miPasteFEN->trigger();
    EXPECT_EQ(Form().LnrBrd(), brd);
    EXPECT_EQ(note(), "");

    // A text with no diagram at all says nothing.
    fake.clipboard.text = Sj("よろしくお願いします。");
    Controls().miPasteFEN->trigger();
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// A counter field left empty is named so in the short text, as its sentence does.
TEST_F(StatusLineTest, ShortTextOfACounterMatchesItsSentence) {
    const struct {
        const char *halfMove, *moveNumber, *shortText, *sentence;
    } cases[] = {
        {"", "1", "半手計数が空", "半手計数が空です。FEN に数が入りません。"},
        {"151", "1", "半手計数が150超",
         "半手計数が 150 を超えています。75 手ルールにより、すでに引き分けの局面です。"},
        {"0", "", "次手番号が空", "次手番号が空です。FEN に数が入りません。"},
        {"0", "0", "次手番号が1未満", "次手番号が 1 未満です。手数は 1 から数えます。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortText);
        Controls().EdHalfMove->setText(QString::fromUtf8(c.halfMove));
        Controls().Ed1stMoveNum->setText(QString::fromUtf8(c.moveNumber));
        std::vector<std::string> sentences;
        EXPECT_EQ(ShownWarnings(&sentences), c.shortText);
        EXPECT_EQ(sentences, std::vector<std::string>{c.sentence});
    }
}

// However many warnings there are, the FEN is shown whole; where the line has no
// room for the warnings' texts, they give way to one sign and their count, with
// every sentence in its tooltip.
TEST_F(StatusLineTest, FenStaysWholeAndWarningsShrinkToASignAndACount) {
    ShowAndActivate();
    auto* box = Line().findChild<StatusWarningsBox*>(QStringLiteral("StatusWarnings"));
    ASSERT_NE(box, nullptr);
    auto fenWhole = [&] {
        QApplication::processEvents();
        return FenField()->fontMetrics().horizontalAdvance(FenField()->text()) <=
               FenField()->contentsRect().width() - 4;
    };

    // One short warning beside the FEN: there is room for its text.
    Form().PasteFENText("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR - KQkq - 0 1");
    EXPECT_EQ(ShownWarnings(), "手番なし");
    EXPECT_TRUE(fenWhole());
    EXPECT_TRUE(box->ShowsTags());

    // Five warnings and a long FEN: the sign and the count.
    Form().PasteFENText("Pk6/8/8/8/8/8/8/KR5K w KQkq e3 200 0");
    QTest::mouseClick(Controls().ChBoxCstlBkK, Qt::LeftButton);
    std::vector<std::string> sentences;
    ShownWarnings(&sentences);
    ASSERT_EQ(sentences.size(), 5u);
    EXPECT_TRUE(fenWhole());
    EXPECT_EQ(ShownFen(), "Pk6/8/8/8/8/8/8/KR5K w k - 200 1");
    EXPECT_FALSE(box->ShowsTags());
    auto* count = box->findChild<QLabel*>(QStringLiteral("StatusWarningCountText"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), QStringLiteral("5"));
    std::string all;
    for (const std::string& sentence : sentences) all += (all.empty() ? "" : "\n") + sentence;
    EXPECT_EQ(Cp932ToUtf8(FromQString(count->toolTip())), all);
    // Nothing of the line lies past the window's edge.
    EXPECT_LE(Line().mapTo(&Form(), QPoint(Line().width(), 0)).x(), Form().width());
    EXPECT_LE(box->mapTo(&Line(), QPoint(box->width(), 0)).x(), Line().width());

    // A wider window has room for the texts again.
    Form().resize(Form().width() + 700, Form().height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->ShowsTags(); }));
    EXPECT_FALSE(count->isVisible());
    EXPECT_TRUE(fenWhole());
}

// --- The FEN typed into the status line ---

class FenFieldTest : public StatusLineTest {
protected:
    StatusFenInput* Input() { return Line().FenInput(); }
    // 編集 → FENを入力…, the text typed over the FEN, Enter. The field takes no
    // input method: a text that is not ASCII is pasted into it (Ctrl+V).
    void TypeAndEnter(const QString& text) {
        Form().findChild<QAction*>(QStringLiteral("miEnterFEN"))->trigger();
        EXPECT_TRUE(Input()->hasFocus());
        EXPECT_EQ(Input()->selectedText(), Input()->Live()); // typing replaces it
        bool ascii = true;
        for (QChar c : text) ascii &= c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(Input(), text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
        }
        if (text.isEmpty()) QTest::keyClick(Input(), Qt::Key_Delete);
        QTest::keyClick(Input(), Qt::Key_Return);
    }
    // A position to start from that every row of the table changes.
    void StartPosition() {
        Form().PasteFENText("4k3/8/8/8/8/8/8/4K3 b - - 5 30");
        fake.messages.boxes.clear();
    }
};

// Enter reads the field as the paste reads the same text from the clipboard: the
// same position, the same message, and the field shows the new position's FEN, or
// keeps the text (to be mended) when the position did not change.
TEST_F(FenFieldTest, EnterReadsTheTextAsThePasteOfItDoes) {
    ShowAndActivate();
    const struct {
        const char* what;
        const char* text; // UTF-8
        bool changes;
    } cases[] = {
        {"a FEN", "r3k2r/8/8/8/8/8/8/R3K2R b KQk - 3 20", true},
        // The en-passant square without its pawn and a move number 0 are read as
        // the paste reads them.
        {"a FEN with errors", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e6 007 0",
         true},
        {"a FEN in a sentence", "最終局面は 8/8/8/3k4/8/3K4/8/8 b - - 12 40 です。", true},
        {"a piece list", "白: Kg1 Ra8 黒: Ke8 白番", true},
        {"not 64 squares", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1", false},
        {"a date", "2026/05/01", false},
        {"junk", "こんにちは、FEN ではありません", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        // The paste of the text, as the reference.
        StartPosition();
        fake.clipboard.text = FromQString(text);
        Controls().miPasteFEN->trigger();
        const PositionSnapshot pasted = Form().Snapshot();
        const auto pasteBoxes = fake.messages.boxes;
        // The same text typed into the field.
        StartPosition();
        const PositionSnapshot start = Form().Snapshot();
        TypeAndEnter(text);
        EXPECT_EQ(Form().Snapshot(), pasted);
        ASSERT_EQ(fake.messages.boxes.size(), pasteBoxes.size());
        for (std::size_t i = 0; i < pasteBoxes.size(); ++i)
            EXPECT_EQ(fake.messages.boxes[i].text, pasteBoxes[i].text);
        EXPECT_EQ(Form().Snapshot() != start, c.changes);
        // The field: the FEN of the position read, else the text as typed.
        EXPECT_EQ(Input()->text(), c.changes ? Line().Fen() : text);
        EXPECT_TRUE(Input()->hasFocus());
        // Undo takes a position read back as one step.
        if (c.changes) {
            Controls().miUndo->trigger();
            EXPECT_EQ(Form().Snapshot(), start);
        }
        Input()->clearFocus();
    }
}

// Escape brings the position's FEN back, a second one hands the focus to the board;
// leaving the field gives the edit up; a change of the position while the user's
// text stands leaves the text alone.
TEST_F(FenFieldTest, EscapeRestoresTheFenOfThePosition) {
    ShowAndActivate();
    const QString initial = QString::fromStdString(kIniFen);
    EXPECT_TRUE(Input()->isReadOnly());
    Form().findChild<QAction*>(QStringLiteral("miEnterFEN"))->trigger();
    ASSERT_TRUE(Input()->hasFocus());
    EXPECT_FALSE(Input()->isReadOnly());
    QTest::keyClicks(Input(), QStringLiteral("8/8/8"));
    EXPECT_EQ(Input()->text(), QStringLiteral("8/8/8"));

    // The position changes under the text (a button pressed by the program, as a
    // menu item chosen with the mouse would): the text stays.
    Controls().BtnClr->click();
    EXPECT_EQ(Input()->text(), QStringLiteral("8/8/8"));
    EXPECT_EQ(Line().Fen(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));

    QTest::keyClick(Input(), Qt::Key_Escape);
    EXPECT_EQ(Input()->text(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
    EXPECT_EQ(Input()->selectedText(), Input()->text());
    EXPECT_TRUE(Input()->hasFocus());
    EXPECT_EQ(Form().LnrBrd(), [] {
        LnrBrdT b = IniLnrBrd;
        ClearBoard(b);
        return b;
    }());
    // The field follows the position again.
    Controls().BtnIniArry->click();
    EXPECT_EQ(Input()->text(), initial);

    // A second Escape: the board has the focus, the field is at rest.
    QTest::keyClick(Input(), Qt::Key_Escape);
    EXPECT_TRUE(Form().Board()->hasFocus());
    EXPECT_TRUE(Input()->isReadOnly());

    // Typed text given up by leaving the field with Tab.
    Form().findChild<QAction*>(QStringLiteral("miEnterFEN"))->trigger();
    QTest::keyClicks(Input(), QStringLiteral("junk"));
    QTest::keyClick(Input(), Qt::Key_Tab);
    EXPECT_FALSE(Input()->hasFocus());
    EXPECT_TRUE(Input()->isReadOnly());
    EXPECT_EQ(Input()->text(), initial);
    EXPECT_TRUE(fake.messages.boxes.empty());
}

// In the field, Ctrl+Z and Ctrl+Y are the menu's undo and redo until something is
// typed, then the field's own; Ctrl+V pastes into the field.
TEST_F(FenFieldTest, UndoIsTheMenusUntilSomethingIsTyped) {
    ShowAndActivate();
    Controls().BtnClr->click();
    Form().findChild<QAction*>(QStringLiteral("miEnterFEN"))->trigger();
    ASSERT_TRUE(Input()->hasFocus());
    QTest::keyClick(Input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line().Fen(), QString::fromStdString(kIniFen)); // the clearing undone
    EXPECT_EQ(Input()->text(), QString::fromStdString(kIniFen));
    QTest::keyClick(Input(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Line().Fen(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1")); // and redone

    QTest::keyClick(Input(), Qt::Key_End);
    QTest::keyClicks(Input(), QStringLiteral("x"));
    QTest::keyClick(Input(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Input()->text(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1")); // the typing undone
    EXPECT_EQ(Line().Fen(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));    // not the clearing

    fake.clipboard.text = "8/8/8/8/8/8/8/K6k w - - 0 1"; // what the menu's paste would read
    QGuiApplication::clipboard()->setText(QStringLiteral("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    Input()->selectAll();
    QTest::keyClick(Input(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Input()->text(), QStringLiteral("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(Line().Fen(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
}

// The menu item reaches the field also when the status line is hidden: the line
// shows for it, the remembered choice stays.
TEST_F(FenFieldTest, TheMenuItemShowsAHiddenLine) {
    ctx.options.Load(PrefsDir() + "Options.dta");
    ShowAndActivate();
    Controls().miStatusBar->trigger();
    ASSERT_FALSE(Line().isVisible());
    const QSize client = Form().Client()->size();
    TypeAndEnter(QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"));
    EXPECT_TRUE(Line().isVisible());
    EXPECT_EQ(Form().Client()->size(), client);
    EXPECT_EQ(Line().Fen(), QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"));
    const std::string stored = test::ReadFile(PrefsDir() + "Options.dta");
    EXPECT_NE(stored.find("StatusBar=0"), std::string::npos) << stored;
}

} // namespace
} // namespace kivo
