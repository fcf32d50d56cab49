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

// The most kivo reads of a whole file (ImgSpec.txt, TextDiag.txt, a bitmap): 256 MiB.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
// The most kivo reads of a text file (ImgSpec.txt, TextDiag.txt): 16 MiB.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;
// The most kivo reads of the first line of a one-line file (LastEditing.dta,
// LstFGName.dta, favbrwsr.txt): 1 MiB. The rest of a longer line is left unread.
inline constexpr std::size_t kMaxFirstLineBytes = std::size_t{1} << 20;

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

// Reads a whole text file a user wrote (at most kMaxTextFileBytes) into lines
// (SplitLines). The file is converted from UTF-8 to code page 932 only when
// IsUtf8Text says it is UTF-8 (the byte-order mark is dropped); every other file
// is taken as code page 932 bytes unchanged. Returns false, with no message, when
// the file cannot be opened or is no regular file; throws KivoError when reading
// fails after it was opened or the file is too large.
// `nulFound`, when given, tells whether the file held a NUL byte (a file saved as
// UTF-16, say), where the text ends.
bool ReadTextFile(const std::string& path, std::vector<std::string>& lines,
                  bool* nulFound = nullptr);

// Writes all of `bytes` to the descriptor, going on after interruptions and short
// writes. Returns 0, or the errno of the failure (EIO for a write that takes
// nothing).
int WriteAll(int fd, std::string_view bytes);

// Creates or replaces the file at `path` with `bytes` so that what stood there
// survives any failure (a full disk, a vanished folder, the program killed): the
// bytes go to a temporary file ".<name>.XXXXXX" in the same folder, which is
// flushed to disk and renamed over `path` only when it is complete. A link is
// followed (the file it points to is replaced); a folder, a device or another
// special file at `path` is refused. The new file gets the rights 0666 less the
// umask. Throws KivoError with the system's description when anything fails; the
// temporary file is gone then. While it is written, the temporary file is locked
// (flock), which tells RemoveStaleTempFiles that it is still in use.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// WriteFileAtomic of each line followed by CR LF.
void WriteTextFileAtomic(const std::string& path, const std::vector<std::string>& lines);

// Removes what WriteFileAtomic left behind when it was killed: in the folder `dir`,
// the regular files ".<name>.XXXXXX" (six letters or digits) for each of `names`
// that no running writer holds locked. Nothing else is touched; failures are
// ignored. Returns how many files were removed.
int RemoveStaleTempFiles(const std::string& dir, const std::vector<std::string>& names);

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

} // namespace kivo
