// Placeholder until the Qt platform lands.
#include "platform/qtplatform.h"
namespace kivo {
bool QtClipboard::HasText() { return false; }
std::string QtClipboard::GetText() { return {}; }
void QtClipboard::SetText(const std::string&) {}
void QtMessageBoxes::Error(QWidget*, const std::string&) {}
void QtMessageBoxes::Info(QWidget*, const std::string&) {}
void QtMessageBoxes::ErrorReport(QWidget*, const std::string&) {}
bool QtMessageBoxes::AskYesNo(QWidget*, const std::string&, const std::string&) { return false; }
std::optional<std::string> QtDocumentsFolder::DocumentsPath() { return std::nullopt; }
std::optional<std::string> QtSaveDialog::Run(QWidget*, const SaveDialogRequest&) { return std::nullopt; }
bool QtProcessLauncher::StartDetached(const std::string&, const std::vector<std::string>&) { return false; }
bool QtDocumentOpener::Open(const std::string&) { return false; }
std::string ErrorReportText(const std::string& t) { return t; }
} // namespace kivo
