// The Qt implementations of the platform interfaces.
#pragma once

#include "platform/platform.h"

#include <QString>
#include <memory>

class QObject;

class QCoreApplication;
class QTranslator;

namespace kivo {

class QtClipboard final : public IClipboard {
public:
    // The keeper learns every text and picture set here; null: nothing is kept after exit.
    explicit QtClipboard(IClipboardKeeper* keeper = nullptr) : keeper_(keeper) {}
    bool HasText() override;
    std::string GetText() override;
    void SetText(const std::string& cp932) override;
    void SetImage(const QImage& image) override;

private:
    IClipboardKeeper* keeper_;
};

class QtClipboardKeeper final : public IClipboardKeeper {
public:
    void Remember(const std::string& mimeType, const std::string& bytes) override;
    void KeepAfterExit() override;

private:
    std::string mime_, bytes_;
};

class QtMessageBoxes final : public IMessageBoxes {
public:
    void Error(QWidget* parent, const std::string& cp932) override;
    void Info(QWidget* parent, const std::string& cp932) override;
    void ErrorReport(QWidget* parent, const std::string& cp932) override;
    bool AskYesNo(QWidget* parent, const std::string& cp932Caption,
                  const std::string& cp932Text) override;
    bool AskProceed(QWidget* parent, const std::string& cp932Caption, const std::string& cp932Text,
                    const std::string& cp932Proceed, const std::string& cp932Stay) override;
    SaveAnswer AskSave(QWidget* parent, const std::string& cp932Caption,
                       const std::string& cp932Text, const std::string& cp932Save,
                       const std::string& cp932Discard, const std::string& cp932Cancel) override;
};

class QtDocumentsFolder final : public IDocumentsFolder {
public:
    std::optional<std::string> DocumentsPath() override;
};

class QtSaveDialog final : public ISaveDialog {
public:
    std::optional<std::string> Run(QWidget* parent, const SaveDialogRequest& request) override;
    int ChosenFilter() const override { return lastFilterIndex_; }

private:
    QString lastFilter_;      // the filter chosen last, offered again at the next showing
    int lastFilterIndex_ = 0; // its position in the filters
};

class QtOpenDialog final : public IOpenDialog {
public:
    std::optional<std::string> Run(QWidget* parent, const OpenDialogRequest& request) override;
};

class QtProcessLauncher final : public IProcessLauncher {
public:
    bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;
};

// Opens documents with xdg-open where it is installed, and hears from its exit
// status when no program was found (xdg-open's status 3); without xdg-open, Qt's
// own desktop services. The xdg-open processes it waits for end with it; what
// they started (a browser) goes on running.
class QtDocumentOpener final : public IDocumentOpener {
public:
    QtDocumentOpener();
    ~QtDocumentOpener() override;
    bool Open(const std::string& nativePath, std::function<void()> noProgram) override;

private:
    std::unique_ptr<QObject> processes_; // parent of the running xdg-open processes
};

// All of the above, owned together.
struct QtPlatform {
    QtClipboardKeeper clipboardKeeper;
    QtClipboard clipboard{&clipboardKeeper};
    QtMessageBoxes messages;
    QtDocumentsFolder documents;
    QtSaveDialog saveDialog;
    QtProcessLauncher launcher;
    QtDocumentOpener opener;
    QtOpenDialog openDialog;
    QtSaveDialog gameSaveDialog;
    Platform View() {
        Platform p{&clipboard, &messages, &documents, &saveDialog, &launcher, &opener};
        p.clipboardKeeper = &clipboardKeeper;
        p.openDialog = &openDialog;
        p.gameSaveDialog = &gameSaveDialog;
        return p;
    }
};

// Installs Qt's own Japanese translations (standard buttons, the file dialog, the
// edit fields' context menus) in the application, whatever the system's language:
// kivo speaks Japanese only. The translator belongs to the application; nothing
// is installed (and null is returned) when the catalogue is missing: Qt then
// stays in English.
QTranslator* InstallQtJapanese(QCoreApplication& app);

// The text the standard error report shows for a failure's text: a full stop is
// added when the last character sorts after ".".
std::string ErrorReportText(const std::string& cp932);

// A message as its box shows it: a line longer than maxLine characters (a value
// of megabytes from a damaged file) is cut there and ends in "…", so that the box
// stays readable and is laid out at once. Shorter lines are kept as they are.
QString ShortLinesForDisplay(const QString& text, qsizetype maxLine = 500);

} // namespace kivo
