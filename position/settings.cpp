/*
 * Resets, compares and writes the FEN panel record, and filters what may be typed into its three
 * text fields. Marked writes set a control's red mark only when they change its value, and
 * SetFenPnlColorNorm clears all marks at once; both resets begin with it.
 */
#include "position/settings.h"

namespace kivo {

// The nine control values are compared one by one, so two records that differ only in their marks
// count as the same.
bool SameValues(const FenPnlState& a, const FenPnlState& b) {
    return a.RBtnWtToMove == b.RBtnWtToMove && a.RBtnBkToMove == b.RBtnBkToMove &&
           a.ChBoxCstlWtK == b.ChBoxCstlWtK && a.ChBoxCstlWtQ == b.ChBoxCstlWtQ &&
           a.ChBoxCstlBkK == b.ChBoxCstlBkK && a.ChBoxCstlBkQ == b.ChBoxCstlBkQ &&
           a.EdEnPssnTgt == b.EdEnPssnTgt && a.EdHalfMove == b.EdHalfMove &&
           a.Ed1stMoveNum == b.Ed1stMoveNum;
}

bool& CstlBox(FenPnlState& s, CstlRight right) {
    // BkQ leaves the switch and takes the final return, as does any value outside the four rights,
    // so every path returns a box.
    switch (right) {
    case CstlRight::WtK:
        return s.ChBoxCstlWtK;
    case CstlRight::WtQ:
        return s.ChBoxCstlWtQ;
    case CstlRight::BkK:
        return s.ChBoxCstlBkK;
    case CstlRight::BkQ:
        break;
    }
    return s.ChBoxCstlBkQ;
}

bool CstlBox(const FenPnlState& s, CstlRight right) {
    // The cast only lets the writable overload pick the box; the bool is returned by value and
    // nothing is written through it.
    return CstlBox(const_cast<FenPnlState&>(s), right);
}

bool& CstlMark(FenPnlState& s, CstlRight right) {
    switch (right) {
    case CstlRight::WtK:
        return s.marks.ChBoxCstlWtK;
    case CstlRight::WtQ:
        return s.marks.ChBoxCstlWtQ;
    case CstlRight::BkK:
        return s.marks.ChBoxCstlBkK;
    case CstlRight::BkQ:
        break;
    }
    return s.marks.ChBoxCstlBkQ;
}

void SetSideToMove(FenPnlState& s, Side side) {
    s.RBtnWtToMove = side == Side::White;
    s.RBtnBkToMove = side == Side::Black;
}

void SetFenPnlColorNorm(FenPnlState& s) {
    s.marks = FenPnlMarks{};
}

void InitSettings(FenPnlState& s) {
    SetFenPnlColorNorm(s);
    SetSideToMove(s, Side::White);
    s.ChBoxCstlBkQ = s.ChBoxCstlBkK = s.ChBoxCstlWtQ = s.ChBoxCstlWtK = true;
    s.EdEnPssnTgt = "-";
    s.EdHalfMove = "0";
    s.Ed1stMoveNum = "1";
}

void ClearSettings(FenPnlState& s) {
    SetFenPnlColorNorm(s);
    s.RBtnWtToMove = s.RBtnBkToMove = false;
    s.ChBoxCstlBkQ = s.ChBoxCstlBkK = s.ChBoxCstlWtQ = s.ChBoxCstlWtK = false;
    s.EdEnPssnTgt = "-";
    s.EdHalfMove = "0";
    s.Ed1stMoveNum = "1";
}

void MarkedWriteCstl(FenPnlState& s, CstlRight right, bool value) {
    bool& box = CstlBox(s, right);
    // An unchanged value leaves the mark as it was, whether set or not.
    if (box == value) return;
    CstlMark(s, right) = true;
    box = value;
}

void MarkedWriteEnPssn(FenPnlState& s, std::string_view text) {
    if (s.EdEnPssnTgt == text) return;
    s.marks.EdEnPssnTgt = true;
    s.EdEnPssnTgt = std::string(text);
}

void MarkedWriteSide(FenPnlState& s, Side side) {
    if (side == Side::White) {
        // The button is already on, so nothing changes. Otherwise its mark is set and the other
        // button's mark is cleared, since that button goes off.
        if (s.RBtnWtToMove) return;
        s.marks.RBtnWtToMove = true;
        s.marks.RBtnBkToMove = false;
    } else {
        if (s.RBtnBkToMove) return;
        s.marks.RBtnBkToMove = true;
        s.marks.RBtnWtToMove = false;
    }
    SetSideToMove(s, side);
}

bool CounterCharOk(char32_t c) {
    return c == 8 || (c >= '0' && c <= '9');
}

bool EnPssnCharOk(char32_t c) {
    return c == 8 || c == '-' || c == '3' || c == '6' || (c >= 'a' && c <= 'h');
}

std::string DelLeadingZeros(std::string_view text) {
    if (text.size() <= 1) return std::string(text);
    std::size_t i = 0;
    while (i + 1 < text.size() && text[i] == '0') ++i;
    return std::string(text.substr(i));
}

} // namespace kivo
