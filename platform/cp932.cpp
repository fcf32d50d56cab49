// Placeholder until the codec lands.
#include "platform/cp932.h"
namespace kivo {
std::string Cp932ToUtf8(std::string_view s) { return std::string(s); }
std::string Utf8ToCp932(std::string_view s) { return std::string(s); }
bool IsValidUtf8(std::string_view) { return true; }
} // namespace kivo
