/*
 * Keeps the choices file as name=value lines in memory, with names compared ignoring ASCII case.
 * Set changes a line, notes its name as unstored and calls Store. Under a folder lock, Store reads
 * the file as it is now, puts in only the unstored names and writes the file whole. A failed store
 * keeps the names pending and the reason for UnreportedFailure.
 */
#include "app/options.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "bytetext/rtl.h"
#include "platform/fileio.h"

#include <algorithm>

namespace kivo {

namespace {

// The name is the text before the first '='. "flipped=1" matches Flipped, and a line without '='
// matches nothing.
bool KeyIs(std::string_view line, std::string_view name) {
    const auto eq = line.find('=');
    return eq != std::string::npos && SameTextAscii(line.substr(0, eq), name);
}

// Puts name=value into lines: in place of the first line of that name, else at the end.
void Put(std::vector<std::string>& lines, std::string_view name, std::string line) {
    // Only the first matching line is replaced; any later line of the same name stays.
    for (auto& l : lines)
        if (KeyIs(l, name)) {
            l = std::move(line);
            return;
        }
    lines.push_back(std::move(line));
}

// Drops the separator that ends the folder part, unless the folder is one character long.
std::string FolderPart(const std::string& path) {
    std::string dir = ExtractFileDir(path);
    if (dir.size() > 1) dir.pop_back();
    return dir;
}

} // namespace

std::string OptionCaption(std::string_view name) {
    if (SameTextAscii(name, "Flipped")) return Sj("盤の向き");
    if (SameTextAscii(name, "StatusBar")) return Sj("ステータスバーの表示");
    if (SameTextAscii(name, "SaveFolder")) return Sj("画像を保存したフォルダー");
    if (SameTextAscii(name, "GameFolder")) return Sj("棋譜ファイルのフォルダー");
    if (SameTextAscii(name, "MoveCounters")) return Sj("ドラッグした手でも手数を進める");
    return std::string(name);
}

void Options::Load(const std::string& path) {
    path_ = path;
    // Changes still pending for an earlier path are dropped, but an earlier failure and its
    // reported state are kept.
    lines_.clear();
    unstored_.clear();
    try {
        ReadKeyLines(path, lines_, kMaxOptionsBytes);
    } catch (const KivoError&) {
        // A file that cannot be read is a file without choices.
        lines_.clear();
    }
}

std::string Options::Get(std::string_view name, std::string_view fallback) const {
    if (auto v = FindValue(lines_, name)) return *v;
    return std::string(fallback);
}

bool Options::GetBool(std::string_view name, bool fallback) const {
    const auto v = FindValue(lines_, name);
    if (!v) return fallback;
    // Only exactly "1" and "0" count; "true" or " 1" gives the fallback.
    if (*v == "1") return true;
    if (*v == "0") return false;
    return fallback;
}

bool Options::Set(std::string_view name, std::string_view value) {
    // The three-character view is needed because a plain literal would end at its NUL.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    std::string line = std::string(name) + "=" + std::string(value);
    for (const auto& l : lines_)
        if (KeyIs(l, name)) {
            // An equal line means no change: nothing is marked and nothing is written. A name
            // spelt in a different case still counts as a change.
            if (l == line) return true;
            break;
        }
    Put(lines_, name, std::move(line));
    // Each name is recorded once, whatever its case.
    if (std::none_of(unstored_.begin(), unstored_.end(),
                     [&](const std::string& n) { return SameTextAscii(n, name); }))
        unstored_.emplace_back(name);
    // Without a path, changes stay in memory and the unstored list grows.
    if (!path_.empty()) Store();
    return true;
}

bool Options::SetBool(std::string_view name, bool value) {
    return Set(name, value ? "1" : "0");
}

void Options::Store() {
    try {
        // The file as another window may have left it, with this window's changes in it.
        const FolderLock lock(ExtractFileDir(path_));
        std::vector<std::string> disk;
        try {
            ReadKeyLines(path_, disk, kMaxOptionsBytes);
        } catch (const KivoError&) {
            disk.clear(); // unreadable: what this window knows is all there is
        }
        // Each pending name takes this window's line; every other line keeps what is on disk.
        for (const std::string& name : unstored_)
            for (const auto& l : lines_)
                if (KeyIs(l, name)) {
                    Put(disk, name, l);
                    break;
                }
        WriteTextFileAtomic(path_, disk, {.linksWithin = ExtractFileDir(path_), .noteDir = {}});
        // Cleared only after the write succeeded, so a failure leaves every pending name for the
        // next Set to retry.
        unstored_.clear();
        failure_.clear();
        // A later failure is reported again.
        reported_ = false;
    } catch (const KivoError& e) {
        failure_ = e.Text();
    } catch (const std::exception& e) {
        failure_ = e.what();
    }
}

std::optional<std::string> Options::UnreportedFailure() {
    // There is nothing to tell when nothing failed, when the failure was already told, or when no
    // change is pending.
    if (failure_.empty() || reported_ || unstored_.empty()) return std::nullopt;
    reported_ = true;
    std::string what;
    for (const std::string& name : unstored_) {
        if (!what.empty()) what += Sj("、");
        what += OptionCaption(name);
    }
    return Sj("設定を記憶できませんでした: ") + what +
           Sj("\r\nこの実行の間は有効ですが、次の起動時には戻りません。同じ失敗はもう表示しません。"
              "\r\nファイル: ") +
           PathForMessage(std::string_view(path_).substr(ExtractFileDir(path_).size())) +
           Sj("\r\nフォルダー: ") + PathForMessage(FolderPart(path_)) + Sj("\r\n理由: ") + failure_;
}

} // namespace kivo
