// Text files, folders and the program's own path. Paths are native file-system
// paths (UTF-8 on Linux) with "/" separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// Splits a text into lines at CR LF, a lone CR and a lone LF. The last line needs
// no line end; a NUL byte ends the text. An empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Calls f(line) for each line of text, split as SplitLines does, storing nothing.
template <class F> void ForEachLine(std::string_view text, F&& f) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t i = start;
        while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
        f(text.substr(start, i - start));
        if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
}

// What kivo reads of each kind of file, in bytes:
// - a picture (the bitmaps ImgSpec.txt names): 256 MiB, a 1024-pixel square board
//   with room to spare;
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
// - a text file the user writes (ImgSpec.txt, TextDiag.txt, TextDiagBk.txt): 1 MiB,
//   hundreds of times the longest template anyone draws;
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{1} << 20;
// - the first line of a one-line file (LastEditing.dta, LstFGName.dta, favbrwsr.txt):
//   1 MiB; the rest of a longer line is left unread;
inline constexpr std::size_t kMaxFirstLineBytes = std::size_t{1} << 20;
// - kivo's own name=value file (Options.dta): its first 64 KiB, a few hundred
//   times the handful of choices it holds; the rest is left unread.
inline constexpr std::size_t kMaxOptionsBytes = std::size_t{64} << 10;

// Files are opened without blocking and only regular files (or links to them)
// are read: a folder, FIFO, device or socket counts as a file that cannot be
// opened, so a FIFO or /dev/zero in place of a file never hangs kivo.

// Reads a whole regular file as it is. Returns false, with no message, when it
// cannot be opened or is no regular file; throws KivoError with the system's
// description when reading fails after it was opened, and FileTooLargeText when
// the file holds more than maxBytes.
bool ReadFileBytes(const std::string& path, std::string& bytes,
                   std::size_t maxBytes = kMaxFileBytes);

// The message of a file longer than kivo reads: "ファイルが大きすぎます (上限 N バイト)".
std::string FileTooLargeText(std::size_t maxBytes);

// Reads the first line of a regular file: the bytes up to the first CR, LF or NUL,
// at most kMaxFirstLineBytes of them, and no byte further. The bytes are kept as
// they are (no conversion). Returns false as ReadFileBytes does; throws KivoError
// when reading fails after the file was opened.
bool ReadFirstLine(const std::string& path, std::string& line);

// True when something that is no regular file (a folder, FIFO, device, socket)
// stands at the path, also behind a link.
bool IsSpecialFile(const std::string& path);

// Which lines of a text file a reader keeps.
enum class KeepLines {
    All,     // every line, empty ones too (a template counts its lines)
    KeyLines // only lines holding "=" (name=value files): nothing else is stored
};

// The lines of `text` that holds "=", in order, split as SplitLines does.
std::vector<std::string> SplitKeyLines(std::string_view text);

// Reads a whole text file a user wrote (at most kMaxTextFileBytes) into lines
// (SplitLines, or SplitKeyLines with KeepLines::KeyLines). The file is converted from UTF-8 to code
// page 932 only when IsUtf8Text says it is UTF-8 (the byte-order mark is dropped); every other file
// is taken as code page 932 bytes unchanged. Returns false, with no message, when
// the file cannot be opened or is no regular file; throws KivoError when reading
// fails after it was opened or the file is too large.
// `nulFound`, when given, tells whether the file held a NUL byte (a file saved as
// UTF-16, say), where the text ends.
bool ReadTextFile(const std::string& path, std::vector<std::string>& lines,
                  bool* nulFound = nullptr, KeepLines keep = KeepLines::All);
// The same file as one text, converted as ReadTextFile converts it and not split,
// for a reader that keeps only some of its lines.
bool ReadTextFileText(const std::string& path, std::string& text, bool* nulFound = nullptr);

// Reads the first maxBytes bytes of a regular file (all of a shorter one) and keeps
// the name=value lines among them (SplitKeyLines); a line cut off at the cap is
// dropped. The bytes are taken as they are. Returns false when the file cannot be
// opened or is no regular file; throws KivoError when reading fails after it was
// opened.
bool ReadKeyLines(const std::string& path, std::vector<std::string>& lines, std::size_t maxBytes);

// Writes all of `bytes` to the descriptor, going on after interruptions and short
// writes. Returns 0, or the errno of the failure (EIO for a write that takes
// nothing).
int WriteAll(int fd, std::string_view bytes);

// How WriteFileAtomic treats a link at the path, and where it notes its temporary file.
struct AtomicWrite {
    // A link is followed only to a regular file in a folder this user owns; when
    // `linksWithin` is given (kivo's own state files: the preferences folder), only
    // to a regular file in that very folder. Any other link is itself replaced by
    // the new file, and what it pointed to is left alone.
    std::string linksWithin;
    // When given (the preferences folder), the temporary file's full path is noted
    // there, in ".kivo-temp.XXXXXX", for as long as the temporary file has its name,
    // so that a start after a kill removes it (RemoveNotedTempFiles). A folder where
    // the note cannot be made costs only the note.
    std::string noteDir;
};

// Creates or replaces the file at `path` with `bytes` so that what stood there
// survives any failure (a full disk, a vanished folder, the program killed): the
// bytes go to a temporary file ".<name>.XXXXXX" in the same folder, which is
// flushed to disk and renamed over the file only when it is complete. Links are
// treated as `how` says; a folder, a device or another special file is refused. A
// replaced regular file keeps its permission bits; a new file gets 0666 less the
// umask. Throws KivoError with the system's description when anything fails; the
// temporary file is gone then. While it is written, the temporary file is locked
// (flock), which tells RemoveStaleTempFiles that it is still in use.
void WriteFileAtomic(const std::string& path, std::string_view bytes, const AtomicWrite& how = {});

// WriteFileAtomic of each line followed by CR LF.
void WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines,
                         const AtomicWrite& how = {});

// Removes what WriteFileAtomic left behind when it was killed: in the folder `dir`,
// the regular files ".<name>.XXXXXX" (six letters or digits) for each of `names`
// that no running writer holds locked. Nothing else is touched; failures are
// ignored. Returns how many files were removed.
int RemoveStaleTempFiles(const std::string& dir, const std::vector<std::string>& names);

// Removes the temporary files that the notes in `noteDir` name (AtomicWrite::noteDir)
// when their writer is gone, and the notes. Only a regular file of this user whose
// name has the temporary pattern ".<name>.XXXXXX" is removed. Returns how many
// temporary files were removed.
int RemoveNotedTempFiles(const std::string& noteDir);

// Holds an exclusive lock (flock) on a folder while it lives, for a read, change
// and write of a file in it that other kivo processes do too. Waits at most about
// ten seconds for another holder; after that, and where the folder cannot be
// locked, it goes on without the lock (Locked() is false) rather than hang.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// A path as a message shows it, in code page 932: when it is longer than maxChars
// characters, its middle gives way to "…" so that its start, its file name and the
// text after it in the message stay in view.
std::string PathForMessage(std::string_view nativePath, std::size_t maxChars = 80);

bool FileExists(const std::string& path); // a regular file (or a link to one)
bool DirExists(const std::string& path);
// Whether a picture may be saved under `path`, as the save dialog judges before it
// lets a name go: an existing file must not be read-only, and the folder that is to
// hold the new file (a replaced one is made anew beside the old)
// must not be write-protected. Read-only means that this user may not write it, or
// that its permission bits let no one write it (so a file marked read-only stays
// refused also for root). A folder, or a place whose folder does not exist, is
// Savable here: the dialog deals with those itself.
enum class SaveTarget { Savable, ReadOnlyFile, ReadOnlyFolder };
SaveTarget CheckSaveTarget(const std::string& path);
// The folder part of a path up to and including its last "/".
std::string ExtractFileDir(const std::string& path);

// The system's description of an errno value, as code page 932 text.
std::string SysErrorText(int errnum);

// A Japanese description of the errno values a folder or file creation commonly
// meets (no rights, a read-only or full file system, a file in the way, a name
// too long, ...), with the system's own words after it in parentheses when they
// are not Japanese already; SysErrorText for any other value. Code page 932.
std::string SysErrorTextJa(int errnum);

} // namespace kivo
