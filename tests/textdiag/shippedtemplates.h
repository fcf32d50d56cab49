// The templates that come with kivo, as the text-diagram tests load them.
#pragma once

#include "platform/fileio.h"
#include "textdiag/textdiag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {

inline const std::string kResources = std::string(KIVO_SOURCE_DIR) + "/resources/";

inline TextDiag LoadFile(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextFile(path, lines)) << path;
    return ParseTextDiag(lines);
}

} // namespace kivo
