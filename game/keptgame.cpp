/*
 * Writes a game as an index line followed by CR LF PGN. Restores it by reading that PGN, stepping
 * to the stored index, and keeping the game only when the position there matches the given one as
 * MakeChessPos sees it.
 */
#include "game/keptgame.h"

#include "bytetext/bytetext.h"
#include "game/pgn.h"

namespace kivo {

namespace {

constexpr std::string_view IndexLine = "% kivo index ";

} // namespace

std::string KeptGameText(const Game& g) {
    std::string s(IndexLine);
    s += std::to_string(g.Index());
    s += "\r\n";
    s += WritePgn(g, "\r\n");
    return s;
}

Game RestoreKeptGame(std::string_view fileText, const LnrBrdT& brd, const FenPnlState& pnl) {
    const Game fresh(brd, pnl);
    PgnReadResult r = ReadPgnGame(fileText);
    if (!r.found || r.stopped || r.game.Plies() == 0) return fresh;
    int index = r.game.Plies();
    if (fileText.starts_with(IndexLine)) {
        std::string_view digits = fileText.substr(IndexLine.size());
        std::size_t len = 0;
        while (len < digits.size() && IsDigit(digits[len])) ++len;
        const std::int32_t n = Str2NonNegInt(digits.substr(0, len));
        // A number above the move count leaves the index at the last move. For example, "% kivo
        // index 50" on a 41-move game restores at 41.
        if (n >= 0 && n <= r.game.Plies()) index = n;
    }
    r.game.GoTo(index);
    const PositionSnapshot& at = r.game.Current();
    if (MakeChessPos(at.brd, at.pnl) != MakeChessPos(brd, pnl)) return fresh;
    return std::move(r.game);
}

} // namespace kivo
