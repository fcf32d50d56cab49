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
#include <random>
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

std::string_view FileNamePartOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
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

namespace {} // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    // Counted first, so that the list is made once at its size.
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    std::vector<std::string> lines;
    lines.reserve(count);
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> SplitKeyLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) {
        if (line.find('=') != std::string_view::npos) lines.emplace_back(line);
    });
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

bool ReadTextFile(const std::string& path, std::vector<std::string>& lines, bool* nulFound,
                  KeepLines keep) {
    std::string text;
    if (!ReadTextFileText(path, text, nulFound)) return false;
    lines = keep == KeepLines::KeyLines ? SplitKeyLines(text) : SplitLines(text);
    return true;
}

bool ReadTextFileText(const std::string& path, std::string& out, bool* nulFound) {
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
    if (!converted.empty()) {
        out = std::move(converted);
    } else {
        bytes.resize(text.size()); // up to the NUL, if any
        out = std::move(bytes);
    }
    return true;
}

bool ReadKeyLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxBytes) {
    lines.clear();
    struct stat st {};
    const int fd = OpenRegular(path, st);
    if (fd < 0) return false;
    Fd file(fd);
    std::string bytes;
    bytes.reserve(std::min(maxBytes, static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0)));
    char buf[16384];
    bool cut = false;
    while (bytes.size() < maxBytes) {
        const std::size_t n = ReadSome(fd, buf, std::min(sizeof buf, maxBytes - bytes.size()));
        if (n == 0) break;
        bytes.append(buf, n);
    }
    if (bytes.size() == maxBytes) cut = ReadSome(fd, buf, 1) != 0;
    file.Close(); // read only: a failing close loses nothing
    std::string_view text = bytes;
    if (cut) {
        // The last line may go on past the cap: it is not taken half.
        const std::size_t end = text.find_last_of("\r\n");
        text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    }
    lines = SplitKeyLines(text);
    return true;
}

namespace {

bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Six letters or digits, as mkstemp makes them.
std::string RandomSuffix() {
    static constexpr std::string_view chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix(6, 'x');
    for (char& c : suffix) c = chars[random() % chars.size()];
    return suffix;
}

// ".<something>.XXXXXX": the name WriteFileAtomic gives its temporary files.
bool HasTempPattern(std::string_view name) {
    constexpr std::size_t suffix = 7; // ".XXXXXX"
    if (name.size() < 2 + suffix || name.front() != '.') return false;
    const std::string_view tail = name.substr(name.size() - suffix);
    return tail.front() == '.' && std::all_of(tail.begin() + 1, tail.end(), IsAlnum);
}

constexpr std::string_view kNotePrefix = ".kivo-temp.";

std::string FolderOf(const std::string& path) {
    const std::string dir = ExtractFileDir(path);
    return dir.empty() ? std::string(".") : dir;
}

bool SameFolder(const std::string& a, const std::string& b) {
    char ra[PATH_MAX], rb[PATH_MAX];
    return ::realpath(a.c_str(), ra) != nullptr && ::realpath(b.c_str(), rb) != nullptr &&
           std::strcmp(ra, rb) == 0;
}

// The file that WriteFileAtomic replaces: the path itself, or the regular file a
// link there points to, when `how` lets the link be followed there.
std::string WriteTarget(const std::string& path, const AtomicWrite& how) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const std::string target = FollowLinks(path);
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path;
    const std::string folder = FolderOf(target);
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return path;
    if (!how.linksWithin.empty() && !SameFolder(folder, how.linksWithin)) return path;
    return target;
}

// The note that names a temporary file while it exists (AtomicWrite::noteDir).
class TempNote {
public:
    explicit TempNote(const std::string& noteDir) {
        if (noteDir.empty()) return;
        path_ =
            (noteDir.back() == '/' ? noteDir : noteDir + "/") + std::string(kNotePrefix) + "XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) return;
        // Held while the writer lives: a start meanwhile leaves the note alone.
        ::flock(fd_, LOCK_EX | LOCK_NB);
    }
    ~TempNote() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    TempNote(const TempNote&) = delete;
    TempNote& operator=(const TempNote&) = delete;
    void Say(std::string_view tmpPath) {
        if (fd_ < 0) return;
        if (::ftruncate(fd_, 0) == 0) [[maybe_unused]]
            const ssize_t n = ::pwrite(fd_, tmpPath.data(), tmpPath.size(), 0);
    }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes, const AtomicWrite& how) {
    const std::string target = WriteTarget(path, how);
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        // Renaming over it would destroy a folder, a device or a pipe.
        if (S_ISDIR(st.st_mode)) ThrowSysError(EISDIR);
        if (S_ISREG(st.st_mode))
            mode = st.st_mode & 0777; // the rights the user gave the file stay
        else if (!S_ISLNK(st.st_mode))
            throw KivoError(Sj("通常のファイルではありません"));
    }

    const std::string dir = ExtractFileDir(target);
    const std::string base = target.substr(dir.size());
    TempNote note(how.noteDir);
    std::string tmp;
    int fd = -1;
    // The name is noted before the file exists, so that no kill leaves it unnoted.
    for (int tries = 0; tries < 100; ++tries) {
        tmp = dir + "." + base + "." + RandomSuffix();
        note.Say(tmp);
        do fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) ThrowSysError(errno);
    Fd file(fd);
    // Held until the file is in place, so that a start of the program meanwhile
    // does not take it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    int err = WriteAll(fd, bytes);
    if (!err && ::fchmod(fd, mode) != 0) err = errno;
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

void WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines,
                         const AtomicWrite& how) {
    WriteFileAtomic(path, JoinLines(lines), how);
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

namespace {

// Opens a regular file of this user that no one holds locked, without following a
// link; -1 otherwise. The lock is kept until the descriptor is closed.
int OpenUnlockedOwnFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int RemoveNotedTempFiles(const std::string& noteDir) {
    DIR* d = ::opendir(noteDir.empty() ? "." : noteDir.c_str());
    if (!d) return 0;
    const std::string prefix = noteDir.empty() || noteDir.back() == '/' ? noteDir : noteDir + "/";
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(kNotePrefix) || name.size() != kNotePrefix.size() + 6 ||
            !std::all_of(name.begin() + kNotePrefix.size(), name.end(), IsAlnum))
            continue;
        const std::string notePath = prefix + e->d_name;
        const int nfd = OpenUnlockedOwnFile(notePath, O_RDONLY);
        if (nfd < 0) continue; // its writer still runs, or it is none of ours
        char buf[PATH_MAX + 1];
        ssize_t n;
        do n = ::read(nfd, buf, sizeof buf);
        while (n < 0 && errno == EINTR);
        if (n > 0 && static_cast<std::size_t>(n) < sizeof buf) {
            const std::string tmp(buf, static_cast<std::size_t>(n));
            if (tmp.front() == '/' && HasTempPattern(FileNamePartOf(tmp))) {
                const int tfd = OpenUnlockedOwnFile(tmp, O_RDONLY);
                if (tfd >= 0) {
                    if (::unlink(tmp.c_str()) == 0) ++removed;
                    ::close(tfd);
                }
            }
        }
        ::unlink(notePath.c_str());
        ::close(nfd);
    }
    ::closedir(d);
    return removed;
}

FolderLock::FolderLock(const std::string& dir) {
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int tries = 0; tries < 1000; ++tries) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        ::usleep(10000);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing lets the lock go
}

std::string PathForMessage(std::string_view nativePath, std::size_t maxChars) {
    // Character starts, by UTF-8; a stray byte counts as a character of its own.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < nativePath.size();) {
        starts.push_back(i);
        const auto c = static_cast<unsigned char>(nativePath[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 1;
        if (i + len > nativePath.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(nativePath[i + k]) & 0xC0) != 0x80) len = 1;
        i += len;
    }
    if (starts.size() <= maxChars || maxChars < 3) return Utf8ToCp932(nativePath);
    const std::size_t head = (maxChars - 1) / 2;
    const std::size_t tail = maxChars - 1 - head;
    return Utf8ToCp932(nativePath.substr(0, starts[head])) + Sj("…") +
           Utf8ToCp932(nativePath.substr(starts[starts.size() - tail]));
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
        target = WriteTarget(path, {});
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

std::string SysErrorTextJa(int errnum) {
    const char* ja = nullptr;
    switch (errnum) {
    case EACCES:
    case EPERM:
        ja = "アクセスが許可されていません";
        break;
    case EROFS:
        ja = "読み取り専用のファイルシステムです";
        break;
    case ENOSPC:
        ja = "ディスクに空きがありません";
        break;
    case EDQUOT:
        ja = "ディスクの割り当て量を超えています";
        break;
    case ENOTDIR:
        ja = "途中にフォルダーでないファイルがあります";
        break;
    case EEXIST:
        ja = "同じ名前のファイルがあります";
        break;
    case ENOENT:
        ja = "途中のフォルダーがありません";
        break;
    case ENAMETOOLONG:
        ja = "名前が長すぎます";
        break;
    case ELOOP:
        ja = "シンボリックリンクが多すぎるか、循環しています";
        break;
    case EIO:
        ja = "入出力エラーです";
        break;
    default:
        return SysErrorText(errnum);
    }
    const std::string system = SysErrorText(errnum);
    bool ascii = true;
    for (char c : system) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // A system that speaks Japanese already said it in its own words.
    if (!ascii) return system;
    return Utf8ToCp932(ja) + " (" + system + ")";
}

} // namespace kivo
