// The FEN reader: finds one FEN record in any text (code page 932 bytes) and turns
// it into a position. Lenient through its search, not through a grammar: the
// record may stand inside other text, trailing fields may be missing, and a field
// that cannot be used ends the reading quietly.
#pragma once

#include "bytetext/bytetext.h"
#include "position/board.h"
#include "position/settings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kivo {

// The characters that may stand in a placement.
inline constexpr std::string_view FenPlacementChars = "0123456789KQRBNPkqrbnp";
// The characters that may stand anywhere in a FEN record.
inline constexpr std::string_view FenTextChars = " -/Wwacdefgh0123456789KQRBNPkqrbnp";

// Drops every double-byte character (lead byte and the byte after it, whatever it
// is) and every other byte of 127 and above. One pass over the text.
std::string DelMultiByteChars(std::string_view text);

// Turns every ideographic space (the double-byte character 0x81 0x40) into one
// blank, so that it separates the fields of a record as a blank does. Walks the
// text by characters: a 0x81 0x40 that is the second half of one character and
// the first half of the next is left alone.
std::string IdeoSpaces2Blanks(std::string_view text);

// The fields of a record, separated by blanks: a run of blanks separates two
// fields as one blank does, and once the record is used up every call gives the
// empty text.
class FenFieldReader {
public:
    explicit FenFieldReader(std::string_view record) : record_(record) {}
    // The next FEN field of the record.
    std::string_view NextFENFld();

private:
    std::string_view record_;
    std::size_t next_ = 0; // where the next field starts; beyond the end when used up
};

// IdeoSpaces2Blanks and then DelMultiByteChars in one pass, written to `out`, which
// has room for text.size() bytes. `dropped(w)` hears of every run of dropped
// characters, with the number of bytes written before it. Gives the number of
// bytes written.
template <class OnDropped>
std::size_t FilterForFEN(std::string_view text, char* out, OnDropped dropped) {
    char* w = out;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 127) {
            *w++ = *p++;
            continue;
        }
        if (IsIdeoSpaceAt(p, end)) {
            *w++ = ' ';
            p += 2;
            continue;
        }
        do p += CharBytesAt(p, end); // a lead byte takes the byte after it along
        while (p < end && static_cast<unsigned char>(*p) >= 127 && !IsIdeoSpaceAt(p, end));
        dropped(static_cast<std::size_t>(w - out));
    }
    return static_cast<std::size_t>(w - out);
}

// The extracted record of a text. In the text after TrimLeftBlanks,
// IdeoSpaces2Blanks and DelMultiByteChars, it runs from the byte where the
// placement around the first "/" starts, forwards while the bytes may stand in a
// FEN record; empty when no "/" is left there. Found in one pass over the text,
// without building the filtered copy of all of it.
std::string ExtractFENRecord(std::string_view text);

// The record of ExtractFENRecord where it is a part of `text` itself: no dropped
// byte stands inside it or right after it. Otherwise `inPlace` is false, and the
// record is that of the text filtered by FilterForFEN. Found without a copy.
struct FenRecordSpot {
    std::string_view record; // empty when no "/" survives, or when not in place
    bool inPlace = true;
};
FenRecordSpot FindFENRecordInPlace(std::string_view text);

struct FenReadResult {
    enum class Outcome {
        Nothing,      // no "/" in the text: nothing changes, no message
        Not64Squares, // the placement does not describe 64 squares: error box, no change
        Applied,      // brd and pnl hold the new position
    };
    Outcome outcome = Outcome::Nothing;
    LnrBrdT brd{};   // for Applied: cleared, then filled from the record
    FenPnlState pnl; // for Applied: cleared settings, then the fields read
    // For Applied: how many fields were read before the reading stopped, from 1
    // (placement only) to 6 (everything up to the move number). 0 otherwise.
    int fieldsApplied = 0;
};

// Reads the first FEN record found in a code page 932 text (the paste command).
FenReadResult ReadFEN(std::string_view cp932Text);
// Where a record runs out of fields before the move number, more of them may
// stand elsewhere (the paste looks on the next line of a wrapped FEN).
class FenMoreFields {
public:
    // Field `field` (2 to 6) is wanted and the record is used up: the record to go
    // on reading from, which stays valid while the reading lasts, or the empty text.
    virtual std::string_view MoreFields(int field) = 0;

protected:
    ~FenMoreFields() = default;
};

// Reads an extracted record field by field: the placement must describe 64
// squares; the later fields are taken while they can be used. Where the record is
// used up, `more` may give the fields that follow.
FenReadResult ReadFENRecord(std::string_view record, FenMoreFields* more = nullptr);

// The text of the error box for a placement that does not describe 64 squares:
// three lines joined by CR LF, in code page 932.
std::string Not64SqrsMessage();

} // namespace kivo
