// The last position kept across runs, the picture export, help and About.
#include "app/tform1.h"

#include "app/helpcmd.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "export/gifwriter.h"
#include "export/picturename.h"
#include "export/pngwriter.h"
#include "platform/fileio.h"

#include <vector>

namespace kivo {

namespace {

std::string LastEditingPath(const AppContext& ctx) {
    return ctx.PrefsDir + "LastEditing.dta";
}

// Where the save dialog opens: the folder of the picture saved last while that
// folder exists, else the documents folder (the one that holds kivo_Prefs).
std::string SaveDialogFolder(const AppContext& ctx) {
    const std::string last = ctx.options.Get("SaveFolder");
    if (DirExists(last)) return last;
    std::string documents = ctx.PrefsDir;
    while (!documents.empty() && documents.back() == '/') documents.pop_back();
    const std::size_t slash = documents.rfind('/');
    return slash == std::string::npos ? std::string() : documents.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

void TForm1::WriteLastEditing() {
    FEN2Buff();
    // The old file stays whole until the new one is complete on disk: a full disk
    // or a vanished folder must not cost the position stored last.
    WriteTextFileAtomic(LastEditingPath(ctx_), {FenBuff_},
                        {.linksWithin = ctx_.PrefsDir, .noteDir = {}});
}

std::string TForm1::StoreFailureText(const std::string& reason) const {
    return Sj("局面を保存できませんでした。\r\nファイル: ") +
           PathForMessage(LastEditingPath(ctx_)) + Sj("\r\n理由: ") + reason;
}

std::optional<std::string> TForm1::StorePosition() {
    bool positionStored = false;
    return Store(positionStored);
}

std::optional<std::string> TForm1::Store(bool& positionStored) {
    // The piece in the hand goes back first, so the whole position is stored.
    EndDragPuttingBack();
    positionStored = false;
    auto failure = [](auto&& write) -> std::optional<std::string> {
        try {
            write();
            return std::nullopt;
        } catch (const KivoError& e) {
            return e.Text();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    };
    if (auto reason = failure([this] { WriteLastEditing(); })) return StoreFailureText(*reason);
    positionStored = true;
    // Then the moves that led to it. Should this fail, the file left from before
    // gives its moves back only to a position they lead to.
    if (auto reason = failure([this] { WriteLastGame(); })) return GameStoreFailureText(*reason);
    return std::nullopt;
}

void TForm1::ReadLastEditing() {
    // kivo's own code page 932 bytes, taken as they are.
    std::string line;
    if (!ReadFirstLine(LastEditingPath(ctx_), line)) return; // nothing stored: no message
    // The stored line goes straight to the paste logic; the clipboard keeps what the
    // user had copied.
    PasteFENText(line);
}

void TForm1::BBtnSaveDiagClick() {
    // The first two filters write GIF files, as they always did; PNG comes after them.
    // With a twin of the pictures, two more write the board at twice the size.
    enum { AllFilter, GraphicFilter, PngFilter, GifLargeFilter, PngLargeFilter };
    const bool twin = ctx_.imgSpec.TwinNamed();
    auto isPng = [](int f) { return f == PngFilter || f == PngLargeFilter; };
    ISaveDialog& dialog = *ctx_.platform.saveDialog;
    SaveDialogRequest request;
    request.folder = SaveDialogFolder(ctx_);
    request.filters = {{"All", "*"},
                       {"Graphic", "*.bmp *.gif *.png *.jpg *.dib *.tif *.jpe *.tiff *.jpeg"},
                       {"PNG", "*.png"}};
    if (twin) {
        request.filters.push_back({Sj("GIF 2倍サイズ"), "*.gif"});
        request.filters.push_back({Sj("PNG 2倍サイズ"), "*.png"});
    }
    // The dialog opens on the filter chosen last; the suggestion carries its extension.
    const std::string suggestedExt = isPng(dialog.ChosenFilter()) ? "png" : "gif";
    request.title = Sj("イメージを保存");
    request.suggestedName = NextImgFileName(ctx_.LstFGName) + "." + suggestedExt;
    request.defaultSuffix = suggestedExt;
    const std::optional<std::string> chosen = dialog.Run(this, request);
    if (!chosen) return;
    const int filter = dialog.ChosenFilter();
    // A typed .gif or .png names the format; any other extension, or none, gets
    // the chosen filter's (GIF for All and Graphic).
    const PictureFormat format =
        FormatOfName(*chosen, isPng(filter) ? PictureFormat::Png : PictureFormat::Gif);
    const bool png = format == PictureFormat::Png;
    const bool large = twin && filter >= GifLargeFilter;
    if (large) LoadTwinPictures(); // read at the first picture saved large

    const std::string finalPath = DelFileExt(*chosen) + (png ? ".png" : ".gif");
    // The dialog asked about the name chosen in it; a different file under the
    // final name is not replaced without asking too.
    if (finalPath != *chosen && FileExists(finalPath)) {
        const std::string name = PathForMessage(FileNamePart(finalPath));
        if (!ctx_.platform.messages->AskYesNo(this, request.title,
                                              name + Sj(" は既に存在します。\r\n置き換えますか？")))
            return;
    }
    const QImage& picture = large ? ctx_.imgSpec.BrdBmp2x : ctx_.imgSpec.BrdBmp;
    // The temporary file beside the picture is noted in the preferences folder until
    // it has its final name, so that a start after a kill removes it.
    if (png)
        WritePng(picture, finalPath, ctx_.PrefsDir);
    else
        WriteGif(picture, finalPath, ctx_.PrefsDir);
    // The picture is saved: what follows only helps the next save, and a failure
    // of it says so.
    std::string message;
    try {
        WriteLstFGName(ctx_.PrefsDir, finalPath, ctx_.LstFGName);
    } catch (const KivoError& e) {
        std::string prefs = ctx_.PrefsDir;
        if (prefs.size() > 1) prefs.pop_back();
        message = Sj("画像は保存しました: ") + PathForMessage(finalPath) +
                  Sj("\r\n次に提案するファイル名の番号だけを記憶できませんでした"
                     "（この実行の間は続きの番号を提案します）。\r\nファイル: LstFGName.dta"
                     "\r\nフォルダー: ") +
                  PathForMessage(prefs) + Sj("\r\n理由: ") + e.Text();
    }
    FlashStatusWarnings();
    std::string folder = ExtractFileDir(finalPath);
    if (folder.size() > 1) folder.pop_back(); // without its last "/"
    // The folder is only where the next dialog opens; kept for this run in any case.
    ctx_.options.Set("SaveFolder", folder);
    if (auto failure = ctx_.options.UnreportedFailure())
        message += (message.empty() ? "" : "\r\n\r\n") + *failure;
    if (!message.empty()) throw KivoError(message);
}

void TForm1::RememberOption(std::string_view name, std::string_view value) {
    ctx_.options.Set(name, value);
    if (auto failure = ctx_.options.UnreportedFailure()) throw KivoError(*failure);
}

void TForm1::miCopyImgClick() {
    // The pixels a GIF of the board would hold, so that a pasted picture and a saved
    // one are the same.
    ctx_.platform.clipboard->SetImage(GifPixels(ctx_.imgSpec.BrdBmp));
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
