/*
 * Implements the trimming and number parsing declared in bytetext.h by walking the bytes by hand.
 * TrimLeftBlanks steps over control bytes and ideographic spaces. Str2NonNegInt reports failure as
 * a negative byte position rather than as an error. TryStrToInt reads blanks, sign, base prefix
 * and digits in that order, adding digits into a wider accumulator so that overflow can be caught.
 */
#include "bytetext/bytetext.h"

#include <limits>

namespace kivo {

namespace {

constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

std::int32_t NegPosition(std::size_t pos) {
    // Clamping keeps the negation inside int32 for positions too large to fit.
    return pos > static_cast<std::size_t>(kMaxInt32) ? -kMaxInt32 : -static_cast<std::int32_t>(pos);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string_view TrimLeftBlanks(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (static_cast<unsigned char>(text[i]) <= 32) {
            ++i;
        } else if (IsIdeoSpaceAt(text, i)) {
            i += 2;
        } else {
            break;
        }
    }
    return text.substr(i);
}

std::int32_t Str2NonNegInt(std::string_view text) {
    if (text.empty()) return -1;
    std::int64_t value = 0;
    std::size_t overflowAt = 0; // position (from 1) of the digit that passed the limit
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsDigit(c)) return NegPosition(i + 1);
        // After an overflow, later bytes are still checked but no longer added, so a later
        // non-digit still wins: "99999999999x" gives -12, "99999999999" gives -10.
        if (overflowAt == 0) {
            value = 10 * value + (c - '0');
            if (value > kMaxInt32) overflowAt = i + 1;
        }
    }
    if (overflowAt != 0) return NegPosition(overflowAt);
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it ("-", "0x", "$") gives nothing.
    if (i >= n) return std::nullopt; // no digits

    if (hex) {
        // Up to 0xFFFFFFFF; the bits are taken as a signed 32-bit value.
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Checked before the multiply so a ninth significant hex digit fails; leading zeros
            // keep value at 0 and pass.
            if (value > 0x0FFFFFFFu) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        // Unsigned negation wraps: "-$1" gives 0xFFFFFFFF, read back as -1.
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    std::int64_t value = 0;
    // One more for negatives so "-2147483648" fits; the 64-bit value makes the negation exact.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < n; ++i) {
        const char c = text[i];
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace kivo
