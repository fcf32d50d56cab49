// ImgSpec.txt with the board picture and the piece sheet it names.
#pragma once

#include "boardview/geometry.h"

#include <QImage>
#include <string>

namespace kivo {

// The image specification: the geometry ImgSpec.txt gives and the pictures it
// names, as they were read. Drawing only reads them: the board with the position
// composed into it and the pixels saved under a drag are a ComposedBoard
// (boardview/drawing.h).
struct ImgSpec {
    Geometry geo;
    QImage PcsBmp;          // the pieces bitmap (RGB32): 13 columns x 2 rows of SqrSize cells
    std::string PictureDir; // the folder ImgSpec.txt was found in (native, ends in "/")

    // The board pictures (RGB32): seen from White's side (BrdImg) and, when the
    // optional key BrdImgBk names one, from Black's side (the same size and the
    // same place of the squares, with the coordinates written the other way round).
    // Black's picture is judged (found, readable, the size of White's) with the set,
    // but its pixels are read only by LoadBrdImgBk, when the board is first turned:
    // a board never turned costs nothing for it. Null until then.
    QImage BrdImgWt;
    QImage BrdImgBk;
    bool CanFlip() const { return !BrdImgBkName.empty(); }
    // The board picture of the side the board is seen from, and its twin.
    const QImage& BoardPicture() const { return geo.Flipped ? BrdImgBk : BrdImgWt; }
    const QImage& BoardPicture2x() const { return geo.Flipped ? BrdImgBk2x : BrdImgWt2x; }

    // The twin of the set at twice the size, for screens with two device pixels to
    // a pixel and for pictures saved at twice the size (optional keys BrdImg2x,
    // PcsImg2x, BrdImgBk2x; a picture the set leaves out is made by doubling each
    // pixel of its counterpart). The names are kept as read; the pictures are read
    // by LoadTwin only when they are first needed, so that a screen of normal
    // pixels pays nothing for them. All null until then.
    std::string BrdImg2xName, PcsImg2xName, BrdImgBk2xName;
    std::string BrdImgName, PcsImgName, BrdImgBkName; // the values of BrdImg, PcsImg, BrdImgBk
    QImage PcsBmp2x, BrdImgWt2x, BrdImgBk2x;
    bool TwinNamed() const {
        return !BrdImg2xName.empty() || !PcsImg2xName.empty() || !BrdImgBk2xName.empty();
    }
    bool HasTwin() const { return !PcsBmp2x.isNull(); }
};

// Reads the twin pictures the set names (see ImgSpec). Does nothing when the twin
// is read already or the set names none. Throws KivoError with the message the
// user sees when a picture cannot be read or is not exactly twice the size of its
// counterpart; the set is then left without a twin.
void LoadTwin(ImgSpec& spec);

// Reads the pixels of the board picture seen from Black's side (see ImgSpec).
// Does nothing when they are read already or the set has no such picture. Throws
// FatalConfigError with the message the user sees when the picture can no longer
// be read or no longer has the size of White's (it changed since kivo started);
// the set is then left as it was.
void LoadBrdImgBk(ImgSpec& spec);

// Turns the board to be seen from Black's side (or back): sets geo.Flipped, so
// that BoardPicture is the picture for that side (a composed board starts afresh
// from it, see StartComposedBoard). Does nothing when the board already is seen
// that way, nor to a set that cannot turn. Turning to Black's side the first time
// reads Black's picture (LoadBrdImgBk) and throws as it does, leaving the board
// as it was.
void SetFlipped(ImgSpec& spec, bool flipped);

// Reads ImgSpec.txt from prefsDir, else from exeDir, with both pictures.
// Every failure throws FatalConfigError with the message the user sees.
ImgSpec ReadImgSpec(const std::string& prefsDir, const std::string& exeDir);

} // namespace kivo
