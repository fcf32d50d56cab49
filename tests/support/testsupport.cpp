/*
 * Helpers for tests that touch the file system: a temporary folder removed with its contents,
 * whole-file reads and writes, a hex view of bytes, and ways to make writes fail. RunOnSmallTmpfs
 * forks a child that mounts a size-capped tmpfs over a folder in its own mount namespace, runs the
 * body there and sends the outcome back through a pipe. FillDisk writes until such space is full,
 * and FileSizeLimit lowers the process's file size limit while the object lives.
 */
#include "tests/support/testsupport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo::test {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, hence the mutable string. path_ ends with a
    // slash so callers can append file names.
    std::string tmpl = (std::filesystem::temp_directory_path() / "kivo-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    // The error_code overloads keep the destructor from throwing; any failure is ignored.
    std::error_code ec;
    // Tests may have taken write rights away; give them back before removing.
    for (auto& e : std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failure to open or write shows in the stream state and throws with the path.
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    // Reads through stream-buffer iterators in binary mode, so the bytes come back as stored, zero
    // bytes included.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Gives upper-case hex pairs separated by single spaces, e.g. bytes 0x0A 0xFF give "0A FF"; empty
// input gives an empty string.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

namespace {

// Writes the whole text in one call and returns false if the file will not open or the write is
// short.
bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// In the child: a private mount namespace with a tmpfs on folder. False when the
// machine does not allow it.
bool MountTmpfs(const std::string& folder, std::size_t bytes) {
    // The ids are read before unshare, because inside a new user namespace they stay unmapped
    // until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        // Without root, a new user namespace maps the caller to root inside it, which allows
        // mounting in the new mount namespace. setgroups must be denied before an unprivileged
        // process may write gid_map.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Making every mount private keeps the tmpfs from propagating back into the parent's
    // namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    // size caps the tmpfs in bytes, and mode 0777 lets the body write there under its mapped ids.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

} // namespace

std::optional<std::string> RunOnSmallTmpfs(const std::string& folder, std::size_t bytes,
                                           const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // First byte: 0 no mount possible, 1 mounted; then body's verdict.
        std::string out(1, '\0');
        if (MountTmpfs(folder, bytes)) {
            out[0] = 1;
            try {
                out += body();
            } catch (const std::exception& e) {
                out += std::string("uncaught exception: ") + e.what();
            }
        }
        // The child ends with _exit, so it runs none of the test process's atexit handlers or
        // static destructors.
        [[maybe_unused]] const ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[4096];
    // Reading stops at end of file, which comes once the child exits and closes its write end;
    // EINTR retries.
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // Reaps the child; its status is used only in the message below.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // No bytes at all means the child ended before writing, e.g. killed by a signal.
    if (got.empty())
        return "the child process ended without a verdict (status " + std::to_string(status) + ")";
    // A zero first byte means mounting was not possible, which is reported as no result.
    if (got[0] == 0) return std::nullopt;
    return got.substr(1);
}

void FillDisk(const std::string& folder, const std::string& name) {
    // A slash is added only when folder lacks one.
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    const std::string block(4096, 'f');
    // Big blocks first, then single bytes for the last partial page.
    for (std::size_t size : {block.size(), std::size_t{1}})
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ is ignored, so a write past the limit fails with EFBIG instead of ending the
    // process. The old handler and limit are kept for the destructor.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    // Only the soft limit changes; the hard limit stays as it was.
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

// The limit goes back first and the handler second, so the signal stays ignored for as long as the
// lowered limit is in force.
FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

} // namespace kivo::test
