// The application: start-up in its fixed order, the main window's life, and the
// end of the program. It owns the platform services, the application context
// and the main window.
#pragma once

#include "app/appcontext.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo {

class TForm1;
class SessionGuard;
struct QtPlatform;

// The text of a failure to create the preferences folder `folder` (native): the
// three fixed lines, then the folder and the reason (code page 932).
std::string MakePrefsDirFailureText(const std::string& folder, const std::string& reason);

// Sets ExeDir to exeDir and PrefsDir to the documents folder + "kivo_Prefs/",
// creating that folder with its missing parents. When the documents-folder query
// fails, the home folder + "/Documents" stands in for it. Throws FatalConfigError
// when the folder does not exist and cannot be created.
void MakePrefsDir(AppContext& ctx, const std::string& exeDir);

// The folder of the running executable, ending in "/".
std::string RunningExeDir();

class KivoApp {
public:
    // The real desktop: Qt platform services, ExeDir from the running executable.
    KivoApp();
    // Given services and ExeDir (tests and benchmarks). The services must outlive
    // the application.
    KivoApp(Platform platform, std::string exeDir);
    ~KivoApp();
    KivoApp(const KivoApp&) = delete;
    KivoApp& operator=(const KivoApp&) = delete;

    // The file given on the command line (native; empty: none), opened at the end
    // of Start as 開く opens it.
    void SetStartFile(std::string nativePath) { startFile_ = std::move(nativePath); }
    // Runs start-up up to the window's creation handler, then opens the start
    // file; the window is not shown.
    // False when a start-up failure ended the program: the failure has been shown,
    // no window exists and ExitCode() is 1.
    bool Start();
    // Shows the window and runs the event loop until the window closes; gives the
    // exit status.
    int Exec();
    // Start, then Exec; the program's exit status.
    int Run();

    // A fatal configuration error: shows a start-up failure in an error box and
    // ends start-up with status 1.
    void FatalCfgError(const std::string& cp932);

    int ExitCode() const { return exitCode_; }
    AppContext& Context() { return ctx_; }
    TForm1* Window() { return window_.get(); }

private:
    std::unique_ptr<QtPlatform> qt_; // only for the real desktop
    Platform platform_;
    std::string exeDir_;
    AppContext ctx_;
    std::unique_ptr<TForm1> window_;      // destroyed before the context it uses
    std::unique_ptr<SessionGuard> guard_; // destroyed before the window it watches
    int exitCode_ = 0;
    std::string startFile_;
};

// The file to open from the program's arguments (the Qt options taken out
// already, the program's name first): the first argument after the name, "--"
// before it allowed, a file: URL taken as its path. Empty when there is none.
std::string StartFileOfArguments(const std::vector<std::string>& args);

} // namespace kivo
