// The name of the picture saved last and the suggestion derived from it, kept
// across runs in LstFGName.dta in the preferences folder.
#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The name used when LstFGName.dta cannot be opened (so the first suggestion is
// ChDiag0001).
inline constexpr std::string_view DefaultLstFGName = "ChDiag0000";

// The suggested base name for the next picture: the trailing decimal digits of
// `lstFGName` counted up by one, keeping at least as many digits ("x09" gives
// "x10", "ChDiag9999" gives "ChDiag10000"); a name without trailing digits gets
// "01". Digit runs of any length are counted exactly.
std::string NextImgFileName(std::string_view lstFGName);

// The file-name part of a native path: the text after its last "/".
std::string_view FileNamePart(std::string_view path);

// Deletes the file extension: the text of `path` before the last "." of its
// file-name part; a path whose file-name part has no "." comes back whole.
std::string DelFileExt(std::string_view path);

// The formats a picture is saved in.
enum class PictureFormat { Gif, Png };

// The format a file name asks for by its extension: ".gif" or ".png" in any
// letter case; `otherwise` for any other extension and for none.
PictureFormat FormatOfName(std::string_view path, PictureFormat otherwise);

// The first line of prefsDir + "LstFGName.dta" (code page 932) without any folder
// part (the text after its last "/"); "ChDiag0000" when the file cannot be opened,
// "" when it holds no line. Throws KivoError when
// reading fails after the file was opened.
std::string ReadLstFGName(const std::string& prefsDir);

// After a picture was saved at `finalPath` (native): sets `lstFGName` to its
// file name without extension (code page 932), then stores it in
// prefsDir + "LstFGName.dta". Throws KivoError when the file cannot be written;
// `lstFGName` holds the new name all the same.
void WriteLstFGName(const std::string& prefsDir, const std::string& finalPath,
                    std::string& lstFGName);

} // namespace kivo
