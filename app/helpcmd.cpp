/*
 * Opens the user guide in the browser command written on the first line of the browser file, or
 * else with the desktop's own program for the page. The first line is read as UTF-8 or code page
 * 932 and split into words as a shell would. The first word is the program, the rest are its
 * arguments, and the guide's path is added last. When there is no usable line, or the program will
 * not start, the desktop opener is asked instead. The callback it is given reports a missing
 * program only while the parent window still exists.
 */
#include "app/helpcmd.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"
#include "platform/platform.h"

#include <QPointer>
#include <QWidget>

namespace kivo {

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // also true for a word made only of quotes ("")
    std::size_t i = 0;
    const std::size_t n = line.size();
    // A trace: firefox 'a b' gives two words. The blank ends "firefox", and the single-quoted part
    // is copied whole, giving "a b".
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            // Only a started word is pushed, so runs of blanks give no empty words, while "" does
            // give one.
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '\\') {
            // A backslash at the very end has nothing to escape, so the whole line is refused.
            if (i + 1 >= n) return std::nullopt;
            word += line[i + 1];
            inWord = true;
            i += 2;
        } else if (c == '\'') {
            // Inside single quotes nothing is special, not even a backslash.
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word.append(line.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                // Running off the end before the closing double quote refuses the line.
                if (i >= n) return std::nullopt;
                const char d = line[i];
                if (d == '"') break;
                // A backslash before any other character stays as it is: "a\b" gives a\b, but
                // "a\"b" gives a"b.
                if (d == '\\' && i + 1 < n &&
                    (line[i + 1] == '$' || line[i + 1] == '`' || line[i + 1] == '"' ||
                     line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else {
                    word += d;
                    ++i;
                }
            }
            inWord = true;
            ++i; // the closing quote
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // The last word has no blank after it to end it, so it is pushed here.
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool ReadBrowserLine(const std::string& path, std::string& line) {
    line.clear();
    std::string bytes;
    try {
        // False leaves `line` empty, because it was cleared first.
        if (!ReadFirstLine(path, bytes)) return false;
    } catch (const KivoError& e) {
        throw KivoError(Sj("ファイルを読み込めません") + " \"" + PathForMessage(path) +
                        "\": " + e.Text());
    }
    if (IsUtf8Text(bytes)) {
        // Only a byte order mark at the very start is removed.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
        line = bytes;
    } else {
        line = Cp932ToUtf8(bytes);
    }
    return true;
}

std::string NoBrowserText(const std::string& guide, const std::string& browserFile) {
    // Both paths are converted so that the whole text is in code page 932, with CR LF between
    // lines.
    return Sj("ガイドを開くブラウザが見つかりませんでした。\r\nガイドの場所: ") +
           Utf8ToCp932(guide) +
           Sj("\r\n\r\nブラウザを指定するには、そのコマンドを次のファイルの 1 行目に書いてください"
              "（例: firefox）:\r\n") +
           Utf8ToCp932(browserFile);
}

void OpenUserGuide(IProcessLauncher& launcher, IDocumentOpener& opener, IMessageBoxes& messages,
                   QWidget* parent, const std::string& prefsDir, const std::string& exeDir) {
    const std::string guide = exeDir + "kivo_guide.html";
    std::string line;
    // The result is ignored, since an unreadable file leaves `line` empty and leads to the desktop
    // opener.
    ReadBrowserLine(prefsDir + "favbrwsr.txt", line);
    if (!line.empty()) {
        const auto words = SplitCommandLine(line);
        if (words && !words->empty()) {
            // For example, "firefox --new-window" starts firefox with the arguments "--new-window"
            // and the guide's path.
            std::vector<std::string> args(words->begin() + 1, words->end());
            args.push_back(guide);
            if (launcher.StartDetached(words->front(), args)) return;
        }
        // Reached when the line has an unclosed quote, holds only blanks, or names a program that
        // does not start.
        messages.Error(parent,
                       Sj("指定のブラウザは起動できませんでした\r\n既定ブラウザで開きます"));
    }
    // Where the desktop has no program for the page, the user learns where the
    // guide is and how to name a browser. Said only while the window is there.
    const QPointer<QWidget> window(parent);
    // This tells a null parent apart from one destroyed later, which the QPointer turns to null.
    const bool hadWindow = parent != nullptr;
    const std::string text = NoBrowserText(guide, prefsDir + "favbrwsr.txt");
    // The lambda holds its own copies of the window and the text, so it still works if the opener
    // calls it after this function returns; `messages` must still exist then.
    auto noBrowser = [&messages, window, hadWindow, text] {
        if (hadWindow && window.isNull()) return;
        messages.Error(window.data(), text);
    };
    // False means the desktop could not be asked at all, so the same box is shown at once.
    if (!opener.Open(guide, noBrowser)) noBrowser();
}

} // namespace kivo
