// Placeholder until the run-time functions land.
#include "platform/rtl.h"
#include "platform/errors.h"
namespace kivo {
std::optional<std::int32_t> TryStrToInt(std::string_view) { return std::nullopt; }
std::int32_t StrToInt(std::string_view t) { throw KivoError(NotAnIntegerMessage(t)); }
std::string NotAnIntegerMessage(std::string_view t) { return "'" + std::string(t) + "'"; }
bool SameTextAscii(std::string_view a, std::string_view b) { return a == b; }
std::string ValueOf(const std::vector<std::string>&, std::string_view) { return {}; }
std::optional<std::string> FindValue(const std::vector<std::string>&, std::string_view) { return std::nullopt; }
std::string_view FileNamePartCp932(std::string_view p) { return p; }
} // namespace kivo
