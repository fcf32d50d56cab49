// Helpers for tests: a temporary folder removed at the end of the test, and
// small file utilities.
#pragma once

#include "platform/errors.h"

#include <string>
#include <string_view>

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

} // namespace kivo::test
