#include "platform/fileio.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

[[noreturn]] void ThrowSysError(int errnum) {
    throw KivoError(SysErrorText(errnum));
}

// Closes a descriptor once; the destructor only cleans up after a failure.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes and returns 0, or the errno of the failed close.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) text.append(l).append("\r\n");
    return text;
}

mode_t CurrentUmask() {
    // Read without changing it (umask() can only be read by setting it).
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The path with every link along its last component followed, as opening it
// would: a link's target replaces it (relative to the link's folder), up to a
// sane depth. A path that is no link comes back unchanged.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : ExtractFileDir(path) + link;
    }
    return path;
}

// ".<name>.XXXXXX" for one of names, the X letters or digits (mkstemp's pattern).
bool IsTempNameOf(std::string_view entry, const std::vector<std::string>& names) {
    constexpr std::size_t suffix = 7; // ".XXXXXX"
    if (entry.size() < 2 + suffix || entry.front() != '.') return false;
    const std::string_view tail = entry.substr(entry.size() - suffix);
    if (tail.front() != '.') return false;
    for (char c : tail.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    const std::string_view name = entry.substr(1, entry.size() - 1 - suffix);
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::vector<std::string> SplitLines(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t i = start;
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        lines.emplace_back(text.substr(start, i - start));
        if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

namespace {

// Opens a file for reading without blocking (a FIFO without a writer would block
// for ever) and keeps it only when it is a regular file. -1 otherwise.
int OpenRegular(const std::string& path, struct stat& st) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `room` bytes into buf; 0 at the end of the file.
std::size_t ReadSome(int fd, char* buf, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd, buf, room);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowSysError(errno);
    }
}

} // namespace

std::string FileTooLargeText(std::size_t maxBytes) {
    return Sj("ファイルが大きすぎます (上限 ") + std::to_string(maxBytes) + Sj(" バイト)");
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    struct stat st {};
    const int fd = OpenRegular(path, st);
    if (fd < 0) return false;
    Fd file(fd);
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw KivoError(FileTooLargeText(maxBytes));
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    // The file may grow while it is read: never past the limit.
    while (const std::size_t n = ReadSome(fd, buf, sizeof buf)) {
        if (n > maxBytes - bytes.size()) throw KivoError(FileTooLargeText(maxBytes));
        bytes.append(buf, n);
    }
    if (const int err = file.Close()) ThrowSysError(err);
    return true;
}

bool ReadFirstLine(const std::string& path, std::string& line) {
    line.clear();
    struct stat st {};
    const int fd = OpenRegular(path, st);
    if (fd < 0) return false;
    Fd file(fd);
    char buf[4096];
    while (line.size() < kMaxFirstLineBytes) {
        const std::size_t n =
            ReadSome(fd, buf, std::min(sizeof buf, kMaxFirstLineBytes - line.size()));
        if (n == 0) break;
        const std::string_view chunk(buf, n);
        const std::size_t stop = chunk.find_first_of(std::string_view("\r\n\0", 3));
        line.append(chunk.substr(0, stop));
        if (stop != std::string_view::npos) break;
    }
    file.Close(); // read only: a failing close loses nothing
    return true;
}

bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool ReadTextFile(const std::string& path, std::vector<std::string>& lines, bool* nulFound) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, kMaxTextFileBytes)) return false;

    std::string_view text = bytes;
    const std::size_t nul = text.find('\0');
    if (nulFound) *nulFound = nul != std::string_view::npos;
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::string converted;
    if (IsUtf8Text(text)) {
        if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
        converted = Utf8ToCp932(text);
        text = converted;
    }
    lines = SplitLines(text);
    return true;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Renaming over it would destroy a folder, a device or a pipe.
        if (S_ISDIR(st.st_mode)) ThrowSysError(EISDIR);
        throw KivoError(Sj("通常のファイルではありません"));
    }

    const std::string dir = ExtractFileDir(target);
    std::string tmp = dir + "." + target.substr(dir.size()) + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) ThrowSysError(errno);
    Fd file(fd);
    // Held until the file is in place, so that a start of the program meanwhile
    // does not take it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    int err = WriteAll(fd, bytes);
    if (!err && ::fchmod(fd, 0666 & ~CurrentUmask()) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        ThrowSysError(err);
    }
    // The data is on disk (fsync) and in place: a failing close changes nothing.
    file.Close();
    // Make the rename itself durable; a failure here is not reported either.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines) {
    WriteFileAtomic(path, JoinLines(lines));
}

int RemoveStaleTempFiles(const std::string& dir, const std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        if (!IsTempNameOf(e->d_name, names)) continue;
        const std::string full = prefix + e->d_name;
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A writer that still runs holds its file locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(full.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool WriteProtected(const std::string& path, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

SaveTarget CheckSaveTarget(const std::string& path) {
    struct stat st {};
    std::string target = path;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return SaveTarget::Savable;
        if (WriteProtected(path, st)) return SaveTarget::ReadOnlyFile;
        // A picture replaces the old file by a new one made beside it, so the folder
        // WriteFileAtomic writes into (past any link) must be writable too.
        target = FollowLinks(path);
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.substr(0, slash);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return SaveTarget::Savable;
    return WriteProtected(folder, st) ? SaveTarget::ReadOnlyFolder : SaveTarget::Savable;
}

std::string ExtractFileDir(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SysErrorText(int errnum) {
    char buf[512];
    // The GNU strerror_r returns the text, which need not be in buf.
    const char* text = strerror_r(errnum, buf, sizeof buf);
    std::string_view s = text ? text : "";
    if (IsValidUtf8(s)) return Utf8ToCp932(s);
    // Some other locale encoding: keep the ASCII, mark the rest.
    std::string out;
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += Cp932QuestionMark;
    }
    return out;
}

} // namespace kivo
