// perft from the command line, for bench/perft_vs_peers.sh:
//   perft_cli DEPTH FEN...
// prints "nodes N ms T nps R" for the position after reading the FEN. The leaves
// are counted in bulk: the last level is the size of the legal move list.
#include "fen/fenreader.h"
#include "moves/chessrules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace kivo;
    if (argc < 3) {
        std::fprintf(stderr, "usage: perft_cli DEPTH FEN\n");
        return 2;
    }
    const int depth = std::atoi(argv[1]);
    std::string fen;
    for (int i = 2; i < argc; ++i) fen += std::string(i > 2 ? " " : "") + argv[i];
    const FenReadResult r = ReadFENRecord(fen);
    if (r.outcome != FenReadResult::Outcome::Applied) {
        std::fprintf(stderr, "perft_cli: no position in \"%s\"\n", fen.c_str());
        return 2;
    }
    const ChessPos p = MakeChessPos(r.brd, r.pnl);
    CountLegalMoves(p); // builds the attack tables before the clock starts
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t n = Perft(p, depth);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("nodes %llu ms %.3f nps %.0f\n", static_cast<unsigned long long>(n), s * 1000,
                s > 0 ? static_cast<double>(n) / s : 0.0);
    return 0;
}
