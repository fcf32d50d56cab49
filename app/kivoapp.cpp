#include "app/kivoapp.h"

#include "app/screenfit.h"
#include "app/sessionguard.h"
#include "app/textdiagfile.h"
#include "app/tform1.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "export/picturename.h"
#include "game/keptgame.h"
#include "platform/fileio.h"
#include "platform/kivostyle.h"
#include "platform/qtcodec.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kivo {

namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string WithoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace

std::string MakePrefsDirFailureText(const std::string& folder, const std::string& reason) {
    return "kivo: \"make-prefs-folder\"\r\n\r\n" + Sj("設定書類フォルダー作成に失敗") +
           Sj("\r\nフォルダー: ") + Utf8ToCp932(folder) + Sj("\r\n理由: ") + reason;
}

void MakePrefsDir(AppContext& ctx, const std::string& exeDir) {
    ctx.ExeDir = WithSlash(exeDir);

    std::optional<std::string> documents;
    if (ctx.platform.documents) documents = ctx.platform.documents->DocumentsPath();
    if (!documents || documents->empty())
        documents = PathFromQString(QDir::homePath()) + "/Documents";

    const std::string prefs = WithoutSlash(*documents) + "/kivo_Prefs";
    std::error_code ec;
    if (!std::filesystem::is_directory(prefs, ec)) {
        std::error_code made;
        std::filesystem::create_directories(prefs, made);
        if (!std::filesystem::is_directory(prefs, ec)) {
            // What stood in the way, in the user's language.
            std::string reason;
            if (std::filesystem::exists(std::filesystem::symlink_status(prefs, ec)))
                reason = Sj("同じ名前のファイルがあり、フォルダーを作れません");
            else
                reason = SysErrorTextJa(made ? made.value() : ENOENT);
            throw FatalConfigError(MakePrefsDirFailureText(prefs, reason));
        }
    }
    ctx.PrefsDir = prefs + "/";
}

std::string RunningExeDir() {
    return WithSlash(PathFromQString(QCoreApplication::applicationDirPath()));
}

KivoApp::KivoApp() : qt_(std::make_unique<QtPlatform>()), platform_(qt_->View()) {
    exeDir_ = RunningExeDir();
    // Qt's own dialogs, buttons and context menus in Japanese too.
    if (QCoreApplication* app = QCoreApplication::instance()) InstallQtJapanese(*app);
    // The desktop's style, with the menu bar's seldom shown icon read when first drawn.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) InstallKivoStyle();
}

KivoApp::KivoApp(Platform platform, std::string exeDir)
    : platform_(platform), exeDir_(std::move(exeDir)) {}

KivoApp::~KivoApp() = default;

void KivoApp::FatalCfgError(const std::string& cp932) {
    ctx_.platform.messages->Error(nullptr, cp932);
    window_.reset();
    exitCode_ = 1;
}

bool KivoApp::Start() {
    exitCode_ = 0;
    try {
        // The shared clipboard and the other desktop services, for the whole run.
        ctx_.platform = platform_;
        MakePrefsDir(ctx_, exeDir_);
        // What an earlier run left when it was killed while storing a file.
        RemoveStaleTempFiles(ctx_.PrefsDir, {"LastEditing.dta", std::string(KeptGameFileName),
                                             "LstFGName.dta", "Options.dta", "RecentFiles.dta"});
        // ... and while it wrote a picture in the user's folder.
        RemoveNotedTempFiles(ctx_.PrefsDir);
        ctx_.imgSpec = ReadImgSpec(ctx_.PrefsDir, ctx_.ExeDir);
        ctx_.LstFGName = ReadLstFGName(ctx_.PrefsDir);
        ctx_.options.Load(ctx_.PrefsDir + "Options.dta");
        ctx_.textDiag = ReadTextDiag(ctx_.PrefsDir, ctx_.ExeDir);
        ctx_.textDiagBk = ReadTextDiagBk(ctx_.PrefsDir, ctx_.ExeDir);
    } catch (const KivoError& e) {
        // FatalConfigError, and anything else that stops a reader, ends the program.
        FatalCfgError(e.Text());
        return false;
    } catch (const std::exception& e) {
        FatalCfgError(e.what());
        return false;
    }

    // The program's name for the desktop (window class, task bar). No display name:
    // Qt would add it to the caption of every message box.
    QCoreApplication::setApplicationName(QStringLiteral("kivo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kivo"));

    window_ = std::make_unique<TForm1>(ctx_);
    window_->FormCreate();
    // Logout, SIGTERM and SIGHUP store the position as a close does.
    guard_ = std::make_unique<SessionGuard>(*window_);
    // A file given on the command line replaces the restored position as an open
    // does; one that cannot be read is reported and the restored position stays.
    if (!startFile_.empty()) window_->OpenGameFile(startFile_);
    return true;
}

std::string StartFileOfArguments(const std::vector<std::string>& args) {
    std::size_t i = 1;
    if (i < args.size() && args[i] == "--") ++i;
    if (i >= args.size()) return {};
    const QString arg = PathToQString(args[i]);
    const QUrl url(arg);
    if (url.isLocalFile()) return PathFromQString(url.toLocalFile());
    // A relative path is taken from the folder kivo was started in.
    return PathFromQString(QDir::cleanPath(QDir::current().absoluteFilePath(arg)));
}

int KivoApp::Exec() {
    if (!window_) return exitCode_;
    // On a small screen, or one with large pixels, the usual place may leave
    // part of the window off the screen.
    KeepOnScreen(*window_);
    window_->show();
    const int status = QApplication::exec();
    // What kivo copied stays on the clipboard after the program ends.
    if (ctx_.platform.clipboardKeeper) ctx_.platform.clipboardKeeper->KeepAfterExit();
    return status;
}

int KivoApp::Run() {
    if (!Start()) return exitCode_;
    return Exec();
}

} // namespace kivo
