#include "game/pgn.h"

#include "bytetext/bytetext.h"
#include "fen/fenwriter.h"

#include <algorithm>

namespace kivo {

namespace {

// A tag value with its backslashes and quotes escaped, walked by characters so
// that the second byte of a double-byte character ("\x83\x5C", say) is left
// alone. Line breaks and other control bytes, which a tag line cannot hold,
// become blanks; a lead byte without a second byte after it becomes "?".
std::string EscapeTagValue(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size();) {
        const char c = v[i];
        if (IsLeadByte(static_cast<unsigned char>(c))) {
            const unsigned char trail = i + 1 < v.size() ? static_cast<unsigned char>(v[i + 1]) : 0;
            if (trail >= 0x40 && trail != 0x7F && trail <= 0xFC) {
                out.append(v.substr(i, 2));
                i += 2;
            } else {
                out += '?';
                ++i;
            }
            continue;
        }
        if (c == '\\' || c == '"') out += '\\';
        out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
        ++i;
    }
    return out;
}

bool IsResult(std::string_view r) {
    return r == "1-0" || r == "0-1" || r == "1/2-1/2" || r == "*";
}

std::string_view RosterDefault(std::string_view name) {
    if (name == "Date") return "????.??.??";
    if (name == "Result") return "*";
    return "?";
}

} // namespace

std::string StartFen(const Game& g) {
    const LnrBrdT& brd = g.StartBoard();
    const ChessPos p = MakeChessPos(brd, g.StartSettings());
    FenPnlState s;
    SetSideToMove(s, p.SideToMove());
    s.ChBoxCstlWtK = (p.castle & CrWtK) != 0;
    s.ChBoxCstlWtQ = (p.castle & CrWtQ) != 0;
    s.ChBoxCstlBkK = (p.castle & CrBkK) != 0;
    s.ChBoxCstlBkQ = (p.castle & CrBkQ) != 0;
    s.EdEnPssnTgt = p.ep < 0 ? std::string("-") : Index2SqrName(IndexOfSq64(p.ep));
    s.EdHalfMove =
        std::to_string(std::max<std::int32_t>(0, Str2NonNegInt(g.StartSettings().EdHalfMove)));
    s.Ed1stMoveNum = std::to_string(g.MoveNumberOf(0));
    return FEN2Buff(brd, s, "", "");
}

std::string WritePgn(const Game& g, std::string_view eol) {
    std::string out;
    auto tagLine = [&](std::string_view name, std::string_view value) {
        out += '[';
        out += name;
        out += " \"";
        out += EscapeTagValue(value);
        out += "\"]";
        out += eol;
    };
    for (const std::string_view name : SevenTagRoster) {
        const std::string_view v = g.Tag(name);
        tagLine(name, v.empty() ? RosterDefault(name) : v);
    }
    const std::string fen = StartFen(g);
    if (fen != InitialFen) {
        tagLine("SetUp", "1");
        tagLine("FEN", fen);
    }
    for (const PgnTag& t : g.Tags()) {
        bool skip = t.name == "SetUp" || t.name == "FEN";
        for (const std::string_view name : SevenTagRoster) skip = skip || t.name == name;
        if (!skip) tagLine(t.name, t.value);
    }
    out += eol;

    constexpr std::size_t LineMax = 80;
    std::size_t lineLen = 0;
    auto put = [&](std::string_view unit) {
        if (lineLen > 0 && lineLen + 1 + unit.size() > LineMax) {
            out += eol;
            lineLen = 0;
        }
        if (lineLen > 0) {
            out += ' ';
            ++lineLen;
        }
        out += unit;
        lineLen += unit.size();
    };
    for (int i = 0; i < g.Plies(); ++i) {
        // White's moves and the first move of a game that starts with Black carry
        // their number.
        if (!g.IsBlackPly(i) || i == 0)
            put(g.NumberedMove(i));
        else
            put(g.Moves()[static_cast<std::size_t>(i)].san);
    }
    const std::string_view result = g.Tag("Result");
    put(IsResult(result) ? result : "*");
    out += eol;
    return out;
}

} // namespace kivo
