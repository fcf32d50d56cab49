/*
 * Reads and writes the list of recent game files, one Key-prefixed path per line. Every change
 * goes through Store, which, under a lock on the folder, rereads the file, applies the change and
 * rewrites the whole list. The unstored_ and reported_ flags carry a failure from one call to the
 * next, so an older file does not replace the list in memory and the failure's text is given only
 * once for a run of failures.
 */
#include "app/recentfiles.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"

#include <algorithm>

namespace kivo {

namespace {

constexpr std::string_view Key = "File=";

// Moves path to the front, dropping any earlier copy; with ten entries and a new path, the old
// tenth is cut off.
void Put(std::vector<std::string>& files, const std::string& path) {
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > RecentFilesMax) files.resize(RecentFilesMax);
}

} // namespace

// An unreadable file leaves files untouched; otherwise the list is rebuilt from the lines,
// skipping lines without a path and repeated paths, and stops at RecentFilesMax.
void RecentFiles::ReadDisk(std::vector<std::string>& files) const {
    std::vector<std::string> lines;
    try {
        if (!ReadKeyLines(path_, lines, kMaxOptionsBytes)) return;
    } catch (const KivoError&) {
        return;
    }
    files.clear();
    for (const std::string& line : lines) {
        if (!line.starts_with(Key) || line.size() == Key.size()) continue;
        const std::string path = line.substr(Key.size());
        if (std::find(files.begin(), files.end(), path) != files.end()) continue;
        files.push_back(path);
        if (files.size() == RecentFilesMax) break;
    }
}

void RecentFiles::Load(const std::string& path) {
    path_ = path;
    files_.clear();
    ReadDisk(files_);
}

const std::vector<std::string>& RecentFiles::Files() {
    // While a change could not be stored, the list in memory is the newer one.
    if (!path_.empty() && !unstored_) ReadDisk(files_);
    return files_;
}

template <class Change> std::optional<std::string> RecentFiles::Store(Change change) {
    if (path_.empty()) {
        change(files_);
        return std::nullopt;
    }
    std::string failure;
    try {
        const FolderLock lock(ExtractFileDir(path_));
        // Skipped while a change is unstored, so the newer list in memory is not replaced by the
        // file.
        if (!unstored_) ReadDisk(files_);
        change(files_);
        std::vector<std::string> lines;
        for (const std::string& f : files_) lines.push_back(std::string(Key) + f);
        WriteTextFileAtomic(path_, lines, {.linksWithin = ExtractFileDir(path_), .noteDir = {}});
        reported_ = false;
        unstored_ = false;
        return std::nullopt;
    } catch (const KivoError& e) {
        failure = e.Text();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    unstored_ = true;
    // Failures after the first return no text until a store succeeds again.
    if (reported_) return std::nullopt;
    reported_ = true;
    return Sj("最近使ったファイルの一覧を記憶できませんでした（この実行の間は有効です。同じ失敗はも"
              "う"
              "表示しません）。\r\nファイル: ") +
           PathForMessage(path_) + Sj("\r\n理由: ") + failure;
}

std::optional<std::string> RecentFiles::Add(const std::string& nativePath) {
    return Store([&](std::vector<std::string>& files) { Put(files, nativePath); });
}

std::optional<std::string> RecentFiles::Remove(const std::string& nativePath) {
    return Store([&](std::vector<std::string>& files) { std::erase(files, nativePath); });
}

std::optional<std::string> RecentFiles::Clear() {
    return Store([](std::vector<std::string>& files) { files.clear(); });
}

} // namespace kivo
