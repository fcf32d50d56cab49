#include "fen/fenwriter.h"

namespace kivo {

std::string Epd2Buff(const LnrBrdT& brd, const FenPnlState& pnl) {
    std::string buf;
    buf.reserve(90);
    for (int rank = 7; rank >= 0; --rank) {
        int empties = 0;
        for (int file = 0; file < 8; ++file) {
            const PieceCode pc = brd[21 + file + 10 * rank];
            if (pc == PcEmpty) {
                ++empties;
                continue;
            }
            if (empties > 0) {
                buf += static_cast<char>('0' + empties);
                empties = 0;
            }
            buf += pc < PcLetters.size() ? PcLetters[pc] : '?';
        }
        if (empties > 0) buf += static_cast<char>('0' + empties);
        buf += rank > 0 ? '/' : ' ';
    }

    buf += pnl.RBtnBkToMove ? 'b' : 'w';
    buf += ' ';

    const std::size_t cstlStart = buf.size();
    if (pnl.ChBoxCstlWtK) buf += 'K';
    if (pnl.ChBoxCstlWtQ) buf += 'Q';
    if (pnl.ChBoxCstlBkK) buf += 'k';
    if (pnl.ChBoxCstlBkQ) buf += 'q';
    if (buf.size() == cstlStart) buf += '-';
    buf += ' ';

    buf += pnl.EdEnPssnTgt;
    return buf;
}

std::string FEN2Buff(const LnrBrdT& brd, const FenPnlState& pnl, std::string_view befFEN,
                     std::string_view aftFEN) {
    const std::string epd = Epd2Buff(brd, pnl);
    std::string buf;
    buf.reserve(befFEN.size() + epd.size() + pnl.EdHalfMove.size() + pnl.Ed1stMoveNum.size() +
                aftFEN.size() + 2);
    buf += befFEN;
    buf += epd;
    buf += ' ';
    buf += pnl.EdHalfMove;
    buf += ' ';
    buf += pnl.Ed1stMoveNum;
    buf += aftFEN;
    return buf;
}

} // namespace kivo
