// The position settings that complete a FEN record (side to move, castling rights,
// en-passant target, half-move clock, move number) and their red marks. Each field
// bears the name of the control that shows it; the window mirrors this record.
#pragma once

#include "position/board.h"

#include <string>
#include <string_view>

namespace kivo {

// The red marks of the FEN panel (FenPnl): true where the drag editor changed the
// control's value and the user has not touched the control since.
struct FenPnlMarks {
    bool RBtnWtToMove = false;
    bool RBtnBkToMove = false;
    bool ChBoxCstlWtK = false;
    bool ChBoxCstlWtQ = false;
    bool ChBoxCstlBkK = false;
    bool ChBoxCstlBkQ = false;
    bool EdEnPssnTgt = false;
    bool operator==(const FenPnlMarks&) const = default;
};

// The values of the nine controls of the FEN panel. RBtn is a radio button, ChBox a
// check box, Ed an edit field; Wt and Bk are White and Black, Cstl castling.
struct FenPnlState {
    bool RBtnWtToMove = true;       // White to move
    bool RBtnBkToMove = false;      // Black to move (neither: no side to move)
    bool ChBoxCstlWtK = true;       // White may castle king side
    bool ChBoxCstlWtQ = true;       // White may castle queen side
    bool ChBoxCstlBkK = true;       // Black may castle king side
    bool ChBoxCstlBkQ = true;       // Black may castle queen side
    std::string EdEnPssnTgt = "-";  // the en-passant target square; at most 2 characters
    std::string EdHalfMove = "0";   // the half-move clock; at most 10 characters
    std::string Ed1stMoveNum = "1"; // the move number of the position; at most 10 characters
    FenPnlMarks marks;
    bool operator==(const FenPnlState&) const = default;
};

inline constexpr int EnPssnMaxLen = 2;
inline constexpr int CounterMaxLen = 10;

// True when the nine values are the same, whatever the marks.
bool SameValues(const FenPnlState& a, const FenPnlState& b);

// The check box of a castling right, and its mark.
bool& CstlBox(FenPnlState& s, CstlRight right);
bool CstlBox(const FenPnlState& s, CstlRight right);
bool& CstlMark(FenPnlState& s, CstlRight right);

// The castling boxes from the home squares: the box of each right is on when
// `granted` holds for the right's letter (CstlLetter) and its king and rook stand
// at home (CstlHomeOk), and off otherwise.
template <class Granted>
void SetCstlFromHome(FenPnlState& s, const LnrBrdT& brd, Granted&& granted) {
    for (CstlRight right : CstlRights)
        CstlBox(s, right) = granted(CstlLetter(right)) && CstlHomeOk(brd, right);
}

// Turning one side-to-move button on turns the other off.
void SetSideToMove(FenPnlState& s, Side side);

// Sets the FEN panel's colours back to normal: clears all seven marks.
void SetFenPnlColorNorm(FenPnlState& s);
// The settings side of InitLnrBrd: marks cleared, White to move, all four castling
// rights, "-", "0", "1".
void InitSettings(FenPnlState& s);
// The settings side of ClrLnrBrd: marks cleared, no side to move, no castling,
// "-", "0", "1".
void ClearSettings(FenPnlState& s);

// Marked writes, used by the drag editor alone.
void MarkedWriteCstl(FenPnlState& s, CstlRight right, bool value);
void MarkedWriteEnPssn(FenPnlState& s, std::string_view text);
void MarkedWriteSide(FenPnlState& s, Side side);

// The typing filters of the three text fields: true when a typed character may
// reach the field. Backspace (8) passes both; every other control character fails.
// EdHalfMove and Ed1stMoveNum take "0" to "9"; EdEnPssnTgt "-", "3", "6", "a" to "h".
bool CounterCharOk(char32_t c);
bool EnPssnCharOk(char32_t c);

// "007" gives "7", "000" gives "0"; a text of at most one character is unchanged.
std::string DelLeadingZeros(std::string_view text);

} // namespace kivo
