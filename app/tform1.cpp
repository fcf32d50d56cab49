// The main window: its controls come from tform1.ui; here are the fonts and
// colours the form file cannot hold, the anchors, the window size, the command
// bindings, the creation and close handlers and the piece counts.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "app/recentfiles.h"
#include "app/releasebutton.h"
#include "boardview/canvas.h"
#include "bytetext/cp932.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>

namespace kivo {

namespace {

constexpr int DesignClientWidth = 551;
constexpr int DesignClientHeight = 456;
constexpr int DesignLeft = 265;
constexpr int DesignTop = 93;

// The window's Japanese faces, with the nearest faces a Linux desktop has.
const QString GothicFace = QStringLiteral(u"ＭＳ Ｐゴシック");
const QString MinchoFace = QStringLiteral(u"ＭＳ Ｐ明朝");

void InstallFontSubstitutes() {
    if (QFont::substitutes(GothicFace).isEmpty())
        QFont::insertSubstitutions(
            GothicFace, {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    if (QFont::substitutes(MinchoFace).isEmpty())
        QFont::insertSubstitutions(
            MinchoFace, {QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP")});
}

// The families to ask for: the face itself where it is installed, else its
// installed substitutes in their order (the face's own name when none is, so
// that the font matching finds the nearest). A missing name costs the matching
// a search for its fallbacks once for every writing system of the texts
// (Latin, kanji, hiragana, katakana), a long one each time.
QStringList FaceFamilies(const QString& face) {
    if (QFontDatabase::hasFamily(face)) return {face};
    QStringList installed;
    for (const QString& family : QFont::substitutes(face))
        if (QFontDatabase::hasFamily(family)) installed.append(family);
    return installed.isEmpty() ? QStringList{face} : installed;
}

QFont JapaneseFont(const QString& face, int pixels) {
    QFont f(FaceFamilies(face));
    f.setPixelSize(pixels);
    return f;
}

// A line edit lays out its text while it is made, before it takes its parent's
// face, in the application's default face. While the window's controls are made
// the window's face is that default, so that the default face is not loaded for
// nothing.
class DefaultFaceScope {
public:
    explicit DefaultFaceScope(const QFont& face) : saved_(QApplication::font()) {
        QApplication::setFont(face);
    }
    ~DefaultFaceScope() { QApplication::setFont(saved_); }
    DefaultFaceScope(const DefaultFaceScope&) = delete;
    DefaultFaceScope& operator=(const DefaultFaceScope&) = delete;

private:
    QFont saved_;
};

// The height the main window's layout gives its menu bar at a width.
int MenuBarHeight(QMenuBar* bar, int width) {
    if (bar->isNativeMenuBar()) return 0;
    int h = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    if (h < 0) h = bar->sizeHint().height();
    return std::max(h, bar->minimumSizeHint().height());
}

} // namespace

TForm1::TForm1(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), ui_(new Ui::TForm1), canvas_(new Canvas) {
    InstallFontSubstitutes();
    const QFont face = JapaneseFont(GothicFace, 12);
    setFont(face);
    {
        const DefaultFaceScope scope(face);
        ui_->setupUi(this);
    }
    // The two frames of the settings panel carry a style sheet, which keeps them
    // and their controls from taking the window's face: they get it here.
    for (QWidget* frame :
         {static_cast<QWidget*>(ui_->RGrpWhichToMove), static_cast<QWidget*>(ui_->GroupBox1)}) {
        frame->setFont(face);
        for (QWidget* w : frame->findChildren<QWidget*>()) w->setFont(face);
    }
    ui_->LblKomabako->setFont(JapaneseFont(MinchoFace, 11));
    // The labels were laid out to fit their texts; where the face in use sets a
    // text wider, the label grows to the right so that nothing is cut off.
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString name = label->objectName();
        if (!name.startsWith(QLatin1String("Lbl")) && !name.startsWith(QLatin1String("Label")))
            continue;
        const int width = label->sizeHint().width();
        if (width > label->width()) label->resize(width, label->height());
    }

    // The background is the button face colour, the canvas's too.
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, pal.color(group, QPalette::Button));
    setPalette(pal);

    // Undo and redo head the Edit menu, above a separator of their own; redo
    // answers to Ctrl+Shift+Z too.
    ui_->mEdit->insertSeparator(ui_->miCopyFEN)->setObjectName(QStringLiteral("NUndo"));
    ui_->miRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // The separator lines of the menus, in menu order.
    int separator = 0;
    for (QMenu* menu : {ui_->mFile, ui_->mEdit, ui_->mView, ui_->mMisc})
        for (QAction* a : menu->actions())
            if (a->isSeparator() && a->objectName().isEmpty())
                a->setObjectName(QStringLiteral("N%1").arg(++separator));

    ClientArea* client = Client();
    client->resize(DesignClientWidth, DesignClientHeight);
    canvas_->Resize(DesignClientWidth, DesignClientHeight, pal.color(QPalette::Button));
    // The board's focus widget hears a press before the drag does.
    SetUpBoardKeys();
    ConnectClientArea();
    using A = ClientArea::Anchor;
    client->SetAnchors({
        A{ui_->LblKomabako, true, true},
        A{ui_->LblInst1, false, true},
        A{ui_->LblInst2, false, true},
        A{ui_->LblInst3, false, true},
        A{ui_->LblInst4, false, true},
        A{ui_->LblInst5, false, true},
        A{ui_->LblInstr6, false, true},
        A{ui_->LblInst0, false, true},
        A{ui_->Panel4, false, true},
        A{ui_->PnlFEN, true, false},
        A{ui_->BBtnSaveDiag, true, true},
        A{ui_->SttTxtLabelWt, true, false},
        A{ui_->SttTxtLabelBk, true, false},
        A{ui_->SttTxtNumWt, true, false},
        A{ui_->BBtnCopyFEN, true, true},
        A{ui_->BitBtnCopyBoth, true, true},
    });

    editor_.SetObserver(this);
    ConnectCommands();
    ConnectPanel();
    {
        // The status line's FEN field is a line edit too. The line comes after the
        // panel, whose first record (an empty board, before the creation handler)
        // it would otherwise show, with warnings made only to be dropped.
        const DefaultFaceScope scope(face);
        SetUpStatusLine();
        SetUpMoves();
        SetUpGameCommands();
    }
    SetUpGameFiles();

    SetClientSize(DesignClientWidth, DesignClientHeight);
    move(DesignLeft, DesignTop);
}

TForm1::~TForm1() {
    editor_.SetObserver(nullptr);
}

ClientArea* TForm1::Client() const {
    return ui_->clientArea;
}

void TForm1::SetClientSize(int width, int height) {
    // The client area is everything below the menu bar; the frame around the
    // window belongs to the window manager.
    Client()->SetSize(width, height);
    resize(width, height + MenuBarHeight(menuBar(), width) + StatusLineHeight());
}

void TForm1::FormCreate() {
    RunCommand([this] {
        StartComposedBoard(ctx_.board, ctx_.imgSpec);
        // The editor starts at the initial arrangement, with no drag under way.
        InitLnrBrd();
        // The board turned as it was at the last closing, when the pictures allow it.
        // Black's picture is read here; should it have gone bad since the set was
        // judged, that is reported and the board shown from White's side.
        RunCommand([this] {
            SetFlipped(ctx_.imgSpec, ctx_.options.GetBool("Flipped", false));
            StartComposedBoard(ctx_.board, ctx_.imgSpec);
        });
        ShowFlipCommand();
        ShowWholePosition();
        ReadLastEditing();
        // The moves that led to the position come back with it; a file that cannot
        // be read is reported and costs only the moves.
        RunCommand([this] { ReadLastGame(); });
        AdjustWdnwSizeAndLocOfPcsCount();
        // On a screen of twice the pixels the first frame is already drawn from the twin.
        if (Client()->devicePixelRatioF() > 1.0) UseTwinCanvas();
    });
    // The history starts with the position shown: the restored one cannot be undone.
    editor_.ResetHistory();
    Client()->ShowCanvasChanges();
}

bool TForm1::FormClose() {
    // A changed game of a file is saved, discarded or kept open as the user says;
    // the position is stored at every closing as before.
    if (!MayDiscardGame()) return false;
    bool positionStored = false;
    const std::optional<std::string> failure = Store(positionStored);
    if (!failure) return true;
    // Where the cause cannot be mended the user must still be able to close. With
    // the position stored, only the moves that led to it are lost.
    return ctx_.platform.messages->AskProceed(
        this, "kivo",
        *failure + (positionStored
                        ? Sj("\r\n\r\n保存せずに終了すると、この局面までの指し手は次の起動時に戻り"
                             "ません。")
                        : Sj("\r\n\r\n保存せずに終了すると、この局面は次の起動時に戻りません。")),
        Sj("保存せずに終了(&Q)"), Sj("キャンセル"));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A second request while the first one's box is open changes nothing.
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    const bool close = FormClose();
    closing_ = false;
    if (close)
        event->accept();
    else
        event->ignore();
}

void TForm1::miQuitClick() {
    close();
}

void TForm1::CountAndShowPcNumbers() {
    const PcCounts counts = CountPcs(editor_.Board());
    ui_->SttTxtNumWt->setText(QString::number(counts.white));
    ui_->SttTxtNumBk->setText(QString::number(counts.black));
}

void TForm1::ReportError(const std::string& cp932) {
    ctx_.platform.messages->ErrorReport(this, cp932);
}

void TForm1::BindCommand(QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] {
        RunCommand([this, handler] { (this->*handler)(); });
        Client()->ShowCanvasChanges();
    });
}

void TForm1::ConnectCommands() {
    // Each command runs behind the error boundary; what it drew on the canvas is
    // shown afterwards.
    auto bind = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] {
            RunCommand([this, handler] { (this->*handler)(); });
            Client()->ShowCanvasChanges();
        });
    };
    bind(ui_->BtnFENPaste, &QPushButton::clicked, &TForm1::BtnFENPasteClick);
    bind(ui_->BtnIniArry, &QPushButton::clicked, &TForm1::BtnIniArryClick);
    bind(ui_->BtnClr, &QPushButton::clicked, &TForm1::BtnClrClick);
    bind(ui_->BBtnCopyFEN, &QPushButton::clicked, &TForm1::BBtnCopyFENClick);
    bind(ui_->BBtnSaveDiag, &QPushButton::clicked, &TForm1::BBtnSaveDiagClick);

    bind(ui_->miUndo, &QAction::triggered, &TForm1::miUndoClick);
    bind(ui_->miRedo, &QAction::triggered, &TForm1::miRedoClick);
    bind(ui_->miSaveImg, &QAction::triggered, &TForm1::BBtnSaveDiagClick);
    bind(ui_->miCopyImg, &QAction::triggered, &TForm1::miCopyImgClick);
    bind(ui_->miQuit, &QAction::triggered, &TForm1::miQuitClick);
    bind(ui_->miCopyFEN, &QAction::triggered, &TForm1::BBtnCopyFENClick);
    bind(ui_->miCopyTxtDiaFEN, &QAction::triggered, &TForm1::miCopyTxtDiaFENClick);
    bind(ui_->miPasteFEN, &QAction::triggered, &TForm1::BtnFENPasteClick);
    bind(ui_->miIniPos, &QAction::triggered, &TForm1::BtnIniArryClick);
    bind(ui_->miClrPos, &QAction::triggered, &TForm1::BtnClrClick);
    bind(ui_->miFlipBoard, &QAction::triggered, &TForm1::miFlipBoardClick);
    bind(ui_->miHelp, &QAction::triggered, &TForm1::miHelpClick);
    bind(ui_->miWithNum, &QAction::triggered, &TForm1::miWithNumClick);
    bind(ui_->miAbout, &QAction::triggered, &TForm1::miAboutClick);
    bind(ui_->miStatusBar, &QAction::triggered, &TForm1::miStatusBarClick);
    bind(ui_->mMisc, &QMenu::aboutToShow, &TForm1::mMiscClick);

    // This button has no click: the release of any mouse button over it copies.
    connect(ui_->BitBtnCopyBoth, &ReleaseButton::Released, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                RunCommand([this, modifiers] { BitBtnCopyBothMouseUp(modifiers); });
                Client()->ShowCanvasChanges();
            });
}

} // namespace kivo
