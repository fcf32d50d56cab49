/*
 * Fakes of the clipboard, message boxes, dialogs, process launcher and document opener: each call
 * is appended to a public record and answered from a public field a test sets beforehand. The
 * clipboard fakes a failure by throwing the same KivoError for reading or writing, and keeps at
 * most one format at a time.
 */
#include "platform/fakes/fakeplatform.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/qtplatform.h"

namespace kivo {

namespace {
[[noreturn]] void ThrowClipboardError() {
    throw KivoError(Sj("クリップボードを開くことができません"));
}
} // namespace

bool FakeClipboard::HasText() {
    return text.has_value();
}

// failGet is checked before the contents, so a failing read throws even on an empty clipboard;
// with no text it returns an empty string.
std::string FakeClipboard::GetText() {
    if (failGet) ThrowClipboardError();
    return text.value_or(std::string());
}

void FakeClipboard::SetText(const std::string& cp932) {
    if (failSet) ThrowClipboardError();
    text = cp932;
    holdsPicture = false; // setting the text empties every other format
    image = QImage();
    ++setCount;
}

// Clearing the text makes HasText false afterwards; setCount counts text and picture writes alike.
void FakeClipboard::SetImage(const QImage& picture) {
    if (failSet) ThrowClipboardError();
    text.reset();
    holdsPicture = true;
    image = picture;
    ++setCount;
}

void FakeMessageBoxes::Error(QWidget*, const std::string& cp932) {
    boxes.push_back({Kind::Error, Sj("エラー"), cp932});
}

void FakeMessageBoxes::Info(QWidget*, const std::string& cp932) {
    boxes.push_back({Kind::Info, Sj("情報"), cp932});
}

// The recorded caption is "kivo" and the text has gone through ErrorReportText, as the real box
// shows it.
void FakeMessageBoxes::ErrorReport(QWidget*, const std::string& cp932) {
    boxes.push_back({Kind::ErrorReport, "kivo", ErrorReportText(cp932)});
}

bool FakeMessageBoxes::AskYesNo(QWidget*, const std::string& cp932Caption,
                                const std::string& cp932Text) {
    boxes.push_back({Kind::Question, cp932Caption, cp932Text});
    return answerYes;
}

bool FakeMessageBoxes::AskProceed(QWidget*, const std::string& cp932Caption,
                                  const std::string& cp932Text, const std::string&,
                                  const std::string&) {
    boxes.push_back({Kind::Proceed, cp932Caption, cp932Text});
    return answerProceed;
}

IMessageBoxes::SaveAnswer FakeMessageBoxes::AskSave(QWidget*, const std::string& cp932Caption,
                                                    const std::string& cp932Text,
                                                    const std::string&, const std::string&,
                                                    const std::string&) {
    boxes.push_back({Kind::Save, cp932Caption, cp932Text});
    return answerSave;
}

// chosen_ changes only when the dialog is accepted, so after a cancel ChosenFilter still gives the
// previous pick.
std::optional<std::string> FakeSaveDialog::Run(QWidget*, const SaveDialogRequest& request) {
    requests.push_back(request);
    if (answer) chosen_ = chosenFilter;
    return answer;
}

bool FakeProcessLauncher::StartDetached(const std::string& program,
                                        const std::vector<std::string>& args) {
    starts.push_back({program, args});
    return succeed;
}

// The no-program callback runs only on a successful open with noProgram set and a callback given;
// the call is recorded either way.
bool FakeDocumentOpener::Open(const std::string& nativePath, std::function<void()> onNoProgram) {
    opened.push_back(nativePath);
    if (succeed && noProgram && onNoProgram) onNoProgram();
    return succeed;
}

} // namespace kivo
