// What the application owns and hands to its window: the platform services, the
// two folders, the image specification, the text-diagram template and the name
// of the picture saved last.
#pragma once

#include "boardview/imgspec.h"
#include "platform/platform.h"
#include "textdiag/textdiag.h"

#include <string>

namespace kivo {

struct AppContext {
    Platform platform;
    std::string ExeDir;   // folder of the running executable, ends in "/"
    std::string PrefsDir; // documents folder + "kivo_Prefs/"
    ImgSpec imgSpec;
    TextDiag textDiag;
    std::string LstFGName = "ChDiag0000"; // code page 932
};

} // namespace kivo
