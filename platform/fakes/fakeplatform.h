// Fakes of the platform interfaces for tests: they record what the program asked
// and answer as a test tells them, without blocking.
#pragma once

#include "platform/platform.h"

#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace kivo {

class FakeClipboard final : public IClipboard {
public:
    std::optional<std::string> text; // nothing: the clipboard holds no text
    bool holdsPicture = false;       // some other format; gone after SetText
    QImage image;                    // the picture SetImage put there (null: none)
    // GetText / SetText throw the clipboard's KivoError (HasText never fails).
    bool failGet = false, failSet = false;
    int setCount = 0;
    bool HasText() override;
    std::string GetText() override;
    void SetText(const std::string& cp932) override;
    void SetImage(const QImage& picture) override;
};

class FakeMessageBoxes final : public IMessageBoxes {
public:
    enum class Kind { Error, Info, ErrorReport, Question, Proceed, Save };
    struct Box {
        Kind kind;
        std::string caption; // code page 932, as the real box would show it
        std::string text;    // code page 932, as the real box would show it
    };
    std::vector<Box> boxes;
    bool answerYes = true;
    bool answerProceed = false;                 // AskProceed: the default button, stay
    SaveAnswer answerSave = SaveAnswer::Cancel; // AskSave: the default button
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

class FakeDocumentsFolder final : public IDocumentsFolder {
public:
    std::optional<std::string> path; // nothing: the query fails
    std::optional<std::string> DocumentsPath() override { return path; }
};

class FakeSaveDialog final : public ISaveDialog {
public:
    std::vector<SaveDialogRequest> requests;
    std::optional<std::string> answer; // nothing: the user cancels
    int chosenFilter = 0;              // the filter the user picks when accepting
    std::optional<std::string> Run(QWidget* parent, const SaveDialogRequest& request) override;
    int ChosenFilter() const override { return chosen_; }

private:
    int chosen_ = 0;
};

class FakeOpenDialog final : public IOpenDialog {
public:
    std::vector<OpenDialogRequest> requests;
    std::optional<std::string> answer; // nothing: the user cancels
    std::optional<std::string> Run(QWidget*, const OpenDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
};

class FakeProcessLauncher final : public IProcessLauncher {
public:
    struct Start {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<Start> starts;
    bool succeed = true;
    bool StartDetached(const std::string& program, const std::vector<std::string>& args) override;
};

class FakeDocumentOpener final : public IDocumentOpener {
public:
    std::vector<std::string> opened;
    bool succeed = true;
    // The desktop, asked, finds no program: noProgram runs (at once, here).
    bool noProgram = false;
    bool Open(const std::string& nativePath, std::function<void()> noProgram) override;
};

class FakeClipboardKeeper final : public IClipboardKeeper {
public:
    std::string mimeType, bytes; // what was remembered last
    int keepCalls = 0;
    void Remember(const std::string& mime, const std::string& data) override {
        mimeType = mime;
        bytes = data;
    }
    void KeepAfterExit() override { ++keepCalls; }
};

struct FakePlatform {
    FakeClipboard clipboard;
    FakeMessageBoxes messages;
    FakeDocumentsFolder documents;
    FakeSaveDialog saveDialog;
    FakeProcessLauncher launcher;
    FakeDocumentOpener opener;
    FakeClipboardKeeper clipboardKeeper;
    FakeOpenDialog openDialog;
    FakeSaveDialog gameSaveDialog;
    Platform View() {
        Platform p{&clipboard, &messages, &documents, &saveDialog, &launcher, &opener};
        p.clipboardKeeper = &clipboardKeeper;
        p.openDialog = &openDialog;
        p.gameSaveDialog = &gameSaveDialog;
        return p;
    }
};

} // namespace kivo
