#include "platform/clipboardkeeper.h"

#include "platform/fileio.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

extern char** environ;

namespace kivo {

std::optional<std::vector<std::string>> KeeperCommand(const ClipboardAtExit& at,
                                                      std::string_view mimeType) {
    if (!at.kivoOwnsClipboard || mimeType.empty()) return std::nullopt;
    const std::string mime(mimeType);
    if (at.platform == "xcb") {
        if (at.managerRuns) return std::nullopt;
        // xclip's own text target (UTF8_STRING) is what X11 programs ask for text.
        if (mimeType == kTextMime)
            return std::vector<std::string>{"xclip", "-selection", "clipboard", "-i"};
        return std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", mime, "-i"};
    }
    if (at.platform == "wayland") return std::vector<std::string>{"wl-copy", "--type", mime};
    return std::nullopt;
}

namespace {

// A file descriptor closed when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

bool StartServing(const std::vector<std::string>& argv, const std::string& input) {
    if (argv.empty()) return false;
    // The input waits in an anonymous file: the program reads it at its own pace,
    // kivo neither blocks on a pipe nor gets SIGPIPE from a program that ends early.
    Fd data{::memfd_create("kivo-clipboard", MFD_CLOEXEC)};
    if (data.fd < 0 || WriteAll(data.fd, input) != 0 || ::lseek(data.fd, 0, SEEK_SET) != 0)
        return false;

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return false;
    }
    posix_spawn_file_actions_adddup2(&files, data.fd, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // A session of its own: closing kivo's terminal does not end it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

} // namespace kivo
