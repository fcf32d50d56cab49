// The game files opened or saved last, newest first, at most RecentFilesMax of
// them, kept in PrefsDir + RecentFilesName: one "File=<native path>" line each,
// CR LF, written by kivo alone through the atomic writer. Only the file's first
// kMaxOptionsBytes are read, and of them only the File= lines. Several kivo
// windows share the file: each change is merged into the list as it is on disk at
// that moment (read, change, write at once, under a lock on the folder).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

inline constexpr std::string_view RecentFilesName = "RecentFiles.dta";
inline constexpr std::size_t RecentFilesMax = 10;

class RecentFiles {
public:
    // Reads the list (an unreadable file gives an empty list, without a message)
    // and remembers where to store it.
    void Load(const std::string& path);
    // The list as it is on disk now (another window may have changed it), or as it
    // was last known when the file cannot be read.
    const std::vector<std::string>& Files();
    // A file opened or saved: it goes to the top (from further down when it was
    // there already); the eleventh goes. Removed: a file taken off the list; Clear:
    // all of them. Each stores the list; when that fails the list holds for this
    // run, and the failure's text is given once for a run of failures.
    std::optional<std::string> Add(const std::string& nativePath);
    std::optional<std::string> Remove(const std::string& nativePath);
    std::optional<std::string> Clear();

    const std::string& Path() const { return path_; }

private:
    template <class Change> std::optional<std::string> Store(Change change);
    void ReadDisk(std::vector<std::string>& files) const;

    std::string path_;
    std::vector<std::string> files_;
    bool unstored_ = false; // the last change could not be stored
    bool reported_ = false; // the failure to store was told in this run of failures
};

} // namespace kivo
