#include "app/options.h"

#include "bytetext/errors.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(Options, MissingFileGivesDefaultsAndFirstSetCreatesIt) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("Flipped", true));
    EXPECT_EQ(o.Get("SaveFolder", "fallback"), "fallback");
    EXPECT_TRUE(o.SetBool("Flipped", false));
    EXPECT_EQ(ReadFile(path), "Flipped=0\r\n");

    Options again;
    again.Load(path);
    EXPECT_FALSE(again.GetBool("Flipped", true));
}

TEST(Options, ChangesOneLineAndKeepsUnknownLines) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "# kept\r\nstatusbar=1\r\nOther=x=y\r\n");
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("StatusBar", false)); // names ignore letter case
    EXPECT_EQ(o.Get("Other"), "x=y");
    EXPECT_TRUE(o.SetBool("StatusBar", false));
    EXPECT_TRUE(o.Set("SaveFolder", "/home/u/\xE5\x9B\xB3"));
    EXPECT_EQ(ReadFile(path),
              "# kept\r\nStatusBar=0\r\nOther=x=y\r\nSaveFolder=/home/u/\xE5\x9B\xB3\r\n");
}

TEST(Options, GarbledValuesFallBackAndLineBreaksAreRefused) {
    TempDir dir;
    const std::string path = dir.Path() + "Options.dta";
    WriteFile(path, "Flipped=yes\r\n");
    Options o;
    o.Load(path);
    EXPECT_TRUE(o.GetBool("Flipped", true));
    EXPECT_FALSE(o.GetBool("Flipped", false));
    EXPECT_FALSE(o.Set("SaveFolder", "a\nb"));
    EXPECT_EQ(o.Get("SaveFolder", "none"), "none");
    EXPECT_EQ(ReadFile(path), "Flipped=yes\r\n");
}

TEST(Options, StoringIntoAMissingFolderThrowsButKeepsTheValue) {
    TempDir dir;
    Options o;
    o.Load(dir.Path() + "gone/Options.dta");
    EXPECT_THROW(o.SetBool("Flipped", true), KivoError);
    EXPECT_TRUE(o.GetBool("Flipped", false));
}

} // namespace
} // namespace kivo
