// The main window: controls against the layout, fonts, tab order, menu and
// shortcuts, anchors, the client area and closing.
#include "app/clientarea.h"
#include "app/kivoedit.h"
#include "app/releasebutton.h"
#include "app/statusline.h"
#include "boardview/canvas.h"
#include "boardview/geometry.h"
#include "bytetext/cp932.h"
#include "tests/app/appfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <map>

namespace kivo {
namespace {

using test::AppFixture;
using test::AppHarness;

QWidget* Find(QWidget* root, const char* name) {
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

// The controls as laid out, before the creation handler fits the window to the
// board picture. Texts are UTF-8; nullptr means the text is replaced at start-up.
struct Row {
    const char* name;
    const char* kind;
    const char* parent;
    int x, y, w, h;
    const char* text;
    QRgb colour = 0; // caption colour when not 0
    const char* hint = "";
    int maxLength = 0;
    Qt::Alignment align = {};
};

const char* const C = "clientArea";
constexpr QRgb Purple = 0x800080, Green = 0x008000, Navy = 0x000080;
constexpr Qt::Alignment Right = Qt::AlignRight, Centre = Qt::AlignHCenter;

const Row Layout[] = {
    {"LblKomabako", "QLabel", C, 312, 257, 62, 11, "- 無尽駒箱 -"},
    {"LblInst1", "QLabel", C, 117, 336, 118, 12, "追加： 駒箱からドラッグ"},
    {"LblInst2", "QLabel", C, 117, 354, 72, 12, "移動： ドラッグ"},
    {"LblInst3", "QLabel", C, 117, 372, 129, 12, "削除： 64マス外にドラッグ"},
    {"LblInst4", "QLabel", C, 117, 394, 115, 12, "Control-ドラッグ： 複製"},
    {"LblInst5", "QLabel", C, 117, 412, 181, 12, "Shift-ドラッグ(クリック)： コマ種変更"},
    {"LblInstr6", "QLabel", C, 117, 432, 172, 12, "Alt-ドラッグ(クリック)： コマ色変更"},
    {"LblInst0", "QLabel", C, 117, 316, 182, 12, "--- 盤面編集要約 --------------"},
    {"Panel4", "QFrame", C, 8, 312, 100, 138, ""},
    {"Label2", "QLabel", "Panel4", 5, 6, 92, 12, "- 編集開始局面 -"},
    {"BtnFENPaste", "QPushButton", "Panel4", 5, 31, 87, 25, "FENを貼り付け"},
    {"BtnIniArry", "QPushButton", "Panel4", 5, 66, 75, 25, "初期配置"},
    {"BtnClr", "QPushButton", "Panel4", 5, 101, 75, 25, "盤面クリア"},
    {"Panel1", "QFrame", C, 0, 0, 296, 304, ""},
    {"Panel2", "QLabel", C, 310, 54, 64, 196, "PanelPieceBox"},
    {"PnlFEN", "QFrame", C, 386, 54, 155, 225, ""},
    {"Label5", "QLabel", "PnlFEN", 12, 136, 105, 12, "アンパサン 対象マス"},
    {"Label6", "QLabel", "PnlFEN", 20, 150, 67, 12, "( last touch )", 0,
     "コマをドラッグ/クリックで設定"},
    {"Bevel1", "QFrame", "PnlFEN", 6, 168, 145, 2, ""},
    {"Label7", "QLabel", "PnlFEN", 16, 179, 52, 12, "半手 計数"},
    {"Label8", "QLabel", "PnlFEN", 16, 200, 52, 12, "次手 番号"},
    {"Label11", "QLabel", "PnlFEN", 10, 8, 50, 12, "FEN 詳細"},
    {"Label1", "QLabel", "PnlFEN", 80, 8, 68, 12, "コピー時確認", Purple},
    {"RGrpWhichToMove", "QGroupBox", "PnlFEN", 6, 28, 145, 38, " 手番 ( last touch ) ", 0,
     "コマをクリックで変わります"},
    {"RBtnWtToMove", "QRadioButton", "PnlFEN", 17, 42, 52, 17, "白"},
    {"RBtnBkToMove", "QRadioButton", "PnlFEN", 82, 42, 51, 17, "黒"},
    {"GroupBox1", "QGroupBox", "PnlFEN", 6, 71, 145, 59, " キャスリング 可能性"},
    {"Label3", "QLabel", "GroupBox1", 11, 19, 14, 12, "黒:"},
    {"Label4", "QLabel", "GroupBox1", 11, 42, 14, 12, "白:"},
    {"ChBoxCstlBkQ", "QCheckBox", "GroupBox1", 35, 17, 51, 17, "0-0-0"},
    {"ChBoxCstlBkK", "QCheckBox", "GroupBox1", 92, 17, 39, 17, "0-0"},
    {"ChBoxCstlWtQ", "QCheckBox", "GroupBox1", 35, 38, 51, 17, "0-0-0"},
    {"ChBoxCstlWtK", "QCheckBox", "GroupBox1", 92, 38, 39, 17, "0-0"},
    {"EdEnPssnTgt", "kivo::KivoEdit", "PnlFEN", 123, 140, 20, 20, nullptr, 0, "", 2},
    {"EdHalfMove", "kivo::KivoEdit", "PnlFEN", 105, 175, 32, 20, nullptr, 0, "", 10},
    {"Ed1stMoveNum", "kivo::KivoEdit", "PnlFEN", 105, 196, 32, 20, nullptr, 0, "", 10},
    {"BBtnSaveDiag", "QPushButton", C, 448, 415, 93, 23, "イメージを保存", Green},
    {"SttTxtLabelWt", "QLabel", C, 310, 14, 16, 16, "白"},
    {"SttTxtLabelBk", "QLabel", C, 362, 14, 16, 16, "黒", 0, "", 0, Right},
    {"SttTxtNumWt", "QLabel", C, 309, 32, 16, 16, "32", 0, "", 0, Centre},
    {"SttTxtNumBk", "QLabel", C, 360, 32, 16, 16, "32", 0, "", 0, Right},
    {"BBtnCopyFEN", "QPushButton", C, 429, 331, 112, 23, "FENのみをコピー", Navy},
    {"BitBtnCopyBoth", "kivo::ReleaseButton", C, 385, 367, 156, 23, "テキスト図面とFENをコピー",
     Navy},
};

TEST(MainWindowLayout, EveryControlAsLaidOut) {
    AppHarness h;
    TForm1 form(h.ctx); // as created, before the creation handler
    for (const Row& r : Layout) {
        SCOPED_TRACE(r.name);
        QWidget* w = Find(&form, r.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), r.kind);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName().toStdString(), r.parent);
        EXPECT_EQ(w->pos(), QPoint(r.x, r.y));
        EXPECT_EQ(w->height(), r.h);
        // A label is as wide as laid out, or wider where the face in use needs it.
        auto* label = qobject_cast<QLabel*>(w);
        const bool grows = label && QString::fromLatin1(r.name).startsWith("L");
        if (grows) {
            EXPECT_EQ(w->width(), std::max(r.w, label->sizeHint().width()));
        } else {
            EXPECT_EQ(w->width(), r.w);
        }
        if (r.text) {
            const QVariant text =
                qobject_cast<QGroupBox*>(w) ? w->property("title") : w->property("text");
            EXPECT_EQ(text.toString(), QString::fromUtf8(r.text));
        }
        if (r.colour) {
            const auto role =
                qobject_cast<QAbstractButton*>(w) ? QPalette::ButtonText : QPalette::WindowText;
            EXPECT_EQ(w->palette().color(QPalette::Active, role).rgb() & 0xFFFFFF, r.colour);
            EXPECT_EQ(w->palette().color(QPalette::Inactive, role).rgb() & 0xFFFFFF, r.colour);
        }
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(r.hint));
        if (r.maxLength) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(w)->maxLength(), r.maxLength);
        }
        if (r.align) {
            EXPECT_TRUE(label->alignment() & r.align);
        }
        const bool hidden = std::string(r.name) == "Panel1" || std::string(r.name) == "Panel2";
        EXPECT_EQ(w->isHidden(), hidden);
    }
    // Nothing else on the window shows a hint, apart from the status line's FEN
    // and warnings and the move bar above it.
    const QToolBar* moveBar = form.findChild<QToolBar*>(QStringLiteral("MoveBar"));
    ASSERT_NE(moveBar, nullptr);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const std::string name = w->objectName().toStdString();
        if (name != "Label6" && name != "RGrpWhichToMove" && !form.Status()->isAncestorOf(w) &&
            !moveBar->isAncestorOf(w)) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << name;
        }
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("kivo"));
    EXPECT_EQ(form.pos(), QPoint(265, 93));
    EXPECT_EQ(form.Client()->size(), QSize(551, 456));
    EXPECT_EQ(form.centralWidget(), form.Client());
    // The background is the button face, and the canvas starts in it.
    const QColor face = form.palette().color(QPalette::Button);
    EXPECT_EQ(form.Client()->palette().color(QPalette::Window), face);
    EXPECT_EQ(form.WindowCanvas().Image().size(), QSize(551, 456));
    EXPECT_EQ(form.WindowCanvas().Image().pixelColor(540, 450), face);
    // Panel1 marks the board area in white.
    auto* panel1 = Find(&form, "Panel1");
    EXPECT_EQ(panel1->palette().color(panel1->backgroundRole()), QColor(Qt::white));
    EXPECT_TRUE(panel1->autoFillBackground());
}

TEST(MainWindowLayout, JapaneseFacesAreReallyUsed) {
    AppHarness h;
    TForm1& form = h.CreateForm();
    const QFontInfo gothic(h.Controls().LblInst1->font());
    const QFontInfo mincho(h.Controls().LblKomabako->font());
    EXPECT_EQ(gothic.pixelSize(), 12);
    EXPECT_EQ(mincho.pixelSize(), 11);
    EXPECT_TRUE(gothic.family().contains("IPAPGothic") ||
                gothic.family().contains("Noto Sans CJK JP"))
        << gothic.family().toStdString();
    EXPECT_TRUE(mincho.family().contains("IPAPMincho") ||
                mincho.family().contains("Noto Serif CJK JP"))
        << mincho.family().toStdString();
    // The window font is what every other control inherits.
    EXPECT_EQ(QFontInfo(h.Controls().BtnClr->font()).family(), gothic.family());
    EXPECT_EQ(QFontInfo(form.font()).family(), gothic.family());
    // Also the two frames of the settings panel, which carry a style sheet, and
    // the controls in them.
    for (const char* name :
         {"RGrpWhichToMove", "GroupBox1", "Label3", "Label4", "ChBoxCstlBkQ", "ChBoxCstlWtK"}) {
        const QFontInfo info(Find(&form, name)->font());
        EXPECT_EQ(info.family(), gothic.family()) << name;
        EXPECT_EQ(info.pixelSize(), 12) << name;
    }
}

TEST_F(AppFixture, TabOrderFollowsTheLayout) {
    ShowAndActivate();
    const std::vector<std::string> expected = {
        "RBtnWtToMove", "RBtnBkToMove", "ChBoxCstlBkQ", "ChBoxCstlBkK", "ChBoxCstlWtQ",
        "ChBoxCstlWtK", "EdEnPssnTgt", "EdHalfMove", "Ed1stMoveNum", "BBtnSaveDiag", "BBtnCopyFEN",
        "BtnFENPaste", "BtnIniArry", "BtnClr", "BitBtnCopyBoth",
        // The board, by keyboard: between the last control and the first.
        "BoardFocus"};
    // Walk the focus chain once round from the first control that takes the focus
    // (Qt leaves only the side-to-move button that is on as a Tab stop).
    QWidget* start = Controls().RBtnWtToMove;
    std::vector<std::string> seen;
    QWidget* w = start;
    const QToolBar* moveBar = Form().findChild<QToolBar*>(QStringLiteral("MoveBar"));
    ASSERT_NE(moveBar, nullptr);
    do {
        // The status line's FEN and the move bar's fields take the focus by a
        // click (or Ctrl+M) only, not by Tab.
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->window() == &Form() &&
            !Form().Status()->isAncestorOf(w) && !moveBar->isAncestorOf(w))
            seen.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
    } while (w != start);
    EXPECT_EQ(seen, expected);

    // The Tab key goes round the same way; of the two side-to-move buttons only
    // the one that is on is a stop, as usual for a group of radio buttons.
    std::vector<std::string> tabbed;
    start->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tabbed.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<std::string> stops = expected;
    stops.erase(stops.begin() + 1); // RBtnBkToMove, off after start-up
    stops.push_back(expected[0]);   // round to the start
    EXPECT_EQ(tabbed, stops);

    // Labels, static texts, panels and frames take no focus.
    for (const char* name : {"Panel1", "Panel2", "PnlFEN", "Panel4", "SttTxtNumBk", "LblInst1",
                             "RGrpWhichToMove", "GroupBox1"})
        EXPECT_FALSE(Find(&Form(), name)->focusPolicy() & Qt::TabFocus) << name;
}

TEST_F(AppFixture, MainMenuAsLaidOut) {
    struct Item {
        const char* menu;
        const char* name; // "N1".."N4" and "NUndo" are separators
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {"mFile", "miOpen", "開く… (&O)", "Ctrl+O"},
        {"mFile", "miRecent", "最近使ったファイル (&R)", ""},
        {"mFile", "miSave", "上書き保存 (&W)", ""},
        {"mFile", "miSaveAs", "名前を付けて保存… (&A)", ""},
        {"mFile", "miGameInfo", "対局情報… (&G)", ""},
        {"mFile", "NFiles", "", ""},
        {"mFile", "miSaveImg", "イメージを保存 (&S)", "Ctrl+S"},
        {"mFile", "miCopyImg", "イメージをクリップボードにコピー (&B)", "Ctrl+Alt+C"},
        {"mFile", "N1", "", ""},
        {"mFile", "miQuit", "終了 (&X)", ""},
        {"mEdit", "miUndo", "元に戻す (&U)", "Ctrl+Z"},
        {"mEdit", "miRedo", "やり直し (&R)", "Ctrl+Y"},
        {"mEdit", "NUndo", "", ""},
        {"mEdit", "miCopyFEN", "FENをコピー (&K)", "Ctrl+Shift+C"},
        {"mEdit", "miCopyTxtDiaFEN", "テキスト図面とFENをコピー (&C)", "Ctrl+C"},
        {"mEdit", "miCopyPieceList", "駒リストをコピー (&L)", ""},
        {"mEdit", "N2", "", ""},
        {"mEdit", "miPasteFEN", "FENを貼り付け (&P)", "Ctrl+V"},
        {"mEdit", "miIniPos", "初期配置 (&I)", ""},
        {"mEdit", "miClrPos", "盤面クリア (&N)", ""},
        {"mEdit", "NKeys", "", ""},
        {"mEdit", "miKeyBoard", "盤面をキーで編集 (&B)", "F2"},
        {"mEdit", "miEnterFEN", "FENを入力… (&F)", "Ctrl+L"},
        {"mEdit", "NMoves", "", ""},
        {"mEdit", "miEnterMove", "指し手を入力… (&M)", "Ctrl+M"},
        {"mEdit", "miCopyMove", "指し手をコピー (&T)", ""},
        {"mEdit", "miCopyPgn", "棋譜をコピー (PGN) (&G)", ""},
        {"mEdit", "miMoveCounters", "ドラッグした手でも手数を進める (&D)", ""},
        {"mView", "miFlipBoard", "盤面を反転 (&R)", "Ctrl+R"},
        {"mView", "miStatusBar", "ステータスバー (&B)", ""},
        {"mView", "NGame", "", ""},
        {"mView", "miFirstPos", "最初の局面 (&F)", "Alt+Home"},
        {"mView", "miPrevMove", "前の手 (&P)", "Alt+Left"},
        {"mView", "miNextMove", "次の手 (&N)", "Alt+Right"},
        {"mView", "miLastPos", "最後の局面 (&L)", "Alt+End"},
        {"mMisc", "miHelp", "ヘルプ (&H)", ""},
        {"mMisc", "N3", "", ""},
        {"mMisc", "miWithNum", "テクスト図面の下にコマ数を付加 (&J)", ""},
        {"mMisc", "N4", "", ""},
        {"mMisc", "miAbout", "kivo について (&A)", ""},
    };
    const struct {
        const char* name;
        const char* title;
    } menus[] = {{"mFile", "ファイル(&F)"},
                 {"mEdit", "編集 (&E)"},
                 {"mView", "表示 (&V)"},
                 {"mMisc", "その他 (&M)"}};

    QMenuBar* bar = Form().menuBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("MainMenu1"));
    ASSERT_EQ(bar->actions().size(), 4);
    for (int m = 0; m < 4; ++m) {
        QMenu* menu = bar->actions()[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName().toStdString(), menus[m].name);
        EXPECT_EQ(menu->title(), QString::fromUtf8(menus[m].title));
        std::vector<const Item*> mine;
        for (const Item& it : items)
            if (std::string(it.menu) == menus[m].name) mine.push_back(&it);
        ASSERT_EQ(static_cast<std::size_t>(menu->actions().size()), mine.size());
        for (std::size_t i = 0; i < mine.size(); ++i) {
            QAction* a = menu->actions()[static_cast<int>(i)];
            SCOPED_TRACE(mine[i]->name);
            EXPECT_EQ(a->objectName().toStdString(), mine[i]->name);
            EXPECT_EQ(a->isSeparator(), mine[i]->name[0] == 'N');
            EXPECT_EQ(a->text(), QString::fromUtf8(mine[i]->caption));
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(mine[i]->shortcut)));
            EXPECT_EQ(a->isCheckable(), std::string(mine[i]->name) == "miWithNum" ||
                                            std::string(mine[i]->name) == "miStatusBar" ||
                                            std::string(mine[i]->name) == "miFlipBoard" ||
                                            std::string(mine[i]->name) == "miMoveCounters");
        }
    }
}

// Ctrl+C, Ctrl+V and Ctrl+S run the menu items also while an edit field has the
// focus, and never reach the field's own copy and paste.
TEST_F(AppFixture, MenuShortcutsWinOverAFocusedEditField) {
    ShowAndActivate();
    const struct {
        QAction* action;
        Qt::Key key;
    } cases[] = {{Controls().miCopyTxtDiaFEN, Qt::Key_C},
                 {Controls().miPasteFEN, Qt::Key_V},
                 {Controls().miSaveImg, Qt::Key_S}};
    for (QLineEdit* edit : {static_cast<QLineEdit*>(Controls().EdHalfMove),
                            static_cast<QLineEdit*>(Controls().EdEnPssnTgt)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(edit->objectName().toStdString() + " " + std::to_string(c.key));
            edit->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
            edit->setText(QStringLiteral("5"));
            edit->selectAll();
            // No FEN on the clipboard, so a paste leaves the panel alone.
            fake.clipboard.text = "77";
            QApplication::clipboard()->setText(QStringLiteral("77"));
            QSignalSpy spy(c.action, &QAction::triggered);
            QTest::keyClick(edit, c.key, Qt::ControlModifier);
            EXPECT_EQ(spy.count(), 1);
            EXPECT_EQ(edit->text(), QStringLiteral("5")); // nothing pasted into the field
        }
    }
}

// A menu opened from the keyboard takes the focus from a number field no more
// than one opened with the mouse: "007" stays until the focus moves to another
// control.
TEST_F(AppFixture, MenuOpenedFromTheKeyboardLeavesTheNumberFieldAlone) {
    ShowAndActivate();
    QLineEdit* ed = Controls().EdHalfMove;
    ed->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed->hasFocus(); }));
    ed->setText(QStringLiteral("007"));
    for (Qt::Key key : {Qt::Key_F, Qt::Key_E, Qt::Key_M}) {
        SCOPED_TRACE(key);
        QTest::keyClick(ed, key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        EXPECT_EQ(ed->text(), QStringLiteral("007"));
        // Escape closes the menu; a second one leaves the menu bar.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (QApplication::focusWidget() != ed) QTest::keyClick(Form().menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed->hasFocus(); }));
        EXPECT_EQ(ed->text(), QStringLiteral("007"));
    }
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_EQ(ed->text(), QStringLiteral("7"));
}

// The picture copy, the FEN copy and the turn of the board, also from an edit field.
TEST_F(AppFixture, PictureShortcutsReachTheMenuFromAFocusedEditField) {
    ShowAndActivate();
    QLineEdit* edit = Controls().EdHalfMove;
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    edit->setText(QStringLiteral("5"));
    QSignalSpy copies(Controls().miCopyImg, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(copies.count(), 1);
    EXPECT_FALSE(fake.clipboard.image.isNull());
    // Ctrl+Shift+C copies the FEN alone, as in the other chess programs.
    QSignalSpy fenCopies(Controls().miCopyFEN, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fenCopies.count(), 1);
    EXPECT_EQ(copies.count(), 1);
    ASSERT_TRUE(fake.clipboard.text.has_value());
    EXPECT_EQ(*fake.clipboard.text, Form().FenBuff());
    EXPECT_TRUE(fake.clipboard.image.isNull()); // the text replaced the picture
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(Form().Flipped());
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(Form().Flipped());
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

// Ctrl+A selects the whole text of each panel field, so that typing replaces it.
TEST_F(AppFixture, CtrlASelectsAllInThePanelsFields) {
    ShowAndActivate();
    const struct {
        QLineEdit* edit;
        const char* before;
        const char* typed;
    } cases[] = {
        {Controls().EdEnPssnTgt, "-", "e6"},
        {Controls().EdHalfMove, "12", "7"},
        {Controls().Ed1stMoveNum, "40", "41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->setText(QString::fromLatin1(c.before));
        c.edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.edit->hasFocus(); }));
        c.edit->end(false);
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(c.edit->selectedText(), QString::fromLatin1(c.before));
        QTest::keyClicks(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.typed));
    }
}

TEST(KivoEdit, CharFilterActsOnTypedCharactersOnly) {
    KivoEdit edit;
    edit.SetCharFilter([](QChar c) { return c.isDigit() || c.unicode() == 8; });
    QTest::keyClicks(&edit, "1a2-3");
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace); // types character 8, which passes
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_Home); // types nothing: never filtered
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("2"));

    // Text an input method commits goes through the filter as well.
    edit.end(false);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("4x5"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("245"));
    edit.setText(QStringLiteral("2"));

    edit.SetCharFilter([](QChar) { return false; });
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Left); // cursor keys still work
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST_F(AppFixture, InputMethodIsOffInTheNumberFields) {
    auto imEnabled = [](QWidget* w) {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(w, &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    EXPECT_TRUE(imEnabled(Controls().EdEnPssnTgt));
    EXPECT_FALSE(imEnabled(Controls().EdHalfMove));
    EXPECT_FALSE(imEnabled(Controls().Ed1stMoveNum));
    // QLineEdit turns its input method back on with these; it must stay off.
    Controls().EdHalfMove->setReadOnly(true);
    Controls().EdHalfMove->setReadOnly(false);
    Controls().EdHalfMove->setEchoMode(QLineEdit::Normal);
    EXPECT_FALSE(imEnabled(Controls().EdHalfMove));
}

TEST_F(AppFixture, CopyBothButtonActsOnAnyReleaseOverItButNotOnKeys) {
    ShowAndActivate();
    ReleaseButton* b = Controls().BitBtnCopyBoth;
    QSignalSpy released(b, &ReleaseButton::Released);
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    const QPoint inside = b->rect().center();

    QTest::mouseClick(b, Qt::LeftButton, Qt::ShiftModifier, inside);
    QTest::mouseClick(b, Qt::RightButton, {}, inside);
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(released[1][0].value<Qt::MouseButton>(), Qt::RightButton);

    // Pressed over it, released elsewhere.
    QTest::mousePress(b, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(released.count(), 2);

    b->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(b, key);
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicked.count(), 1); // the left click above; the keys clicked nothing
}

// Right- and bottom-anchored controls keep their distance from those edges;
// SttTxtNumBk and the panel's inner controls stay put.
TEST_F(AppFixture, AnchoredControlsFollowTheEdges) {
    struct Anchor {
        const char* name;
        bool right, bottom;
    };
    const Anchor anchors[] = {
        {"LblKomabako", true, true},    {"LblInst1", false, true},
        {"LblInst2", false, true},      {"LblInst3", false, true},
        {"LblInst4", false, true},      {"LblInst5", false, true},
        {"LblInstr6", false, true},     {"LblInst0", false, true},
        {"Panel4", false, true},        {"PnlFEN", true, false},
        {"BBtnSaveDiag", true, true},   {"SttTxtLabelWt", true, false},
        {"SttTxtLabelBk", true, false}, {"SttTxtNumWt", true, false},
        {"SttTxtNumBk", false, false},  {"BBtnCopyFEN", true, true},
        {"BitBtnCopyBoth", true, true}, {"Label6", false, false},
        {"Panel1", false, false},       {"Panel2", false, false},
    };
    auto positions = [&] {
        std::map<std::string, QPoint> p;
        for (const Anchor& a : anchors) p[a.name] = Find(&Form(), a.name)->pos();
        return p;
    };
    auto check = [&](const std::map<std::string, QPoint>& before, int dx, int dy) {
        for (const Anchor& a : anchors)
            EXPECT_EQ(Find(&Form(), a.name)->pos(),
                      before.at(a.name) + QPoint(a.right ? dx : 0, a.bottom ? dy : 0))
                << a.name << " by " << dx << "," << dy;
    };

    // Set by the program while the window is hidden: the controls move at once.
    const QSize start = Form().Client()->size();
    auto before = positions();
    Form().SetClientSize(start.width() + 40, start.height() + 30);
    EXPECT_EQ(Form().Client()->size(), start + QSize(40, 30));
    check(before, 40, 30);

    // A control the program moved keeps its new distance.
    Controls().BBtnCopyFEN->move(400, 300);
    before = positions();
    ShowAndActivate();
    Form().resize(Form().width() - 25, Form().height() + 15); // as the user drags the frame
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().Client()->height() == start.height() + 45; }));
    EXPECT_EQ(Form().Client()->size(), start + QSize(15, 45));
    check(before, -25, 15);
    // The canvas follows the client area.
    EXPECT_EQ(Form().WindowCanvas().Image().size(), Form().Client()->size());
}

// The client area is the window below the menu bar: SetClientSize gives it
// exactly the size asked for once the window is shown.
TEST_F(AppFixture, ClientSizeExcludesTheMenuBar) {
    Form().SetClientSize(600, 500);
    ShowAndActivate();
    EXPECT_EQ(Form().Client()->size(), QSize(600, 500));
    EXPECT_EQ(Form().Client()->y(), Form().menuBar()->height());
    // Below it the move bar and the status line.
    const QToolBar* moveBar = Form().findChild<QToolBar*>(QStringLiteral("MoveBar"));
    ASSERT_NE(moveBar, nullptr);
    EXPECT_EQ(Form().height(),
              500 + Form().menuBar()->height() + moveBar->height() + Form().Status()->height());
    Form().SetClientSize(551, 456);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().Client()->size() == QSize(551, 456); }));
    EXPECT_EQ(Form().width(), 551);
}

TEST_F(AppFixture, ClientAreaShowsTheCanvas) {
    ShowAndActivate();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    Form().WindowCanvas().CopyRect(Rect{500, 400, 510, 410}, red, Rect{0, 0, 10, 10});
    Form().Client()->ShowCanvasChanges();
    const QImage shown = Form().Client()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(505, 405), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(530, 20), Form().WindowCanvas().Image().pixelColor(530, 20));
    EXPECT_EQ(shown.pixelColor(100, 100), Form().WindowCanvas().Image().pixelColor(100, 100));
}

// Presses, moves and releases on the client area reach the window's mouse
// handlers in client coordinates; those that land on a control do not.
TEST_F(AppFixture, MouseOnTheClientAreaReachesTheDragHandlers) {
    ShowAndActivate();
    const Geometry& g = ctx.imgSpec.geo;
    ClientArea* client = Form().Client();
    auto centre = [&](Point p) { return QPoint(p.x + g.SqrSize / 2, p.y + g.SqrSize / 2); };
    const QPoint box = centre(PcsBoxCellLoc(g, WtKnight));
    const QPoint e4 = centre(SqrLoc(g, SqrName2Index("e4")));

    // From a control (the hidden Panel1 over the board does not count).
    const QPoint label = Controls().LblInst1->geometry().center();
    QTest::mousePress(client, Qt::LeftButton, {}, label);
    QTest::mouseMove(client, e4);
    QTest::mouseRelease(client, Qt::LeftButton, {}, e4);
    QTest::mousePress(Controls().LblInst1, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(Controls().LblInst1, Qt::LeftButton, {},
                        Controls().LblInst1->mapFrom(client, e4));
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], PcEmpty);

    // From the piece box to e4.
    QTest::mousePress(client, Qt::LeftButton, {}, box);
    QTest::mouseMove(client, (box + e4) / 2);
    QTest::mouseMove(client, e4);
    QTest::mouseRelease(client, Qt::LeftButton, {}, e4);
    EXPECT_EQ(Form().LnrBrd()[SqrName2Index("e4")], WtKnight);
    EXPECT_EQ(Controls().SttTxtNumWt->text(), QStringLiteral("17"));
}

TEST_F(AppFixture, PieceCountsShowDecimalNumbers) {
    // After start-up: the initial arrangement.
    EXPECT_EQ(Controls().SttTxtNumWt->text(), QStringLiteral("16"));
    EXPECT_EQ(Controls().SttTxtNumBk->text(), QStringLiteral("16"));

    LnrBrdT brd = Form().LnrBrd();
    ClearBoard(brd);
    for (int i = SqA1; i <= SqH8; ++i)
        if (brd[i] != PcOffBrd) brd[i] = WtQueen;
    brd[SqA1] = BkPawn;
    test::Load(Form(), brd, Form().PnlState());
    EXPECT_EQ(Controls().SttTxtNumWt->text(), QStringLiteral("63"));
    EXPECT_EQ(Controls().SttTxtNumBk->text(), QStringLiteral("1"));
    ClearBoard(brd);
    test::Load(Form(), brd, Form().PnlState());
    EXPECT_EQ(Controls().SttTxtNumWt->text(), QStringLiteral("0"));
    EXPECT_EQ(Controls().SttTxtNumBk->text(), QStringLiteral("0"));
}

TEST_F(AppFixture, QuitFromTheMenuRunsTheCloseHandler) {
    ShowAndActivate();
    Controls().miQuit->trigger();
    EXPECT_FALSE(Form().isVisible());
    // The close handler stored the position.
    EXPECT_TRUE(std::filesystem::exists(PrefsDir() + "LastEditing.dta"));
    EXPECT_TRUE(fake.messages.boxes.empty());
}

TEST_F(AppFixture, FailingCloseHandlerKeepsTheWindowOpen) {
    ShowAndActivate();
    const std::string prefs = ctx.PrefsDir;
    ctx.PrefsDir = docs.Path() + "gone/"; // the position cannot be stored
    Controls().miQuit->trigger();         // by the menu
    EXPECT_TRUE(Form().isVisible());
    EXPECT_FALSE(Form().close()); // by the close box's path
    EXPECT_TRUE(Form().isVisible());
    ASSERT_EQ(fake.messages.boxes.size(), 2u);
    for (const auto& box : fake.messages.boxes)
        EXPECT_EQ(box.kind, FakeMessageBoxes::Kind::Proceed);

    ctx.PrefsDir = prefs; // the folder is back
    EXPECT_TRUE(Form().close());
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(AppFixture, CommandFailureIsReportedAndTheWindowGoesOn) {
    // The paste command on a clipboard that cannot be read.
    fake.clipboard.failGet = true;
    fake.clipboard.text = "x";
    Controls().miPasteFEN->trigger();
    ASSERT_EQ(fake.messages.boxes.size(), 1u);
    EXPECT_EQ(fake.messages.boxes[0].kind, FakeMessageBoxes::Kind::ErrorReport);
    EXPECT_EQ(fake.messages.boxes[0].caption, "kivo");
}

} // namespace
} // namespace kivo
