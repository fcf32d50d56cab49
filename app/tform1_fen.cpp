// FEN copy and paste, and the text diagram with the FEN.
#include "app/tform1.h"

#include "app/statusmoves.h"
#include "fen/fenreader.h"
#include "fen/fenwriter.h"
#include "platform/qtcodec.h"
#include "textdiag/txtdiacopy.h"
#include "textdiag/txtdiaread.h"
#include "ui_tform1.h"

namespace kivo {

void TForm1::FEN2Buff() {
    kivo::FEN2Buff(editor_.Board(), editor_.Settings(), ctx_.textDiag.BefFEN, ctx_.textDiag.AftFEN,
                   FenBuff_);
}

void TForm1::BBtnCopyFENClick() {
    FEN2Buff();
    ctx_.platform.clipboard->SetText(FenBuff_);
    FlashStatusWarnings();
}

void TForm1::BtnFENPasteClick() {
    IClipboard& clipboard = *ctx_.platform.clipboard;
    if (!clipboard.HasText()) return;
    PasteFENText(clipboard.GetText());
}

void TForm1::PasteFENText(const std::string& cp932) {
    // A FEN record (also where the plain reading gives up, after a date or in a
    // link), else a text diagram of the loaded template, else a piece list or a PGN
    // game.
    std::string notice;
    const PasteOutcome r = editor_.Paste(cp932, ctx_.textDiag, &notice);
    if (r == PasteOutcome::Not64Squares) ctx_.platform.messages->Error(this, Not64SqrsMessage());
    // The move bar says how many games the text held and where the reading stopped.
    if ((r == PasteOutcome::Applied || r == PasteOutcome::GameRead) && moves_ != nullptr)
        moves_->SetGameNotice(ToQString(notice));
}

void TForm1::CopyTxtDiaFEN(bool append) {
    // The diagram first: a rank line outside the template abandons the copy
    // before the FEN buffer or the clipboard changes.
    // With the board turned, the diagram seen from Black's side when there is a
    // template for it; the texts around the FEN and the counts are always those of
    // TextDiag.txt.
    const bool bk = ctx_.imgSpec.geo.Flipped && ctx_.textDiagBk;
    const std::vector<std::string> work =
        MakeTxtDia(bk ? *ctx_.textDiagBk : ctx_.textDiag, editor_.Board());
    FEN2Buff();
    const PcCounts counts = CountPcs(editor_.Board());
    std::string text = TxtDiaText(work, WithNum_, ctx_.textDiag, std::to_string(counts.white),
                                  std::to_string(counts.black), FenBuff_);
    IClipboard& clipboard = *ctx_.platform.clipboard;
    if (append) text.insert(0, clipboard.GetText());
    clipboard.SetText(text);
    FlashStatusWarnings();
}

void TForm1::BitBtnCopyBothMouseUp(Qt::KeyboardModifiers modifiers) {
    CopyTxtDiaFEN(modifiers.testFlag(Qt::ShiftModifier));
}

void TForm1::miCopyTxtDiaFENClick() {
    CopyTxtDiaFEN(false);
}

void TForm1::miWithNumClick() {
    WithNum_ = !WithNum_;
}

void TForm1::mMiscClick() {
    ui_->miWithNum->setChecked(WithNum_);
}

} // namespace kivo
