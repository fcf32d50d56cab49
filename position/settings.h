// The position settings that complete a FEN record (side to move, castling rights,
// en-passant target, half-move clock, move number) and their red marks. Each field
// bears the name of the control that shows it; the window mirrors this record.
#pragma once

#include "position/board.h"

#include <string>
#include <string_view>

namespace kivo {

enum class Side { White, Black };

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

struct FenPnlState {
    bool RBtnWtToMove = true;
    bool RBtnBkToMove = false;
    bool ChBoxCstlWtK = true;
    bool ChBoxCstlWtQ = true;
    bool ChBoxCstlBkK = true;
    bool ChBoxCstlBkQ = true;
    std::string EdEnPssnTgt = "-";  // at most 2 characters
    std::string EdHalfMove = "0";   // at most 10 characters
    std::string Ed1stMoveNum = "1"; // at most 10 characters
    FenPnlMarks marks;
    bool operator==(const FenPnlState&) const = default;
};

inline constexpr int EnPssnMaxLen = 2;
inline constexpr int CounterMaxLen = 10;

// The check box of a castling right, and its mark.
bool& CstlBox(FenPnlState& s, CstlRight right);
bool& CstlMark(FenPnlState& s, CstlRight right);

// Turning one side-to-move button on turns the other off.
void SetSideToMove(FenPnlState& s, Side side);

// Clears all seven marks.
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
