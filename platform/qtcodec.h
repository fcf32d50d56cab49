// The Qt boundary of the codec: code page 932 bytes <-> QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kivo {

QString ToQString(std::string_view cp932);    // invalid bytes become U+FFFD
std::string FromQString(const QString& text); // unmappable characters become "？"

// Native file-system paths (UTF-8 on Linux) <-> QString.
QString PathToQString(const std::string& nativePath);
std::string PathFromQString(const QString& path);

} // namespace kivo
