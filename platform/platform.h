// What the program asks of the desktop, behind small interfaces so that tests can
// put fakes in their place (platform/fakes). Texts are code page 932 bytes; paths
// are native paths (UTF-8 on Linux).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace kivo {

// The shared clipboard, opened and closed for every single access.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool HasText() = 0;
    // The clipboard's text, empty when it holds none. Throws KivoError
    // ("クリップボードを開くことができません") when the clipboard cannot be read.
    virtual std::string GetText() = 0;
    // Replaces everything the clipboard holds, in every format, by the text.
    // Throws KivoError ("クリップボードを開くことができません") on failure.
    virtual void SetText(const std::string& cp932) = 0;
    // Replaces everything the clipboard holds by a picture, offered in the image
    // formats the desktop knows (PNG first). Throws KivoError
    // ("クリップボードを開くことができません") on failure.
    virtual void SetImage(const QImage& image) = 0;
};

// Keeps what kivo copied on the clipboard after kivo ends (see clipboardkeeper.h):
// a clipboard manager takes it over where one runs, else a small standard program
// (xclip on X11, wl-copy on Wayland) serves it until another program copies.
class IClipboardKeeper {
public:
    virtual ~IClipboardKeeper() = default;
    // Remembers data kivo has just put on the clipboard: its MIME type (e.g.
    // "text/plain;charset=utf-8", "image/png") and its bytes. Replaces what was
    // remembered before.
    virtual void Remember(const std::string& mimeType, const std::string& bytes) = 0;
    // Called once at exit, while the display is still open. Keeps the remembered
    // data when kivo still owns the clipboard and still holds that data there; does
    // nothing otherwise. Returns without waiting for the keeping program.
    virtual void KeepAfterExit() = 0;
};

// Modal message boxes, always with the single button "OK".
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Caption "エラー", error icon.
    virtual void Error(QWidget* parent, const std::string& cp932) = 0;
    // Caption "情報", information icon.
    virtual void Info(QWidget* parent, const std::string& cp932) = 0;
    // The window's standard error report: caption "kivo", error icon, the failure's
    // text with a full stop added when its last character sorts after ".".
    virtual void ErrorReport(QWidget* parent, const std::string& cp932) = 0;
    // A question with the buttons Yes and No (used before replacing a file).
    virtual bool AskYesNo(QWidget* parent, const std::string& cp932Caption,
                          const std::string& cp932Text) = 0;
    // A warning that offers to go on all the same: the buttons `proceed` and
    // `stay`; `stay` is the default button and the answer to Esc. True when the
    // user chose `proceed`. Button texts may carry an access key ("&Q").
    virtual bool AskProceed(QWidget* parent, const std::string& cp932Caption,
                            const std::string& cp932Text, const std::string& cp932Proceed,
                            const std::string& cp932Stay) = 0;
    // A question with three answers before something unsaved is given up: the
    // buttons save, discard and cancel (the texts given); cancel is the default
    // button and the answer to Esc and to closing the box.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer AskSave(QWidget* parent, const std::string& cp932Caption,
                               const std::string& cp932Text, const std::string& cp932Save,
                               const std::string& cp932Discard, const std::string& cp932Cancel) = 0;
};

// The user's documents folder.
class IDocumentsFolder {
public:
    virtual ~IDocumentsFolder() = default;
    // The absolute path without a trailing "/", or nothing when the query fails.
    virtual std::optional<std::string> DocumentsPath() = 0;
};

// The save-file dialog.
struct SaveDialogRequest {
    std::string title;         // code page 932
    std::string suggestedName; // code page 932, no folder
    std::string defaultSuffix; // without the dot, e.g. "gif"
    std::string folder;        // native; where the dialog opens (empty: the platform's choice)
    // Filters as (name, patterns) pairs, e.g. {"All", "*"}, {"Graphic", "*.bmp *.gif"}.
    std::vector<std::pair<std::string, std::string>> filters;
};
class ISaveDialog {
public:
    virtual ~ISaveDialog() = default;
    // The chosen full path (native), or nothing when the user cancels. The dialog
    // asks before replacing an existing file, refuses (saying why, and staying open)
    // a read-only file and a file in a write-protected folder (CheckSaveTarget),
    // and remembers the filter chosen last.
    virtual std::optional<std::string> Run(QWidget* parent, const SaveDialogRequest& request) = 0;
    // The position in the request's filters of the filter chosen at the last showing
    // the user accepted (0 before the first one); the next showing offers it again.
    virtual int ChosenFilter() const = 0;
};

// The open-file dialog.
struct OpenDialogRequest {
    std::string title;  // code page 932
    std::string folder; // native; where the dialog opens (empty: the platform's choice)
    // Filters as (name, patterns) pairs, as for the save dialog.
    std::vector<std::pair<std::string, std::string>> filters;
};
class IOpenDialog {
public:
    virtual ~IOpenDialog() = default;
    // The chosen existing file's full path (native), or nothing when the user cancels.
    virtual std::optional<std::string> Run(QWidget* parent, const OpenDialogRequest& request) = 0;
};

// Starting other programs and opening documents.
class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    // Starts a program detached, without a shell. True when it started.
    virtual bool StartDetached(const std::string& program,
                               const std::vector<std::string>& args) = 0;
};
class IDocumentOpener {
public:
    virtual ~IDocumentOpener() = default;
    // Asks the desktop to open a document with its default program. False when
    // the desktop could not even be asked. Where the desktop answers later that
    // it has no program for the document, `noProgram` runs then, on the
    // user-interface thread (never after the opener is gone).
    virtual bool Open(const std::string& nativePath, std::function<void()> noProgram) = 0;
};

// The set the application hands to its window. Not owned.
struct Platform {
    IClipboard* clipboard = nullptr;
    IMessageBoxes* messages = nullptr;
    IDocumentsFolder* documents = nullptr;
    ISaveDialog* saveDialog = nullptr;
    IProcessLauncher* launcher = nullptr;
    IDocumentOpener* opener = nullptr;
    IClipboardKeeper* clipboardKeeper = nullptr;
    // The dialogs of the game files: a save dialog of their own, so that the
    // picture's dialog keeps the filter chosen for pictures.
    IOpenDialog* openDialog = nullptr;
    ISaveDialog* gameSaveDialog = nullptr;
};

} // namespace kivo
