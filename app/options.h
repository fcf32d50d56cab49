// kivo's own remembered choices (which way the board is turned, whether the status
// line shows, the folder of the last picture, ...), kept in PrefsDir + "Options.dta":
// one "name=value" line each, CR LF, written by kivo alone. Values are stored as
// the bytes they are; nothing is converted. A missing or unreadable file gives
// the defaults without a message; a name=value line kivo does not know is kept as
// it is. Only the file's first kMaxOptionsBytes are read, and of them only the
// name=value lines: empty lines and other text are neither kept nor written back.
//
// Several kivo windows share the file: each stores only the choices it changed
// itself, merged into the file as it is on disk at that moment (read, change,
// write at once, under a lock on the folder), so no window undoes another's.
#pragma once

#include <optional>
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

    // Changes a value and stores it, with every earlier change that could not be
    // stored yet. When storing fails the value is changed in memory all the same and
    // the failure is kept for UnreportedFailure; the next change tries again.
    // Nothing is written when the value is unchanged or when no path was loaded. A
    // value holding CR, LF or NUL cannot be stored as one line: it is refused and
    // false is returned.
    bool Set(std::string_view name, std::string_view value);
    bool SetBool(std::string_view name, bool value);

    // The text that says which choices could not be remembered, in which file and
    // folder, and why; given once for a run of failures, and again only after a
    // change was stored since. Nothing when there is nothing new to say.
    std::optional<std::string> UnreportedFailure();
    // Whether some change is not stored in the file.
    bool HasUnstored() const { return !unstored_.empty(); }

    const std::string& Path() const { return path_; }

private:
    void Store();

    std::string path_;
    std::vector<std::string> lines_;
    std::vector<std::string> unstored_; // names changed here and not yet in the file
    std::string failure_;               // why the last store failed; empty after a success
    bool reported_ = false;             // failure_ (or one before it in this run) was told
};

// What the user calls a choice in a message: "盤の向き" for Flipped, ...; an
// unknown name as it is.
std::string OptionCaption(std::string_view name);

} // namespace kivo
