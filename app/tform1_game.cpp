// The kept game: stepping through its positions from the View menu, its copy as
// PGN from the Edit menu, where the board stands in it on the move bar, and its
// file beside LastEditing.dta.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "app/statusmoves.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "game/keptgame.h"
#include "game/pgn.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"
#include "ui_tform1.h"

#include <QAction>
#include <QMenu>

namespace kivo {

namespace {

std::string LastGamePath(const AppContext& ctx) {
    return ctx.PrefsDir + std::string(KeptGameFileName);
}

// More than the longest game kivo keeps takes as PGN, many times over.
constexpr std::size_t MaxLastGameBytes = std::size_t{16} << 20;

} // namespace

void TForm1::SetUpGameCommands() {
    // The copy joins the move commands of the Edit menu.
    miCopyPgn_ = new QAction(QStringLiteral(u"棋譜をコピー (PGN) (&G)"), this);
    miCopyPgn_->setObjectName(QStringLiteral("miCopyPgn"));
    miCopyPgn_->setStatusTip(
        QStringLiteral(u"局面を設定してから指した手を PGN の棋譜としてコピーします"));
    ui_->mEdit->insertAction(miMoveCounters_, miCopyPgn_);

    QMenu* view = ui_->mView;
    view->addSeparator()->setObjectName(QStringLiteral("NGame"));
    auto add = [&](const char16_t* caption, const char* name, QKeySequence key) {
        QAction* a = view->addAction(QString::fromUtf16(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setEnabled(false);
        return a;
    };
    miFirstPos_ = add(u"最初の局面 (&F)", "miFirstPos", QKeySequence(Qt::ALT | Qt::Key_Home));
    miPrevMove_ = add(u"前の手 (&P)", "miPrevMove", QKeySequence(Qt::ALT | Qt::Key_Left));
    miNextMove_ = add(u"次の手 (&N)", "miNextMove", QKeySequence(Qt::ALT | Qt::Key_Right));
    miLastPos_ = add(u"最後の局面 (&L)", "miLastPos", QKeySequence(Qt::ALT | Qt::Key_End));

    BindCommand(miCopyPgn_, &TForm1::miCopyPgnClick);
    BindCommand(miFirstPos_, &TForm1::miFirstPosClick);
    BindCommand(miPrevMove_, &TForm1::miPrevMoveClick);
    BindCommand(miNextMove_, &TForm1::miNextMoveClick);
    BindCommand(miLastPos_, &TForm1::miLastPosClick);
}

void TForm1::ShowGameState() {
    if (miFirstPos_ == nullptr) return;
    const Game& g = editor_.KeptGame();
    const bool back = g.Index() > 0;
    const bool forward = g.Index() < g.Plies();
    miFirstPos_->setEnabled(back);
    miPrevMove_->setEnabled(back);
    miNextMove_->setEnabled(forward);
    miLastPos_->setEnabled(forward);
    moves_->SetGamePlace(ToQString(GameStatusText(g)));
}

void TForm1::StepGame(int index) {
    // What a paste said of the games it held stays while the board steps.
    stepping_ = true;
    editor_.StepTo(index);
    stepping_ = false;
}

void TForm1::miFirstPosClick() {
    StepGame(0);
}

void TForm1::miPrevMoveClick() {
    StepGame(editor_.KeptGame().Index() - 1);
}

void TForm1::miNextMoveClick() {
    StepGame(editor_.KeptGame().Index() + 1);
}

void TForm1::miLastPosClick() {
    StepGame(editor_.KeptGame().Plies());
}

void TForm1::miCopyPgnClick() {
    ctx_.platform.clipboard->SetText(WritePgn(editor_.KeptGame()));
}

void TForm1::WriteLastGame() {
    WriteFileAtomic(LastGamePath(ctx_), KeptGameText(editor_.KeptGame()),
                    {.linksWithin = ctx_.PrefsDir, .noteDir = {}});
}

std::string TForm1::GameStoreFailureText(const std::string& reason) const {
    return Sj("棋譜を保存できませんでした。\r\nファイル: ") + PathForMessage(LastGamePath(ctx_)) +
           Sj("\r\n理由: ") + reason;
}

void TForm1::ReadLastGame() {
    const std::string path = LastGamePath(ctx_);
    std::string text;
    try {
        if (!ReadFileBytes(path, text, MaxLastGameBytes)) return; // nothing stored: no message
    } catch (const KivoError& e) {
        throw KivoError(Sj("前回の棋譜を読み込めませんでした。\r\nファイル: ") +
                        PathForMessage(path) + Sj("\r\n理由: ") + e.Text());
    }
    // A file that holds no game, or moves that do not lead to the position restored,
    // give nothing back: the position stands on its own, as it was stored.
    Game g = RestoreKeptGame(text, editor_.Board(), editor_.Settings());
    if (g.Plies() > 0) editor_.AttachGame(std::move(g));
}

} // namespace kivo
