// ImgSpec.txt with the board picture and the piece sheet it names.
#include "boardview/imgspec.h"

#include "boardview/bmpfile.h"
#include "bytetext/bytetext.h"
#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "bytetext/rtl.h"
#include "platform/fileio.h"
#include "platform/qtcodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

namespace {

constexpr std::string_view SpecFileName = "ImgSpec.txt";

// Square sizes beyond this make no sensible board and would only exhaust memory
// (the drag keeps a square-sized copy of the window).
constexpr std::int32_t MaxSqrSize = 1024;
// The place of a8 may lie outside the picture, but not so far out that window
// coordinates derived from it stop fitting in 32 bits.
constexpr std::int32_t MaxA8Offset = 1000000;

// The line added to a message about one key: which file, where, which key.
std::string KeyHint(const std::string& specDir, std::string_view key, bool nulFound) {
    std::string hint = "\r\n" + std::string(SpecFileName) + Sj(" の ") + std::string(key) +
                       Sj(" を直してください (フォルダー: ") + PathForMessage(specDir) + ")";
    if (nulFound) {
        hint +=
            "\r\n" + std::string(SpecFileName) +
            Sj(" に NUL バイトがあります。UTF-16 ではなく Shift_JIS か UTF-8 で保存してください");
    }
    return hint;
}

// Reads one integer setting as the run-time library's conversion does; its
// failure ends the start-up with the conversion's own message, followed by the
// line that says where to mend it (made by `hint` only then).
template <typename Hint>
std::int32_t ReadInt(const std::vector<std::string>& lines, std::string_view key,
                     const Hint& hint) {
    const std::string text = ValueOf(lines, key);
    try {
        return StrToInt(text);
    } catch (const FatalConfigError&) {
        throw;
    } catch (const KivoError& e) {
        throw FatalConfigError(e.Text() + hint(key));
    }
}

[[noreturn]] void OutOfRange(std::string_view key, const std::string& text, std::string_view range,
                             const std::string& hint) {
    throw FatalConfigError(std::string(SpecFileName) + Sj(" の ") + std::string(key) + " '" + text +
                           Sj("' は ") + std::string(range) + Sj("の整数ではありません") + hint);
}

// A file name from ImgSpec.txt with every "\" made a "/", so that a set of
// pictures made on Windows keeps working. A byte 0x5C that is the second byte of
// a double-byte character ("ソ", "表") is part of that character and stays.
std::string SlashSeparators(std::string_view cp932) {
    std::string out(cp932);
    for (std::size_t i = 0; i < out.size(); i += CharBytesAt(out, i))
        if (out[i] == '\\') out[i] = '/';
    return out;
}

// The extension is the text from the last "." on, provided that no separator
// follows it; it must be ".BMP" in any letter case. Only ASCII bytes are compared:
// no byte of ".bmp" can be the trail byte of a double-byte character here, as the
// "." before them is no lead byte. Expects "/" separators (SlashSeparators).
bool HasBmpExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view ext = name.substr(dot);
    if (ext.find_first_of("/:") != std::string_view::npos) {
        return false;
    }
    return SameTextAscii(ext, ".BMP");
}

// The widest and tallest board picture a window can show.
constexpr int MaxBoardSide = 32767;

// Loads a BMP file as an RGB32 picture. `namePart` names it in the message; a
// board picture (`board`) may be at most MaxBoardSide pixels wide and tall. With
// `checkOnly`, a picture that would be decoded in one pass (see Rgb24BmpLayout) is
// judged from its header and length alone and comes back null, its size in
// `checkedSize`: nothing the decoding could still find wrong is left out. Any
// other kind is decoded to be judged.
QImage LoadBmp(const std::string& path, const std::string& namePart, bool board,
               bool checkOnly = false, QSize* checkedSize = nullptr) {
    const auto unreadable = [&]() -> FatalConfigError {
        return FatalConfigError(namePart + Sj(" は読み込めないビットマップです"));
    };
    // Read without blocking and only from a regular file, never more than the limit.
    std::string bytes;
    try {
        if (!ReadFileBytes(path, bytes)) {
            throw FatalConfigError(namePart + Sj(" を開けません"));
        }
    } catch (const FatalConfigError&) {
        throw;
    } catch (const KivoError& e) {
        throw FatalConfigError(namePart + Sj(" を読み込めません: ") + e.Text());
    }
    if (!BmpLengthComplete(bytes)) {
        throw unreadable();
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);

    // The size from the header, judged before any pixel is read.
    const QSize size = reader.size();
    const auto sizeText = [&] {
        return Sj("幅 ") + std::to_string(size.width()) + Sj(" × 高さ ") +
               std::to_string(size.height()) + Sj(" 画素");
    };
    if (size.isValid()) {
        const std::int64_t limitBytes = std::int64_t{QImageReader::allocationLimit()} << 20;
        const std::int64_t needBytes = std::int64_t{size.width()} * size.height() * 4;
        if (limitBytes > 0 && needBytes > limitBytes) {
            throw FatalConfigError(namePart + Sj(" は大きすぎるビットマップです (") + sizeText() +
                                   Sj("。読み込めるのは ") + std::to_string(limitBytes / 4) +
                                   Sj(" 画素までです)"));
        }
        if (board && (size.width() > MaxBoardSide || size.height() > MaxBoardSide)) {
            throw FatalConfigError(namePart + Sj(" は盤の絵として大きすぎます (") + sizeText() +
                                   Sj("。盤の絵は幅も高さも ") + std::to_string(MaxBoardSide) +
                                   Sj(" 画素までです)"));
        }
    }

    if (checkOnly) {
        if (const std::optional<Rgb24Layout> rgb24 = Rgb24BmpLayout(bytes)) {
            if (checkedSize) *checkedSize = rgb24->size;
            return {};
        }
    }
    QImage image = DecodeRgb24Bmp(bytes);
    if (!image.isNull()) {
        return image;
    }
    if (RleCompression(bytes) != 0 && size.isValid()) {
        // Run-length codes may leave pixels out (an early end of the bitmap or of
        // a line, a delta): those take colour index 0, as the BMP format has it.
        // The reader fills an image of its own size and format in place.
        image = QImage(size, QImage::Format_Indexed8);
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull() || image.width() < 1 || image.height() < 1) {
        throw unreadable();
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        throw unreadable();
    }
    if (checkOnly) {
        if (checkedSize) *checkedSize = image.size();
        return {};
    }
    return image;
}

// Steps of one picture: it must exist, be named .bmp, and load. With `checkOnly`
// see LoadBmp.
QImage ReadPicture(const std::string& pictureDir, const std::string& value, bool board,
                   bool checkOnly = false, QSize* checkedSize = nullptr) {
    const std::string name = SlashSeparators(value);
    const std::string path = pictureDir + Cp932ToUtf8(name);
    if (IsSpecialFile(path) && !DirExists(path)) { // a FIFO or a device is never read
        throw FatalConfigError(value + Sj(" は通常のファイルではありません"));
    }
    if (!FileExists(path)) {
        throw FatalConfigError(value + Sj(" が見つかりません"));
    }
    const std::string namePart(FileNamePartCp932(value));
    if (!HasBmpExtension(name)) {
        throw FatalConfigError(namePart + Sj("は .bmpではありません"));
    }
    return LoadBmp(path, namePart, board, checkOnly, checkedSize);
}

FatalConfigError BkSizeDiffers(const ImgSpec& spec) {
    return FatalConfigError(std::string(FileNamePartCp932(spec.BrdImgBkName)) + Sj(" の大きさが ") +
                            std::string(FileNamePartCp932(spec.BrdImgName)) + Sj(" と違います"));
}

} // namespace

ImgSpec ReadImgSpec(const std::string& prefsDir, const std::string& exeDir) {
    ImgSpec spec;

    // The preferences folder first, then the program's folder.
    const auto notAFile = [](const std::string& path) {
        if (IsSpecialFile(path))
            throw FatalConfigError(Sj("ImgSpec.txt が通常のファイルではありません (") +
                                   Utf8ToCp932(path) + ")");
    };
    std::string specPath = prefsDir + std::string(SpecFileName);
    spec.PictureDir = prefsDir;
    notAFile(specPath);
    if (!FileExists(specPath)) {
        specPath = exeDir + std::string(SpecFileName);
        spec.PictureDir = exeDir;
        notAFile(specPath);
        if (!FileExists(specPath)) {
            throw FatalConfigError(Sj("ImgSpec.txt が見つかりません"));
        }
    }

    // The settings, the integers converted as they are read.
    std::vector<std::string> lines;
    bool nulFound = false;
    try {
        // Only its name=value lines matter: nothing else is kept.
        if (!ReadTextFile(specPath, lines, &nulFound, KeepLines::KeyLines)) {
            throw FatalConfigError(Sj("ImgSpec.txt を開けません"));
        }
    } catch (const FatalConfigError&) {
        throw;
    } catch (const KivoError& e) {
        throw FatalConfigError(Sj("ImgSpec.txt を読み込めません: ") + e.Text());
    }
    const auto hint = [&](std::string_view key) { return KeyHint(spec.PictureDir, key, nulFound); };
    const std::string brdImg = ValueOf(lines, "BrdImg");
    const std::string pcsImg = ValueOf(lines, "PcsImg");
    const std::string brdImgBk = ValueOf(lines, "BrdImgBk");
    const std::string brdImg2x = ValueOf(lines, "BrdImg2x");
    const std::string pcsImg2x = ValueOf(lines, "PcsImg2x");
    const std::string brdImgBk2x = ValueOf(lines, "BrdImgBk2x");
    const std::int32_t sqrSize = ReadInt(lines, "SqrSize", hint);
    if (sqrSize < 1 || sqrSize > MaxSqrSize) {
        OutOfRange("SqrSize", ValueOf(lines, "SqrSize"), "1 " + Sj("以上") + " 1024 " + Sj("以下"),
                   hint("SqrSize"));
    }
    const std::int32_t a8Left = ReadInt(lines, "a8Left", hint);
    if (a8Left < -MaxA8Offset || a8Left > MaxA8Offset) {
        OutOfRange("a8Left", ValueOf(lines, "a8Left"),
                   "-1000000 " + Sj("以上") + " 1000000 " + Sj("以下"), hint("a8Left"));
    }
    const std::int32_t a8Top = ReadInt(lines, "a8Top", hint);
    if (a8Top < -MaxA8Offset || a8Top > MaxA8Offset) {
        OutOfRange("a8Top", ValueOf(lines, "a8Top"),
                   "-1000000 " + Sj("以上") + " 1000000 " + Sj("以下"), hint("a8Top"));
    }
    lines.clear();

    // The board picture, all of it, before the piece sheet.
    spec.BrdImgWt = ReadPicture(spec.PictureDir, brdImg, true);
    spec.PcsBmp = ReadPicture(spec.PictureDir, pcsImg, false);
    spec.BrdImgName = brdImg;
    spec.PcsImgName = pcsImg;
    // The optional board picture seen from Black's side, after the two required ones:
    // judged now, as the others are, but its pixels are read by the first turn.
    if (!brdImgBk.empty()) {
        spec.BrdImgBkName = brdImgBk;
        QSize size;
        ReadPicture(spec.PictureDir, brdImgBk, true, true, &size);
        if (size != spec.BrdImgWt.size()) throw BkSizeDiffers(spec);
    }

    // The twin is read when it is first needed.
    spec.BrdImg2xName = brdImg2x;
    spec.PcsImg2xName = pcsImg2x;
    spec.BrdImgBk2xName = brdImgBk2x;

    // The geometry.
    spec.geo = MakeGeometry(sqrSize, a8Left, a8Top, spec.BrdImgWt.width(), spec.BrdImgWt.height());
    return spec;
}

void LoadTwin(ImgSpec& spec) {
    if (spec.HasTwin() || !spec.TwinNamed()) return;
    auto twinOf = [&](const std::string& value, const QImage& one, const std::string& oneName) {
        if (value.empty()) return one.scaled(one.size() * 2);
        QImage two = ReadPicture(spec.PictureDir, value, false); // no window size of its own
        if (two.size() != one.size() * 2)
            throw FatalConfigError(std::string(FileNamePartCp932(value)) + Sj(" の大きさが ") +
                                   std::string(FileNamePartCp932(oneName)) +
                                   Sj(" のちょうど2倍ではありません"));
        return two;
    };
    // All or nothing: the set keeps no half-read twin.
    QImage brdWt2x = twinOf(spec.BrdImg2xName, spec.BrdImgWt, spec.BrdImgName);
    QImage pcs2x = twinOf(spec.PcsImg2xName, spec.PcsBmp, spec.PcsImgName);
    // Black's twin: read when named (judged against White's size, which is
    // Black's); else doubled from Black's picture, now if that is read already,
    // or else by the first turn, so that the twin never needs Black's picture.
    QImage brdBk2x;
    if (spec.CanFlip() && (!spec.BrdImgBk2xName.empty() || !spec.BrdImgBk.isNull())) {
        brdBk2x =
            twinOf(spec.BrdImgBk2xName, spec.BrdImgBk2xName.empty() ? spec.BrdImgBk : spec.BrdImgWt,
                   spec.BrdImgBkName);
    }
    spec.BrdImgWt2x = std::move(brdWt2x);
    spec.BrdImgBk2x = std::move(brdBk2x);
    spec.PcsBmp2x = std::move(pcs2x);
}

void LoadBrdImgBk(ImgSpec& spec) {
    if (!spec.CanFlip() || !spec.BrdImgBk.isNull()) return;
    QImage bk = ReadPicture(spec.PictureDir, spec.BrdImgBkName, true);
    if (bk.size() != spec.BrdImgWt.size()) throw BkSizeDiffers(spec);
    spec.BrdImgBk = std::move(bk);
}

void SetFlipped(ImgSpec& spec, bool flipped) {
    if (flipped == spec.geo.Flipped || (flipped && !spec.CanFlip())) return;
    if (flipped) {
        LoadBrdImgBk(spec);
        if (spec.HasTwin() && spec.BrdImgBk2x.isNull())
            spec.BrdImgBk2x = spec.BrdImgBk.scaled(spec.BrdImgBk.size() * 2);
    }
    spec.geo.Flipped = flipped;
}

} // namespace kivo
