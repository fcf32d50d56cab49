// Placeholder until the template loader lands.
#include "textdiag/textdiag.h"
namespace kivo {
std::string GetNthFld(int, std::string_view, std::string_view) { return {}; }
std::string DelQuotes(std::string_view t) { return std::string(t); }
std::array<std::int32_t, 8> Str2Ints8(std::string_view) { return {}; }
std::array<std::string, 13> Str2Men(std::string_view) { return {}; }
TextDiag ParseTextDiag(const std::vector<std::string>&) { return {}; }
TextDiag ReadTextDiag(const std::string&, const std::string&) { return {}; }
} // namespace kivo
