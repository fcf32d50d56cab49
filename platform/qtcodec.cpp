#include "platform/qtcodec.h"

#include "platform/cp932.h"
#include "platform/iconvcodec.h"

#include <QByteArray>
#include <QFile>

namespace kivo {

QString ToQString(std::string_view cp932) {
    const std::size_t ascii = codec::AsciiPrefix(cp932);
    if (ascii == cp932.size())
        return QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()));
    const std::string utf16 = codec::Cp932ToUtf16Bytes(cp932.substr(ascii));
    const auto units = static_cast<qsizetype>(utf16.size() / 2);
    QString text;
    text.reserve(static_cast<qsizetype>(ascii) + units);
    text.append(QLatin1StringView(cp932.data(), static_cast<qsizetype>(ascii)));
    text.append(reinterpret_cast<const QChar*>(utf16.data()), units);
    return text;
}

namespace {

// Qt's UTF-8 writes a lone surrogate as an ASCII "?"; it should become "？" like any
// other character code page 932 lacks, so it is turned into U+FFFD first.
QString WithoutLoneSurrogates(const QString& text) {
    const qsizetype n = text.size();
    QString fixed;
    bool copying = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (copying) fixed.append(c).append(text[i + 1]);
            ++i;
            continue;
        }
        const bool lone = c.isSurrogate();
        if (lone && !copying) {
            copying = true;
            fixed.reserve(n);
            fixed.append(text.constData(), i);
        }
        if (copying) fixed.append(lone ? QChar(QChar::ReplacementCharacter) : c);
    }
    return copying ? fixed : text;
}

} // namespace

std::string FromQString(const QString& text) {
    const QByteArray utf8 = WithoutLoneSurrogates(text).toUtf8();
    return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString PathToQString(const std::string& nativePath) {
    return QFile::decodeName(
        QByteArray(nativePath.data(), static_cast<qsizetype>(nativePath.size())));
}

std::string PathFromQString(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace kivo
