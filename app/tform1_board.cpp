// Board drawing and the fitting of the window to the board picture.
#include "app/boardfocus.h"
#include "app/clientarea.h"
#include "app/tform1.h"
#include "boardview/canvas.h"
#include "boardview/drawing.h"
#include "bytetext/cp932.h"
#include "platform/qtcodec.h"
#include "ui_tform1.h"

namespace kivo {

void TForm1::AdjustWdnwSizeAndLocOfPcsCount() {
    Geometry& g = ctx_.imgSpec.geo;
    // The window never gets narrower or lower than its minimums; the raised values
    // stay, the piece box keeps the place the picture gave it.
    const WindowFit fit = FitWindow(g);
    g.ExtraWidth = fit.ExtraWidth;
    g.ExtraHeight = fit.ExtraHeight;
    // The controls anchored to the right or bottom edge move with it.
    SetClientSize(fit.ClientWidth, fit.ClientHeight);

    const Rect& box = g.PcsBoxRect;
    Ui::TForm1& ui = *Controls();
    // Where the window was widened to make room for a box of large squares, the
    // white count went right with the edge; it belongs above the box's left column.
    for (QWidget* w :
         {static_cast<QWidget*>(ui.SttTxtLabelWt), static_cast<QWidget*>(ui.SttTxtNumWt)}) {
        w->move(w->x() - fit.BoxWidening, w->y());
    }
    // The black count ends at the right edge of the piece box.
    ui.SttTxtLabelBk->move(box.Right - ui.SttTxtLabelBk->width(), ui.SttTxtLabelBk->y());
    ui.SttTxtNumBk->move(box.Right - ui.SttTxtNumBk->width(), ui.SttTxtNumBk->y());
    // The settings panel is centred in the height above the copy button.
    ui.PnlFEN->move(ui.PnlFEN->x(), (ui.BBtnCopyFEN->y() - ui.PnlFEN->height()) / 2);
    // The caption is centred under the piece box.
    ui.LblKomabako->move(box.Left + g.SqrSize + 2 - ui.LblKomabako->width() / 2, box.Bottom + 9);
    Board()->Fit();
    PieceBox()->Fit();
}

void TForm1::InnerDrawBrd() {
    kivo::InnerDrawBrd(ctx_.board, ctx_.imgSpec, editor_.Board());
}

void TForm1::DrawTheBrd() {
    kivo::DrawTheBrd(*canvas_, ctx_.board, ctx_.imgSpec, editor_.Board());
    Client()->ShowCanvasChanges();
}

void TForm1::DrawPcsBox() {
    kivo::DrawPcsBox(*canvas_, ctx_.imgSpec);
    Client()->ShowCanvasChanges();
}

void TForm1::FormPaint() {
    // The board as last composed, and the piece box; nothing is recomposed.
    CopyBrdImg(*canvas_, ctx_.board, ctx_.imgSpec);
    DrawPcsBox();
}

void TForm1::LoadTwinPictures() {
    if (ctx_.board.HasTwin()) return;
    LoadTwin(ctx_.imgSpec);
    StartComposedBoard(ctx_.board, ctx_.imgSpec);
    InnerDrawBrd(); // the twin's squares, for the position shown
}

void TForm1::AskForTwinCanvas() {
    if (twinAsked_ || twinFailed_ || canvas_->HasTwin() || !ctx_.imgSpec.TwinNamed()) return;
    twinAsked_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            twinAsked_ = false;
            RunCommand([this] { UseTwinCanvas(); });
        },
        Qt::QueuedConnection);
}

void TForm1::UseTwinCanvas() {
    if (canvas_->HasTwin() || editor_.Dragging() || twinFailed_ || !ctx_.imgSpec.TwinNamed())
        return;
    try {
        LoadTwinPictures();
    } catch (...) {
        twinFailed_ = true; // said once; the screen shows the canvas enlarged
        throw;
    }
    canvas_->EnableTwin(true);
    FormPaint();
}

void TForm1::miFlipBoardClick() {
    // Not while a piece is dragged: the pixels kept under it belong to the old view.
    if (editor_.Dragging() || !ctx_.imgSpec.CanFlip()) {
        ShowFlipCommand(); // the check mark as it was
        return;
    }
    try {
        // The first turn reads Black's picture, which may have gone bad since.
        SetFlipped(ctx_.imgSpec, !ctx_.imgSpec.geo.Flipped);
        StartComposedBoard(ctx_.board, ctx_.imgSpec);
    } catch (...) {
        ShowFlipCommand(); // the check mark as it was
        throw;
    }
    DrawTheBrd();
    Board()->Turned();
    ShowFlipCommand();
    RememberOption("Flipped", ctx_.imgSpec.geo.Flipped ? "1" : "0");
}

void TForm1::ShowFlipCommand() {
    QAction* flip = ui_->miFlipBoard;
    const bool can = ctx_.imgSpec.CanFlip();
    flip->setEnabled(can);
    flip->setChecked(ctx_.imgSpec.geo.Flipped);
    // Why the command is grey: the set of pictures has no board seen from Black's side.
    const QString hint = can ? QString()
                             : ToQString(Sj("使用中の盤の絵には黒側から見た盤の絵がありません"
                                            "（ImgSpec.txt の BrdImgBk）"));
    flip->setToolTip(can ? flip->text().remove(QLatin1Char('&')) : hint);
    flip->setStatusTip(hint);
    ui_->mView->setToolTipsVisible(!can);
}

} // namespace kivo
