// The PGN reader on arbitrary bytes: it must never crash, the game it reads must
// hold only legal moves and survive a trip through the writer and back, and the
// moves it keeps must replay to the position it ends at.
#include "game/game.h"
#include "game/keptgame.h"
#include "game/pgn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kivo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PgnReadResult r = ReadPgnGame(text);
    if (!r.found) {
        if (r.gamesFound != 0 || r.game.Plies() != 0) __builtin_trap();
        return 0;
    }
    const Game& g = r.game;
    if (r.end > size || r.gamesFound < 1 || r.gamesFound > PgnCountCap) __builtin_trap();
    if (g.Plies() > GameMaxPlies || g.Index() != g.Plies()) __builtin_trap();
    if (r.stopped != !r.message.empty() || (r.stopped && r.stopPly != g.Plies())) __builtin_trap();
    if (g.PositionAt(g.Plies()) != g.Current()) __builtin_trap();
    (void)GameStatusText(g);
    // What the writer makes of it reads back to the same moves, and the second
    // writing is the first.
    const std::string pgn = WritePgn(g);
    const PgnReadResult back = ReadPgnGame(pgn);
    if (!back.found || back.stopped || back.game.Moves() != g.Moves()) __builtin_trap();
    if (WritePgn(back.game) != pgn) __builtin_trap();
    // The kept-moves file restores the game at the position it ends at.
    const Game kept = RestoreKeptGame(KeptGameText(g), g.Current().brd, g.Current().pnl);
    if (g.Plies() > 0 && kept.Moves() != g.Moves()) __builtin_trap();
    return 0;
}
