// Helpers for tests: a temporary folder removed at the end of the test, and
// small file utilities.
#pragma once

#include "bytetext/errors.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace kivo::test {

// A fresh folder under the system's temporary folder, removed with everything in
// it when the object goes. Path() ends with "/".
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Bytes as hexadecimal pairs separated by blanks ("81 48"), for readable failures.
std::string Hex(std::string_view bytes);

// The text of the KivoError that `f` throws, or "(no error)".
template <class F> std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const KivoError& e) {
        return e.Text();
    }
    return "(no error)";
}

// A full disk for real: runs `body` in a child process in which the existing
// folder `folder` is covered by a fresh tmpfs of `bytes` bytes. The mount lives in
// a private mount namespace (inside a user namespace when not root), so nothing
// outside the child sees it. Gives body's result (empty: passed, else what went
// wrong), or nothing when this machine allows no such mount; the caller then falls
// back on FileSizeLimit.
std::optional<std::string> RunOnSmallTmpfs(const std::string& folder, std::size_t bytes,
                                           const std::function<std::string()>& body);

// Fills the file system of `folder` with a file `name` until no byte more fits.
void FillDisk(const std::string& folder, const std::string& name = "filler");

// The stand-in for a full disk where no tmpfs can be mounted: while it lives, a
// write beyond `bytes` fails with EFBIG (also for root, whom rights do not stop).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

} // namespace kivo::test
