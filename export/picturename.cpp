#include "export/picturename.h"

#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "platform/fileio.h"

#include <vector>

namespace kivo {

std::string NextImgFileName(std::string_view lstFGName) {
    std::size_t start = lstFGName.size();
    while (start > 0 && IsDigit(lstFGName[start - 1])) --start;
    std::string result(lstFGName);
    if (start == lstFGName.size()) return result + "01";

    // Count up the digit run as decimal text: the width stays unless every digit
    // was a 9, when the number grows by one digit ("999" -> "1000").
    std::size_t i = result.size();
    while (i > start) {
        --i;
        if (result[i] != '9') {
            ++result[i];
            return result;
        }
        result[i] = '0';
    }
    result.insert(start, 1, '1');
    return result;
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DelFileExt(std::string_view path) {
    const std::size_t nameStart = path.size() - FileNamePart(path).size();
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) return std::string(path);
    return std::string(path.substr(0, dot));
}

PictureFormat FormatOfName(std::string_view path, PictureFormat otherwise) {
    const std::size_t stem = DelFileExt(path).size();
    if (stem == path.size()) return otherwise;
    std::string ext(path.substr(stem + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "gif") return PictureFormat::Gif;
    if (ext == "png") return PictureFormat::Png;
    return otherwise;
}

std::string ReadLstFGName(const std::string& prefsDir) {
    // kivo's own code page 932 bytes, taken as they are; a name, never a path: a
    // hand-edited "../x" or "/tmp/x" must not send the next picture to a folder
    // other than the one the save dialog shows.
    std::string line;
    if (!ReadFirstLine(prefsDir + "LstFGName.dta", line)) return std::string(DefaultLstFGName);
    return std::string(FileNamePart(line));
}

void WriteLstFGName(const std::string& prefsDir, const std::string& finalPath,
                    std::string& lstFGName) {
    lstFGName = Utf8ToCp932(DelFileExt(FileNamePart(finalPath)));
    WriteTextFileAtomic(prefsDir + "LstFGName.dta", {lstFGName},
                        {.linksWithin = prefsDir, .noteDir = {}});
}

} // namespace kivo
