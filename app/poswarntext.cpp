/*
 * Turns a position warning into the words the position panel shows: a short label and a full
 * sentence. Both switch on the warning's kind and fill in its side, counts, squares or castling
 * right. The panel's own field text is used for the en passant square and to tell an empty counter
 * from one out of range. The last kind falls out of each switch to the final return.
 */
#include "app/poswarntext.h"

#include "bytetext/cp932.h"

namespace kivo {

namespace {

// Any side other than White is named as black.
std::string Colour(Side side) {
    return Sj(side == Side::White ? "白" : "黒");
}

std::string N(int n) {
    return std::to_string(n);
}

// A castling right's name, with the home squares of its king and its rook.
struct RightText {
    const char* name; // as the panel shows it
    const char* king;
    const char* rook;
};

// BkQ breaks to the return after the switch, as does any value outside the enum.
RightText Right(CstlRight r) {
    switch (r) {
    case CstlRight::WtK:
        return {"0-0", "e1", "h1"};
    case CstlRight::WtQ:
        return {"0-0-0", "e1", "a1"};
    case CstlRight::BkK:
        return {"0-0", "e8", "h8"};
    case CstlRight::BkQ:
        break;
    }
    return {"0-0-0", "e8", "a8"};
}

} // namespace

std::string WarningShort(const PosWarning& w, const FenPnlState& s) {
    const std::string c = Colour(w.side);
    switch (w.kind) {
    case PosWarningKind::NoKing:
        return c + Sj("キングなし");
    case PosWarningKind::ManyKings:
        return c + Sj("キングが") + N(w.count) + Sj("個");
    case PosWarningKind::PawnOnBackRank:
        return Sj("1・8段目にポーン");
    case PosWarningKind::NoSideToMove:
        return Sj("手番なし");
    case PosWarningKind::OppositeCheck:
        return Sj("手番でない") + c + Sj("に王手");
    case PosWarningKind::TooManyPieces:
        return c + Sj("の駒が") + N(w.count) + Sj("個");
    case PosWarningKind::TooManyPromoted:
        return c + Sj("のポーン・昇格駒が多すぎ");
    case PosWarningKind::BadEnPassant:
        return Sj("アンパサン不正");
    case PosWarningKind::CastlingNotHome:
        // For example, White with WtQ gives 白0-0-0不可.
        return c + Right(w.right).name + Sj("不可");
    // An empty field is named as such, as its sentence does.
    case PosWarningKind::HalfMoveOver150:
        // One kind covers both an empty field and a count over 150; the field's text decides which
        // is shown.
        return Sj(s.EdHalfMove.empty() ? "半手計数が空" : "半手計数が150超");
    case PosWarningKind::MoveNumberBelow1:
        break;
    }
    // MoveNumberBelow1, and any kind not listed, gets this label.
    return Sj(s.Ed1stMoveNum.empty() ? "次手番号が空" : "次手番号が1未満");
}

std::string WarningSentence(const PosWarning& w, const FenPnlState& s) {
    const std::string c = Colour(w.side);
    switch (w.kind) {
    case PosWarningKind::NoKing:
        return c + Sj("のキングが盤上にありません。");
    case PosWarningKind::ManyKings:
        return c + Sj("のキングが ") + N(w.count) + Sj(" 個あります。キングは各色 1 個です。");
    case PosWarningKind::PawnOnBackRank: {
        std::string squares;
        // The squares are joined with ", ", with no separator before the first.
        for (int sq : w.squares) squares += (squares.empty() ? "" : ", ") + Index2SqrName(sq);
        return Sj("ポーンが 1 段目か 8 段目にあります（") + squares +
               Sj("）。ポーンはそこには立てません。");
    }
    case PosWarningKind::NoSideToMove:
        return Sj("手番（白・黒）が選ばれていません。FEN には白番 (w) と書かれます。");
    case PosWarningKind::OppositeCheck:
        return Sj("手番でない") + c +
               Sj("のキングに王手がかかっています。手番の側がキングを取れる、ありえない局面です。");
    case PosWarningKind::TooManyPieces:
        return c + Sj("の駒が ") + N(w.count) + Sj(" 個あります。駒は各色 16 個までです。");
    case PosWarningKind::TooManyPromoted:
        // The count includes the pawns, so 6 pawns with a count of 10 reads as 6, 4 and 10.
        return c + Sj("のポーン ") + N(w.pawns) + Sj(" 個と、昇格でしかできない駒 ") +
               N(w.count - w.pawns) + Sj(" 個で、合わせて ") + N(w.count) +
               Sj(" です。昇格した駒はもとのポーンの数に入るので、合わせて 8 までです。");
    case PosWarningKind::BadEnPassant:
        switch (w.ep) {
        case EpFault::NotASquare:
            // The field's text is shown as typed, since it is no square name.
            return Sj("アンパサン対象マス「") + s.EdEnPssnTgt +
                   Sj("」は、マスの名前でも「-」でもありません。");
        case EpFault::WrongRank:
            return Sj("アンパサン対象マス ") + s.EdEnPssnTgt +
                   Sj(" は手番に合いません。白番なら 6 段目、黒番なら 3 段目のマスです。");
        case EpFault::NoPawn:
        // NoPawn and None share the sentence after this switch.
        case EpFault::None:
            break;
        }
        return Sj("アンパサン対象マス ") + s.EdEnPssnTgt +
               Sj(" の先に、直前に 2 マス進んだはずのポーンがありません（または、そのマスか"
                  "ポーンが出発したマスがふさがっています）。");
    case PosWarningKind::CastlingNotHome: {
        const RightText r = Right(w.right);
        return c + Sj("の ") + r.name + Sj(" が可能になっていますが、キングが ") + r.king +
               Sj(" に、ルークが ") + r.rook + Sj(" にそろっていません。");
    }
    case PosWarningKind::HalfMoveOver150:
        if (s.EdHalfMove.empty()) return Sj("半手計数が空です。FEN に数が入りません。");
        return Sj("半手計数が 150 を超えています。75 手ルールにより、すでに引き分けの局面です。");
    case PosWarningKind::MoveNumberBelow1:
        break;
    }
    // An empty field is named as empty rather than as below 1.
    if (s.Ed1stMoveNum.empty()) return Sj("次手番号が空です。FEN に数が入りません。");
    return Sj("次手番号が 1 未満です。手数は 1 から数えます。");
}

} // namespace kivo
