// kivo's own remembered choices (which way the board is turned, whether the status
// line shows, the folder of the last picture, ...), kept in PrefsDir + "Options.dta":
// one "name=value" line each, CR LF, written by kivo alone. Values are stored as
// the bytes they are; nothing is converted. A missing or unreadable file gives
// the defaults without a message; a line kivo does not know is kept as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

class Options {
public:
    Options() = default;
    // Reads the file (nothing happens when it cannot be read) and remembers where
    // to store later changes.
    void Load(const std::string& path);

    // The value of a name, or `fallback` when the file has none.
    std::string Get(std::string_view name, std::string_view fallback = {}) const;
    bool GetBool(std::string_view name, bool fallback) const;

    // Changes a value and stores the whole file at once (temporary file, then
    // rename). Throws KivoError with the system's description when storing fails;
    // the value in memory is changed all the same. Nothing is written when the
    // value is unchanged or when no path was loaded. A value holding CR, LF or NUL
    // cannot be stored as one line: it is refused and false is returned.
    bool Set(std::string_view name, std::string_view value);
    bool SetBool(std::string_view name, bool value);

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> lines_;
};

} // namespace kivo
