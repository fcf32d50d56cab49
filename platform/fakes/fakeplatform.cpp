// Placeholder until the fakes land.
#include "platform/fakes/fakeplatform.h"
namespace kivo {
bool FakeClipboard::HasText() { return text.has_value(); }
std::string FakeClipboard::GetText() { return text.value_or(""); }
void FakeClipboard::SetText(const std::string& t) { text = t; ++setCount; }
void FakeMessageBoxes::Error(QWidget*, const std::string& t) { boxes.push_back({Kind::Error, "", t}); }
void FakeMessageBoxes::Info(QWidget*, const std::string& t) { boxes.push_back({Kind::Info, "", t}); }
void FakeMessageBoxes::ErrorReport(QWidget*, const std::string& t) { boxes.push_back({Kind::ErrorReport, "", t}); }
bool FakeMessageBoxes::AskYesNo(QWidget*, const std::string& c, const std::string& t) { boxes.push_back({Kind::Question, c, t}); return answerYes; }
std::optional<std::string> FakeSaveDialog::Run(QWidget*, const SaveDialogRequest& r) { requests.push_back(r); return answer; }
bool FakeProcessLauncher::StartDetached(const std::string& p, const std::vector<std::string>& a) { starts.push_back({p, a}); return succeed; }
bool FakeDocumentOpener::Open(const std::string& p) { opened.push_back(p); return succeed; }
} // namespace kivo
