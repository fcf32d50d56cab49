// Placeholder until the codec lands.
#include "platform/qtcodec.h"
namespace kivo {
QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string FromQString(const QString& t) { return t.toStdString(); }
QString PathToQString(const std::string& p) { return QString::fromStdString(p); }
std::string PathFromQString(const QString& p) { return p.toStdString(); }
} // namespace kivo
