/*
 * Implements the platform interfaces with Qt, plus the few helpers they share. QtClipboard writes
 * text or a PNG-backed image, reads it back to detect failure, and hands the same data to its
 * keeper, which holds only the latest MIME type and bytes until KeepAfterExit compares them with
 * what the clipboard still has and decides whether to start a program that serves them. The
 * message boxes all build their own buttons so the texts and the default and Esc answers are
 * fixed, and long lines are cut by ShortLinesForDisplay. The save dialog checks the target before
 * closing and remembers the last filter between runs; the document opener goes through xdg-open
 * when it is found, reporting a missing program later through a callback.
 */
#include "platform/qtplatform.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/clipboardkeeper.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kivo {

namespace {

// Every clipboard failure in this file ends here, so callers see the same KivoError whatever went
// wrong.
[[noreturn]] void ThrowClipboardError() {
    throw KivoError(Sj("クリップボードを開くことができません"));
}

QClipboard* Clipboard() {
    // qGuiApp is null before a QGuiApplication exists and after it is gone; the clipboard is then
    // reported as unusable instead of being dereferenced.
    QClipboard* cb = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!cb) ThrowClipboardError();
    return cb;
}

// A modal box with one "OK" button.
void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
               const QString& text) {
    // The box starts without standard buttons so that its only button reads "OK" whatever
    // translator is installed; making it both default and escape button means Enter and Esc both
    // close the box.
    QMessageBox box(icon, caption, ShortLinesForDisplay(text), QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

// Qt's file dialog that checks the chosen name before it lets the dialog close:
// a read-only file or a new file in a write-protected folder gets a message and
// the dialog stays open for another choice.
class CheckingFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        // Only the first selected file is checked; an empty selection goes straight to
        // QFileDialog::accept.
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !files.front().isEmpty()) {
            const QString chosen = QDir::cleanPath(files.front());
            const char* why = nullptr;
            switch (CheckSaveTarget(PathFromQString(chosen))) {
            case SaveTarget::ReadOnlyFile:
                why = "このファイルは読み取り専用です。\n別の名前を指定してください。";
                break;
            case SaveTarget::ReadOnlyFolder:
                why = "このフォルダーには書き込めません。\n別のフォルダーを指定してください。";
                break;
            case SaveTarget::Savable:
                break;
            }
            if (why) {
                ShowOkBox(this, QMessageBox::Warning, windowTitle(),
                          chosen + QLatin1Char('\n') + ToQString(Sj(why)));
                // Returning without calling QFileDialog::accept keeps the dialog open with the
                // name still entered.
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QTranslator* InstallQtJapanese(QCoreApplication& app) {
    // The translator is parented to the application and lives as long as it does. On a failed load
    // or install it is deleted and null is returned, leaving Qt's own texts untranslated.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QString ShortLinesForDisplay(const QString& text, qsizetype maxLine) {
    // Each line between CR or LF characters keeps at most maxLine UTF-16 units; the rest of an
    // overlong line is dropped and replaced by one ellipsis. With maxLine 3, "abcdef\nxy" becomes
    // "abc…\nxy". The reservation is capped at 4096 so a huge text does not reserve its full size
    // up front.
    QString out;
    out.reserve(std::min(text.size(), qsizetype{4096}));
    qsizetype lineLength = 0;
    bool cut = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineLength = 0;
            cut = false;
            out += c;
        } else if (lineLength < maxLine) {
            ++lineLength;
            out += c;
        } else if (!cut) {
            // A high surrogate whose partner is cut off goes too.
            if (!out.isEmpty() && out.back().isHighSurrogate()) out.chop(1);
            out += QChar(0x2026); // "…"
            cut = true;
        }
    }
    return out;
}

std::string ErrorReportText(const std::string& cp932) {
    // Find where the last character starts, stepping over double-byte characters
    // so that a trail byte is never taken for a character of its own.
    std::size_t last = std::string::npos;
    // CharBytesAt steps over whole characters, so last ends on the first byte of the final
    // character.
    for (std::size_t i = 0; i < cp932.size(); i += CharBytesAt(cp932, i)) last = i;
    // The byte is compared unsigned, so a double-byte character's lead byte and digits and letters
    // get the full stop, while text ending in ".", "!" or ")" is left alone. An empty text is
    // returned unchanged.
    if (last != std::string::npos && static_cast<unsigned char>(cp932[last]) > '.')
        return cp932 + ".";
    return cp932;
}

// ---- Clipboard -------------------------------------------------------------

bool QtClipboard::HasText() {
    const QMimeData* data = Clipboard()->mimeData();
    // mimeData may be null when the clipboard holds nothing readable, which counts as no text.
    return data && data->hasText();
}

std::string QtClipboard::GetText() {
    // The clipboard text goes through FromClipboardQString rather than FromQString, so pasted
    // no-break and other Unicode spaces arrive as ASCII blanks.
    return FromClipboardQString(Clipboard()->text());
}

void QtClipboard::SetText(const std::string& cp932) {
    QClipboard* cb = Clipboard();
    const QString text = ToQString(cp932);
    cb->setText(text); // replaces every format the clipboard held
    // Qt reports no failure; a clipboard that did not take the text reads back
    // something else.
    if (cb->text() != text) ThrowClipboardError();
    // The keeper gets the UTF-8 form of the text, the same form KeepAfterExit later compares
    // against the clipboard's text.
    if (keeper_) keeper_->Remember(std::string(kTextMime), text.toStdString());
}

// ---- Keeping the clipboard after exit --------------------------------------

namespace {

// Whether a clipboard manager owns the CLIPBOARD_MANAGER selection of kivo's X
// display: Qt's X11 clipboard then hands the clipboard over to it at exit.
bool X11ClipboardManagerRuns() {
    // Off X11 there is no native interface or connection, and no manager is assumed.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    static constexpr char kName[] = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    const xcb_atom_t manager = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);
    if (manager == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr);
    const bool runs = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return runs;
}

} // namespace

void QtClipboardKeeper::Remember(const std::string& mimeType, const std::string& bytes) {
    // Only the latest data is kept; an earlier copy is forgotten.
    mime_ = mimeType;
    bytes_ = bytes;
}

void QtClipboardKeeper::KeepAfterExit() {
    // Nothing remembered, or no application any more, means nothing to keep.
    if (mime_.empty() || !qGuiApp) return;
    QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data) return;
    // Still what kivo put there? (An edit field's own copy replaces it.)
    const bool same = mime_ == kTextMime
                          ? data->text().toStdString() == bytes_
                          : data->data(QString::fromStdString(mime_)).toStdString() == bytes_;
    if (!same) return;
    const std::string platform = QGuiApplication::platformName().toStdString();
    ClipboardAtExit at;
    at.platform = platform;
    at.kivoOwnsClipboard = cb->ownsClipboard();
    // The manager query is a blocking X round trip, so it is made only on xcb and only while kivo
    // owns the clipboard. KeeperCommand decides from these facts whether a keeping program is
    // needed, and StartServing hands it the bytes.
    at.managerRuns = at.kivoOwnsClipboard && platform == "xcb" && X11ClipboardManagerRuns();
    if (const auto command = KeeperCommand(at, mime_)) StartServing(*command, bytes_);
}

void QtClipboard::SetImage(const QImage& image) {
    QClipboard* cb = Clipboard();
    // The QMimeData is owned here until setMimeData hands it to the clipboard, which is why the
    // PNG failure path deletes it before throwing.
    auto* data = new QMimeData;
    // PNG first, made here so that every platform offers it; from the image itself
    // Qt offers the other image formats it can write.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Saving to PNG fails only when Qt cannot encode the image, for example a null image; that is
    // reported as a clipboard failure.
    if (!image.save(&buffer, "PNG")) {
        delete data;
        ThrowClipboardError();
    }
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(image);
    cb->setMimeData(data); // replaces every format the clipboard held
    const QMimeData* now = cb->mimeData();
    // As with text, a clipboard that did not take the data is detected by reading back, here by
    // checking that an image is offered.
    if (!now || !now->hasImage()) ThrowClipboardError();
    // Pasteable after kivo has ended, as PNG.
    if (keeper_) keeper_->Remember("image/png", png.toStdString());
}

// ---- Message boxes ---------------------------------------------------------

void QtMessageBoxes::Error(QWidget* parent, const std::string& cp932) {
    ShowOkBox(parent, QMessageBox::Critical, ToQString(Sj("エラー")), ToQString(cp932));
}

void QtMessageBoxes::Info(QWidget* parent, const std::string& cp932) {
    ShowOkBox(parent, QMessageBox::Information, ToQString(Sj("情報")), ToQString(cp932));
}

void QtMessageBoxes::ErrorReport(QWidget* parent, const std::string& cp932) {
    // The full stop is added on the code page 932 bytes, before conversion, so double-byte
    // characters are judged by their lead byte.
    ShowOkBox(parent, QMessageBox::Critical, QStringLiteral("kivo"),
              ToQString(ErrorReportText(cp932)));
}

bool QtMessageBoxes::AskYesNo(QWidget* parent, const std::string& cp932Caption,
                              const std::string& cp932Text) {
    // The "はい" button is the default for Enter and "いいえ" answers Esc. Any way of closing other
    // than clicking "はい" gives false.
    QMessageBox box(QMessageBox::Question, ToQString(cp932Caption), ToQString(cp932Text),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(ToQString(Sj("はい")), QMessageBox::YesRole);
    QPushButton* no = box.addButton(ToQString(Sj("いいえ")), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtMessageBoxes::AskProceed(QWidget* parent, const std::string& cp932Caption,
                                const std::string& cp932Text, const std::string& cp932Proceed,
                                const std::string& cp932Stay) {
    QMessageBox box(QMessageBox::Warning, ToQString(cp932Caption), ToQString(cp932Text),
                    QMessageBox::NoButton, parent);
    // The proceed button takes DestructiveRole; stay is both default and escape button, so only a
    // click on proceed returns true.
    QPushButton* proceed = box.addButton(ToQString(cp932Proceed), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(ToQString(cp932Stay), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == proceed;
}

IMessageBoxes::SaveAnswer QtMessageBoxes::AskSave(QWidget* parent, const std::string& cp932Caption,
                                                  const std::string& cp932Text,
                                                  const std::string& cp932Save,
                                                  const std::string& cp932Discard,
                                                  const std::string& cp932Cancel) {
    QMessageBox box(QMessageBox::Warning, ToQString(cp932Caption),
                    ShortLinesForDisplay(ToQString(cp932Text)), QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(ToQString(cp932Save), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(ToQString(cp932Discard), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(ToQString(cp932Cancel), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    // Esc, closing the box and the cancel button all end here.
    return SaveAnswer::Cancel;
}

// ---- Documents folder ------------------------------------------------------

std::optional<std::string> QtDocumentsFolder::DocumentsPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or relative result is treated as a failed query.
    if (path.isEmpty() || QDir::isRelativePath(path)) return std::nullopt;
    std::string native = PathFromQString(QDir::cleanPath(path));
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    return native;
}

// ---- Save dialog -----------------------------------------------------------

std::optional<std::string> QtSaveDialog::Run(QWidget* parent, const SaveDialogRequest& request) {
    CheckingFileDialog dialog(parent, ToQString(request.title));
    // Qt's own dialog, also where the desktop offers another: it speaks kivo's
    // language and runs the checks above.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation stays on, so replacing an existing file is asked about before accept
    // runs the checks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);

    QStringList filters;
    for (const auto& [name, patterns] : request.filters) {
        // Patterns may come separated by ";" as well as by blanks.
        QString p = ToQString(patterns);
        // Example: ("Graphic", "*.bmp;*.gif") becomes "Graphic (*.bmp *.gif)", since simplified
        // also collapses repeated blanks.
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << ToQString(name) + QStringLiteral(" (") + p.simplified() + QLatin1Char(')');
    }
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // The last filter is restored only when the very same filter text is offered again; otherwise
    // Qt's first filter stays selected.
    if (!lastFilter_.isEmpty() && filters.contains(lastFilter_))
        dialog.selectNameFilter(lastFilter_);

    if (!request.folder.empty()) dialog.setDirectory(PathToQString(request.folder));
    dialog.setDefaultSuffix(ToQString(request.defaultSuffix));
    if (!request.suggestedName.empty()) dialog.selectFile(ToQString(request.suggestedName));

    // A cancelled run leaves the remembered filter as it was.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    const QString chosen = QDir::cleanPath(files.front());
    lastFilter_ = dialog.selectedNameFilter();
    // indexOf gives -1 when the chosen filter is not in the list, which is stored as 0.
    lastFilterIndex_ = std::max<int>(0, static_cast<int>(filters.indexOf(lastFilter_)));
    return PathFromQString(QDir::toNativeSeparators(chosen));
}

// ---- Open dialog -----------------------------------------------------------

std::optional<std::string> QtOpenDialog::Run(QWidget* parent, const OpenDialogRequest& request) {
    // Unlike the save dialog, there is no save-target check, no ";" splitting of patterns and no
    // remembered filter.
    QFileDialog dialog(parent, ToQString(request.title));
    // Qt's own dialog, as for saving: it speaks kivo's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    QStringList filters;
    for (const auto& [name, patterns] : request.filters)
        filters << ToQString(name) + QStringLiteral(" (") + ToQString(patterns).simplified() +
                       QLatin1Char(')');
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.folder.empty()) dialog.setDirectory(PathToQString(request.folder));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    return PathFromQString(QDir::toNativeSeparators(QDir::cleanPath(files.front())));
}

// ---- Processes and documents -----------------------------------------------

bool QtProcessLauncher::StartDetached(const std::string& program,
                                      const std::vector<std::string>& args) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(args.size()));
    // Program and arguments go through the file-name encoding, not code page 932, so they are
    // passed as native strings.
    for (const auto& a : args) list << PathToQString(a);
    return QProcess::startDetached(PathToQString(program), list);
}

// processes_ parents every QProcess the opener starts, so they are destroyed together with the
// opener.
QtDocumentOpener::QtDocumentOpener() : processes_(std::make_unique<QObject>()) {}

QtDocumentOpener::~QtDocumentOpener() {
    // Ending a process that still runs reports its end: no one is told any more.
    for (QProcess* p : processes_->findChildren<QProcess*>()) p->disconnect();
}

bool QtDocumentOpener::Open(const std::string& nativePath, std::function<void()> noProgram) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, Qt's own opener is used; its result is returned directly and noProgram is
    // never called.
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(nativePath)));
    auto* process = new QProcess(processes_.get());
    // No pipes to kivo: a browser that outlives kivo must not write into a closed one.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The process itself is the connection's context, so the handler cannot outlive it;
    // deleteLater frees it once control is back in the event loop.
    QObject::connect(process, &QProcess::finished, process,
                     [process, noProgram](int status, QProcess::ExitStatus how) {
                         process->deleteLater();
                         // 3: "no method available for opening" the document.
                         if (how == QProcess::NormalExit && status == 3 && noProgram) noProgram();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, noProgram](QProcess::ProcessError error) {
                         // Only a failure to start counts as no program. Qt emits no finished
                         // signal in that case, so the process is freed here instead.
                         if (error != QProcess::FailedToStart) return;
                         process->deleteLater();
                         if (noProgram) noProgram();
                     });
    process->start(xdgOpen, {PathToQString(nativePath)});
    // True means only that xdg-open was asked to start; a later failure to start is reported
    // through noProgram.
    return true;
}

} // namespace kivo
