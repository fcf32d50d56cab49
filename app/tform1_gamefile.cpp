// Game files: the File menu's open, save, save as, the recent files and the
// game's tags; the title with the file's name; the question before a changed game
// is given up; files and text dropped on the window.
#include "app/tform1.h"

#include "app/clientarea.h"
#include "app/gameinfodialog.h"
#include "app/recentfiles.h"
#include "app/statusmoves.h"
#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "export/picturename.h"
#include "fen/fenreader.h"
#include "game/pgn.h"
#include "game/pgnfile.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"
#include "ui_tform1.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <cerrno>

namespace kivo {

namespace {

constexpr const char* GameFolderKey = "GameFolder";

// What kivo reads of a game file: far more than any one player's games, and a
// bound on what a file picked by mistake can cost.
constexpr std::size_t MaxGameFileBytes = std::size_t{64} << 20;

// The record a file holds: the start, the tags and the moves (not where the board
// stands among them).
bool SameRecord(const Game& a, const Game& b) {
    return a.StartBoard() == b.StartBoard() && SameValues(a.StartSettings(), b.StartSettings()) &&
           a.Tags() == b.Tags() && a.Moves() == b.Moves();
}

bool HasFenExtension(const std::string& path) {
    return QFileInfo(PathToQString(path))
               .suffix()
               .compare(QLatin1String("fen"), Qt::CaseInsensitive) == 0;
}

std::string NamePart(const std::string& path) {
    return std::string(FileNamePart(path));
}

// "ファイル: …\r\n理由: …", the lines every message about a game file ends with.
std::string FileAndReason(const std::string& path, const std::string& reason) {
    return Sj("\r\nファイル: ") + PathForMessage(path) + Sj("\r\n理由: ") + reason;
}

// Why a file could not be opened, from the errno of the attempt.
std::string OpenFailureReason(const std::string& path, int err) {
    if (IsSpecialFile(path)) return Sj("通常のファイルではありません（フォルダーや装置など）");
    return SysErrorTextJa(err != 0 ? err : ENOENT);
}

// The folder of a path, without its last "/".
std::string FolderOf(const std::string& path) {
    std::string folder = ExtractFileDir(path);
    if (folder.size() > 1) folder.pop_back();
    return folder;
}

// A menu caption shows "&" only when it is doubled.
QString MenuText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('&'), QLatin1String("&&"));
    return t;
}

} // namespace

void TForm1::SetUpGameFiles() {
    recent_ = std::make_unique<RecentFiles>();
    recent_->Load(ctx_.PrefsDir + std::string(RecentFilesName));

    // The game's commands head the File menu, above a separator of their own; the
    // picture's commands and Quit follow as they always stood.
    QMenu* file = ui_->mFile;
    QAction* first = ui_->miSaveImg;
    auto add = [&](const QString& caption, const char* name, const QString& tip) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(tip);
        file->insertAction(first, a);
        return a;
    };
    miOpen_ = add(QStringLiteral(u"開く… (&O)"), "miOpen",
                  QStringLiteral(u"棋譜ファイル (PGN) や FEN ファイルを開きます"));
    miOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mRecent_ = new QMenu(QStringLiteral(u"最近使ったファイル (&R)"), this);
    mRecent_->setObjectName(QStringLiteral("mRecent"));
    file->insertMenu(first, mRecent_)->setObjectName(QStringLiteral("miRecent"));
    miSave_ = add(QStringLiteral(u"上書き保存 (&W)"), "miSave",
                  QStringLiteral(u"棋譜を開いたファイルに保存します"));
    miSaveAs_ = add(QStringLiteral(u"名前を付けて保存… (&A)"), "miSaveAs",
                    QStringLiteral(u"棋譜を PGN ファイルに保存します"));
    miGameInfo_ = add(QStringLiteral(u"対局情報… (&G)"), "miGameInfo",
                      QStringLiteral(u"白、黒、大会、日付を入力します"));
    file->insertSeparator(first)->setObjectName(QStringLiteral("NFiles"));

    BindCommand(miOpen_, &TForm1::miOpenClick);
    BindCommand(miSave_, &TForm1::miSaveClick);
    BindCommand(miSaveAs_, &TForm1::miSaveAsClick);
    BindCommand(miGameInfo_, &TForm1::miGameInfoClick);
    connect(mRecent_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    FillRecentMenu();

    setAcceptDrops(true);
    ShowGameTitle();
}

// ---- The title ---------------------------------------------------------------

bool TForm1::GameModified() const {
    return !gameFile_.empty() && !SameRecord(editor_.KeptGame(), savedGame_);
}

void TForm1::ShowGameTitle() {
    if (gameFile_.empty()) {
        setWindowTitle(QStringLiteral("kivo"));
        setWindowModified(false);
        return;
    }
    // "[*]" is where the desktop's mark of a changed document goes.
    QString name = PathToQString(NamePart(gameFile_));
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - kivo"));
    setWindowModified(GameModified());
}

void TForm1::SetGameFile(const std::string& nativePath, bool holdsOthers, bool lossy) {
    gameFile_ = nativePath;
    savedGame_ = editor_.KeptGame();
    fileHoldsOthers_ = holdsOthers;
    fileLossy_ = lossy;
    ShowGameTitle();
}

// ---- The recent files --------------------------------------------------------

void TForm1::AddRecent(const std::string& nativePath) {
    // The list only helps the next time: a failure to store it is told once.
    if (auto failure = recent_->Add(nativePath)) ReportError(*failure);
}

void TForm1::FillRecentMenu() {
    mRecent_->clear();
    const std::vector<std::string>& files = recent_->Files();
    int n = 0;
    for (const std::string& path : files) {
        ++n;
        // "&1 game.pgn (folder)": the number as its access key, then the name; the
        // folder tells apart two files of one name. A file that is gone (a folder
        // renamed, a stick taken out) stays in the list, disabled, until it comes
        // back or the list is cleared.
        const QString number = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("1&0 ");
        QString folder = QDir::toNativeSeparators(PathToQString(FolderOf(path)));
        const QString home = QDir::homePath();
        if (folder == home || folder.startsWith(home + QLatin1Char('/')))
            folder = QLatin1Char('~') + folder.mid(home.size());
        QAction* a =
            mRecent_->addAction(number + MenuText(PathToQString(NamePart(path))) +
                                QStringLiteral("  (") + MenuText(folder) + QLatin1Char(')'));
        a->setObjectName(QStringLiteral("miRecent%1").arg(n));
        a->setStatusTip(PathToQString(path));
        a->setEnabled(FileExists(path));
        connect(a, &QAction::triggered, this, [this, path] {
            RunCommand([&] {
                if (MayDiscardGame()) OpenGameFile(path);
            });
            Client()->ShowCanvasChanges();
        });
    }
    if (files.empty()) {
        QAction* none = mRecent_->addAction(QStringLiteral(u"（なし）"));
        none->setObjectName(QStringLiteral("miRecentNone"));
        none->setEnabled(false);
        return;
    }
    mRecent_->addSeparator();
    QAction* clear = mRecent_->addAction(QStringLiteral(u"一覧を消去 (&C)"));
    clear->setObjectName(QStringLiteral("miRecentClear"));
    connect(clear, &QAction::triggered, this, [this] {
        RunCommand([this] {
            if (auto failure = recent_->Clear()) throw KivoError(*failure);
        });
    });
}

// ---- Opening -----------------------------------------------------------------

void TForm1::miOpenClick() {
    if (!MayDiscardGame()) return;
    OpenDialogRequest request;
    request.title = Sj("開く");
    std::string folder = gameFile_.empty() ? ctx_.options.Get(GameFolderKey) : FolderOf(gameFile_);
    if (!DirExists(folder)) folder = FolderOf(ctx_.PrefsDir.substr(0, ctx_.PrefsDir.size() - 1));
    request.folder = folder;
    request.filters = {{Sj("棋譜と局面 (PGN, FEN)"), "*.pgn *.PGN *.fen *.FEN"},
                       {Sj("棋譜 (PGN)"), "*.pgn *.PGN"},
                       {Sj("局面 (FEN)"), "*.fen *.FEN"},
                       {Sj("すべてのファイル"), "*"}};
    const std::optional<std::string> chosen = ctx_.platform.openDialog->Run(this, request);
    if (!chosen) return;
    OpenGameFile(*chosen);
}

bool TForm1::OpenGameFile(const std::string& nativePath) {
    // A drag in progress ends first: the file replaces the whole position.
    EndDragPuttingBack();
    auto fail = [&](const std::string& what, const std::string& reason) {
        ReportError(what + FileAndReason(nativePath, reason));
        return false;
    };
    const std::string cannotOpen = Sj("ファイルを開けませんでした。");
    const std::string cannotRead = Sj("ファイルを読めませんでした。");
    std::string bytes;
    try {
        errno = 0;
        if (!ReadFileBytes(nativePath, bytes, MaxGameFileBytes))
            return fail(cannotOpen, OpenFailureReason(nativePath, errno));
    } catch (const KivoError& e) {
        return fail(cannotRead, e.Text());
    }
    const FileText text = FileTextToCp932(bytes);
    bytes = std::string();
    if (text.binary)
        return fail(cannotRead, Sj("テキストファイルではありません（画像などのファイルか、"
                                   "UTF-16 などの読めない形式です）"));

    const bool fenFile = HasFenExtension(nativePath);
    if (!fenFile) {
        PgnReadResult r = ReadPgnGame(text.cp932);
        const bool game = r.found && (!r.game.Tags().empty() || r.game.Plies() > 0);
        const std::string_view fen = game ? r.game.Tag("FEN") : std::string_view();
        const bool fenReadable =
            fen.empty() || ReadFENRecord(fen).outcome == FenReadResult::Outcome::Applied;
        if (game && fenReadable) {
            std::string notice;
            if (!fen.empty()) {
                // A game from a set-up position shows that position as a paste of the
                // text does, its moves ready to be stepped through.
                PasteNotes notes;
                editor_.Paste(text.cp932, ctx_.textDiag, nullptr, &notes);
                notice = std::move(notes.game);
            } else {
                notice = GamesFoundText(r);
                if (!r.message.empty()) notice += (notice.empty() ? "" : Sj("。")) + r.message;
                editor_.LoadGame(std::move(r.game));
            }
            SetGameFile(nativePath, r.gamesFound > 1 || r.gamesFoundOrMore, text.lossy);
            AddRecent(nativePath);
            ShowGameNotice(notice);
            return true;
        }
    }
    // A FEN file, or a text with no game: read as a paste of the text. The window
    // has no game file then: saving writes a PGN file of its own.
    PasteNotes notes;
    const TextDiag* bk = ctx_.textDiagBk ? &*ctx_.textDiagBk : nullptr;
    switch (editor_.Paste(text.cp932, ctx_.textDiag, bk, &notes)) {
    case PasteOutcome::Nothing:
        return fail(cannotRead, fenFile ? Sj("FEN が見つかりません")
                                        : Sj("棋譜 (PGN) も FEN も見つかりません"));
    case PasteOutcome::Not64Squares:
        return fail(cannotRead, Not64SqrsMessage());
    case PasteOutcome::DiagramUnread:
        return fail(cannotRead, notes.unread);
    default:
        break;
    }
    SetGameFile({}, false, false);
    AddRecent(nativePath);
    return true;
}

void TForm1::ShowGameNotice(const std::string& cp932) {
    // Where a paste says it too: the move bar.
    if (moves_ != nullptr) moves_->SetGameNotice(ToQString(cp932));
}

// ---- Saving ------------------------------------------------------------------

void TForm1::miSaveClick() {
    if (gameFile_.empty() || fileHoldsOthers_) {
        // A file of several games keeps them: this game goes into a file of its own.
        miSaveAsClick();
        return;
    }
    if (fileLossy_ &&
        !ctx_.platform.messages->AskProceed(
            this, Sj("上書き保存"),
            PathForMessage(NamePart(gameFile_)) +
                Sj(" には kivo が扱えない文字があり、「？」にして読みました。\r\n上書きすると元の文"
                   "字は失われます。別の名前で保存するには「名前を付けて保存」を使います。"),
            Sj("上書きする(&O)"), Sj("キャンセル")))
        return;
    SaveGameFile(gameFile_);
}

void TForm1::miSaveAsClick() {
    SaveDialogRequest request;
    request.title = Sj("名前を付けて保存");
    request.filters = {{Sj("棋譜 (PGN)"), "*.pgn"}};
    request.defaultSuffix = "pgn";
    std::string folder = gameFile_.empty() ? ctx_.options.Get(GameFolderKey) : FolderOf(gameFile_);
    if (!DirExists(folder)) folder = FolderOf(ctx_.PrefsDir.substr(0, ctx_.PrefsDir.size() - 1));
    request.folder = folder;
    if (!gameFile_.empty()) {
        request.suggestedName = Utf8ToCp932(NamePart(gameFile_));
    } else {
        // "White-Black.pgn" when the players are known, else "game.pgn".
        const Game& g = editor_.KeptGame();
        std::string name;
        if (!g.Tag("White").empty() && !g.Tag("Black").empty() && g.Tag("White") != "?" &&
            g.Tag("Black") != "?")
            name = std::string(g.Tag("White")) + "-" + std::string(g.Tag("Black"));
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"') c = '_';
        request.suggestedName = (name.empty() ? std::string("game") : name) + ".pgn";
    }
    const std::optional<std::string> chosen = ctx_.platform.gameSaveDialog->Run(this, request);
    if (!chosen) return;
    SaveGameFile(*chosen);
}

bool TForm1::SaveGameFile(const std::string& nativePath) {
    EndDragPuttingBack();
    const std::string text = Cp932ToFileText(WritePgn(editor_.KeptGame(), "\r\n"));
    try {
        // The old file stays whole until the new one is complete on disk.
        WriteFileAtomic(nativePath, text, {.linksWithin = {}, .noteDir = ctx_.PrefsDir});
    } catch (const KivoError& e) {
        ReportError(Sj("棋譜を保存できませんでした。") + FileAndReason(nativePath, e.Text()));
        return false;
    }
    SetGameFile(nativePath, false, false);
    AddRecent(nativePath);
    // Where the next dialog opens; for this run in any case.
    ctx_.options.Set(GameFolderKey, FolderOf(nativePath));
    return true;
}

bool TForm1::MayDiscardGame() {
    if (!GameModified()) return true;
    switch (ctx_.platform.messages->AskSave(this, "kivo",
                                            Sj("棋譜 ") + PathForMessage(NamePart(gameFile_)) +
                                                Sj(" は変更されています。\r\n保存しますか？"),
                                            Sj("保存(&S)"), Sj("破棄(&D)"), Sj("キャンセル"))) {
    case IMessageBoxes::SaveAnswer::Save:
        miSaveClick();
        return !GameModified();
    case IMessageBoxes::SaveAnswer::Discard:
        return true;
    case IMessageBoxes::SaveAnswer::Cancel:
        break;
    }
    return false;
}

// ---- The game's tags ---------------------------------------------------------

GameInfo TForm1::CurrentGameInfo() const {
    const Game& g = editor_.KeptGame();
    return {std::string(g.Tag("White")), std::string(g.Tag("Black")), std::string(g.Tag("Event")),
            std::string(g.Tag("Date"))};
}

void TForm1::SetGameInfo(const GameInfo& info) {
    const GameInfo was = CurrentGameInfo();
    // Only what changed, so that an unchanged dialog changes nothing.
    const struct {
        const char* tag;
        const std::string& now;
        const std::string& before;
    } tags[] = {{"White", info.white, was.white},
                {"Black", info.black, was.black},
                {"Event", info.event, was.event},
                {"Date", info.date, was.date}};
    for (const auto& t : tags) {
        const std::string value =
            t.now.empty() ? std::string(t.tag) == "Date" ? "????.??.??" : "?" : t.now;
        const std::string before =
            t.before.empty() ? std::string(t.tag) == "Date" ? "????.??.??" : "?" : t.before;
        if (value != before) editor_.SetGameTag(t.tag, value);
    }
    ShowGameTitle();
}

void TForm1::miGameInfoClick() {
    GameInfoDialog dialog(CurrentGameInfo(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    SetGameInfo(dialog.Info());
}

// ---- Drops -------------------------------------------------------------------

bool TForm1::AcceptsDrop(const QMimeData& data) {
    if (data.hasUrls())
        for (const QUrl& url : data.urls())
            if (url.isLocalFile()) return true;
    return data.hasText();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!AcceptsDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Drop(*event->mimeData());
}

void TForm1::Drop(const QMimeData& data) {
    std::string file;
    if (data.hasUrls())
        for (const QUrl& url : data.urls())
            if (url.isLocalFile()) {
                file = PathFromQString(url.toLocalFile());
                break;
            }
    const QString text = file.empty() && data.hasText() ? data.text() : QString();
    if (file.empty() && text.isEmpty()) return;
    // The drag's source waits for the drop to end: the file is read, and any
    // question asked, once the drop is done.
    QMetaObject::invokeMethod(
        this,
        [this, file, text] {
            RunCommand([&] {
                if (!file.empty()) {
                    if (MayDiscardGame()) OpenGameFile(file);
                } else {
                    DropText(FromClipboardQString(text));
                }
            });
            Client()->ShowCanvasChanges();
        },
        Qt::QueuedConnection);
}

void TForm1::DropText(const std::string& cp932) {
    PasteFENText(cp932);
}

} // namespace kivo
