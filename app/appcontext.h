// What the application owns and hands to its window: the platform services, the
// two folders, the image specification, the text-diagram template and the name
// of the picture saved last, and kivo's remembered choices.
#pragma once

#include "app/options.h"
#include "boardview/drawing.h"
#include "boardview/imgspec.h"
#include "platform/platform.h"
#include "textdiag/textdiag.h"

#include <optional>
#include <string>

namespace kivo {

struct AppContext {
    Platform platform;
    std::string ExeDir;   // folder of the running executable, ends in "/"
    std::string PrefsDir; // documents folder + "kivo_Prefs/"
    ImgSpec imgSpec;
    ComposedBoard board; // drawn from imgSpec's pictures; started by the window
    TextDiag textDiag;
    std::optional<TextDiag> textDiagBk;   // TextDiagBk.txt: the diagram seen from Black's side
    std::string LstFGName = "ChDiag0000"; // base name of the picture saved last; code page 932
    Options options;                      // kivo's remembered choices (PrefsDir + "Options.dta")
};

} // namespace kivo
