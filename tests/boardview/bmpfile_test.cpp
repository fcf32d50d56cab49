#include "boardview/bmpfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kivo {
namespace {

void Put16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// A BMP with a Windows header of `infoSize` bytes and `pixelBytes` bytes after it.
std::string WindowsBmp(std::int32_t width, std::int32_t height, std::uint32_t bitCount,
                       std::uint32_t compression, std::size_t pixelBytes,
                       std::uint32_t infoSize = 40) {
    std::string s(14 + infoSize + pixelBytes, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 10, 14 + infoSize);
    Put32(s, 14, infoSize);
    Put32(s, 18, static_cast<std::uint32_t>(width));
    Put32(s, 22, static_cast<std::uint32_t>(height));
    Put16(s, 26, 1);
    Put16(s, 28, bitCount);
    Put32(s, 30, compression);
    Put32(s, 34, static_cast<std::uint32_t>(pixelBytes));
    return s;
}

TEST(BmpFile, LengthAgainstTheHeader) {
    const std::string whole = WindowsBmp(3, 2, 24, 0, 2 * 12); // rows of 9 bytes padded to 12
    EXPECT_TRUE(BmpLengthComplete(whole));
    EXPECT_FALSE(BmpLengthComplete(whole.substr(0, whole.size() - 1)));
    EXPECT_FALSE(BmpLengthComplete(whole.substr(0, 40))); // the Windows header cut off
    EXPECT_FALSE(BmpLengthComplete(whole.substr(0, 25)));
    EXPECT_TRUE(BmpLengthComplete(std::string(30, 'x'))); // no BMP: the loader refuses it
    // RLE: the image size of the header counts.
    const std::string rle = WindowsBmp(4, 4, 8, 1, 10);
    EXPECT_TRUE(BmpLengthComplete(rle));
    EXPECT_FALSE(BmpLengthComplete(rle.substr(0, rle.size() - 1)));
    EXPECT_EQ(RleCompression(rle), 1u);
    EXPECT_EQ(RleCompression(whole), 0u);
    // An OS/2 core header: 16-bit sizes.
    std::string core(26 + 2 * 8, '\0');
    core[0] = 'B';
    core[1] = 'M';
    Put32(core, 10, 26);
    Put32(core, 14, 12);
    Put16(core, 18, 2);
    Put16(core, 20, 2);
    Put16(core, 22, 1);
    Put16(core, 24, 24);
    EXPECT_TRUE(BmpLengthComplete(core));
    EXPECT_FALSE(BmpLengthComplete(core.substr(0, core.size() - 1)));
    const std::optional<BmpHeader> h = ReadBmpHeader(core);
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->Core());
    EXPECT_EQ(h->width, 2);
    EXPECT_EQ(h->bitCount, 24u);
}

TEST(BmpFile, FastPathOnlyForWholeUncompressed24BitPictures) {
    // Bottom-up: the first stored row is the bottom one.
    std::string bmp = WindowsBmp(1, 2, 24, 0, 2 * 4);
    bmp[54] = '\x01';     // bottom pixel: blue 1
    bmp[58 + 2] = '\x7F'; // top pixel: red 127
    const std::optional<Rgb24Layout> layout = Rgb24BmpLayout(bmp);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->size, QSize(1, 2));
    EXPECT_EQ(layout->stride, 4);
    EXPECT_TRUE(layout->bottomUp);
    const QImage image = DecodeRgb24Bmp(bmp);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), 0xFF7F0000u);
    EXPECT_EQ(image.pixel(0, 1), 0xFF000001u);

    EXPECT_FALSE(Rgb24BmpLayout(bmp.substr(0, bmp.size() - 1)));   // cut off
    EXPECT_FALSE(Rgb24BmpLayout(WindowsBmp(1, 2, 32, 0, 2 * 4)));  // 32 bits
    EXPECT_FALSE(Rgb24BmpLayout(WindowsBmp(1, 2, 24, 1, 2 * 4)));  // compressed
    EXPECT_FALSE(Rgb24BmpLayout(WindowsBmp(0, 2, 24, 0, 8)));      // no width
    EXPECT_FALSE(Rgb24BmpLayout(WindowsBmp(1, 2, 24, 0, 8, 64)));  // a header size of no kind
    EXPECT_TRUE(Rgb24BmpLayout(WindowsBmp(1, -2, 24, 0, 8, 124))); // top-down, V5 header
    EXPECT_TRUE(DecodeRgb24Bmp(WindowsBmp(1, 2, 32, 0, 8)).isNull());
}

} // namespace
} // namespace kivo
