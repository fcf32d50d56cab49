// The Qt boundary of the codec: code page 932 bytes <-> QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kivo {

QString ToQString(std::string_view cp932);    // invalid bytes become U+FFFD
std::string FromQString(const QString& text); // unmappable characters become "？"

// Text that comes in from the clipboard: as FromQString, except that the no-break
// space and the other Unicode spaces mail programs and web pages use (U+00A0,
// U+2000 to U+200A, U+202F, U+205F) become the ASCII blank instead of "？".
// The ideographic space U+3000 stays the double-byte space 0x81 0x40.
std::string FromClipboardQString(const QString& text);

// Native file-system paths (UTF-8 on Linux) <-> QString.
QString PathToQString(const std::string& nativePath);
std::string PathFromQString(const QString& path);

} // namespace kivo
