/*
 * Converts between code page 932 bytes and QString, and between native file paths and QString.
 * Text goes through codec routines that work on UTF-16 units, reading and writing a QString's
 * storage directly as char16_t. Clipboard text is first scanned for Unicode spaces and, only when
 * some are present, rewritten piece by piece before conversion. Paths skip code page 932 and use
 * Qt's file-name encoding instead.
 */
#include "platform/qtcodec.h"

#include "bytetext/iconvcodec.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace kivo {

QString ToQString(std::string_view cp932) {
    // An empty input gives a null QString; otherwise the string is sized to the byte count, filled
    // in place, then shrunk to the number of units the codec reports written.
    if (cp932.empty()) return QString();
    // No byte gives more than one UTF-16 unit.
    QString text(static_cast<qsizetype>(cp932.size()), Qt::Uninitialized);
    const std::size_t units = codec::Cp932ToUtf16(cp932, reinterpret_cast<char16_t*>(text.data()));
    text.resize(static_cast<qsizetype>(units));
    return text;
}

std::string FromQString(const QString& text) {
    return codec::Utf16ToCp932(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                            static_cast<std::size_t>(text.size())));
}

namespace {

constexpr bool IsUnicodeSpace(char16_t u) {
    return u == 0x00A0 || (u >= 0x2000 && u <= 0x200A) || u == 0x202F || u == 0x205F;
}

} // namespace

std::string FromClipboardQString(const QString& text) {
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.constData()),
                                  static_cast<std::size_t>(text.size()));
    // Most clipboard text has none of these spaces and is converted in one call, with no copy of
    // the units.
    if (std::none_of(all.begin(), all.end(), IsUnicodeSpace)) return codec::Utf16ToCp932(all);
    // The blanks are put in a piece at a time, so that a long text is not copied
    // whole once more.
    constexpr std::size_t piece = 1 << 16;
    std::string out;
    out.reserve(all.size());
    std::u16string units;
    // Example: 150000 units are converted as pieces of 65536, 65536 and 18928. If unit 65535 is a
    // high surrogate with more text after it, the first piece stops at 65535 units and the next
    // piece starts with that surrogate. The len > 1 test keeps every piece at least one unit long,
    // so the loop always advances.
    for (std::size_t i = 0; i < all.size();) {
        std::size_t len = std::min(piece, all.size() - i);
        // A surrogate pair stays in one piece.
        if (i + len < all.size() && len > 1 && all[i + len - 1] >= 0xD800 &&
            all[i + len - 1] <= 0xDBFF)
            --len;
        units.assign(all.substr(i, len));
        for (char16_t& u : units) {
            if (IsUnicodeSpace(u)) u = u' ';
        }
        out += codec::Utf16ToCp932(units);
        i += len;
    }
    return out;
}

QString PathToQString(const std::string& nativePath) {
    // QFile::decodeName and encodeName use the local 8-bit file-name encoding, so paths never pass
    // through code page 932.
    return QFile::decodeName(
        QByteArray(nativePath.data(), static_cast<qsizetype>(nativePath.size())));
}

std::string PathFromQString(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace kivo
