// The last position kept across runs, the picture export, help and About.
#include "app/tform1.h"

#include "app/gifwriter.h"
#include "app/helpcmd.h"
#include "app/picturename.h"
#include "platform/cp932.h"
#include "platform/fileio.h"

#include <vector>

namespace kivo {

namespace {

std::string LastEditingPath(const AppContext& ctx) {
    return ctx.PrefsDir + "LastEditing.dta";
}

} // namespace

void TForm1::WriteLastEditing() {
    FEN2Buff();
    // The old file stays whole until the new one is complete on disk: a full disk
    // or a vanished folder must not cost the position stored last.
    WriteTextFileAtomic(LastEditingPath(ctx_), {FenBuff_});
}

void TForm1::ReadLastEditing() {
    std::vector<std::string> lines;
    if (!ReadTextFile(LastEditingPath(ctx_), lines)) return; // nothing stored: no message
    // The stored line goes straight to the paste logic; the clipboard keeps what the
    // user had copied.
    PasteFENText(lines.empty() ? std::string() : lines.front());
}

void TForm1::BBtnSaveDiagClick() {
    SaveDialogRequest request;
    request.title = Sj("イメージを保存");
    request.suggestedName = NextImgFileName(ctx_.LstFGName) + ".gif";
    request.defaultSuffix = "gif";
    request.filters = {{"All", "*"},
                       {"Graphic", "*.bmp *.gif *.png *.jpg *.dib *.tif *.jpe *.tiff *.jpeg"}};
    const std::optional<std::string> chosen = ctx_.platform.saveDialog->Run(this, request);
    if (!chosen) return;

    // Always a GIF file, whatever extension was typed or shown.
    const std::string finalPath = DelFileExt(*chosen) + ".gif";
    // The dialog asked about the name chosen in it; a different file under the
    // final name is not replaced without asking too.
    if (finalPath != *chosen && FileExists(finalPath)) {
        const std::string name = Utf8ToCp932(FileNamePart(finalPath));
        if (!ctx_.platform.messages->AskYesNo(this, request.title,
                                              name + Sj(" は既に存在します。\r\n置き換えますか？")))
            return;
    }
    WriteGif(ctx_.imgSpec.BrdBmp, finalPath);
    WriteLstFGName(ctx_.PrefsDir, finalPath, ctx_.LstFGName);
}

void TForm1::miHelpClick() {
    const Platform& p = ctx_.platform;
    OpenUserGuide(*p.launcher, *p.opener, *p.messages, this, ctx_.PrefsDir, ctx_.ExeDir);
}

void TForm1::miAboutClick() {
    ctx_.platform.messages->Info(
        this, "kivo 1.0.0\r\na chess diagram editor\r\n\r\nfor QVLR\r\namici sumus");
}

} // namespace kivo
