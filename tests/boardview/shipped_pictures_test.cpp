// The picture sets that come with the program: each ImgSpec.txt must name pictures
// that exist and fit the square size, with the squares inside the board picture and
// a pure white light-square background (the drag image relies on it).
#include "tests/support/testsupport.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kResources = std::string(KIVO_SOURCE_DIR) + "/resources/";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of a key as the program looks it up: the key is everything before the
// first "=", compared without letter case and untrimmed; the first match wins.
std::string Value(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& l : lines) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && SameLetters(l.substr(0, eq), key)) return l.substr(eq + 1);
    }
    return "";
}

// A plain decimal number and nothing else, or -1.
int Number(const std::string& s) {
    if (s.empty() || s.size() > 6 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(s);
}

struct Set {
    std::string folder; // relative to resources/
    int sqrSize;
};

void PrintTo(const Set& s, std::ostream* os) {
    *os << "resources/" << s.folder;
}

class ShippedPictures : public ::testing::TestWithParam<Set> {
protected:
    void SetUp() override {
        dir_ = kResources + GetParam().folder;
        const std::string text = kivo::test::ReadFile(dir_ + "ImgSpec.txt");
        lines_ = Lines(text);
        brdImg_ = Value(lines_, "BrdImg");
        pcsImg_ = Value(lines_, "PcsImg");
        sqr_ = Number(Value(lines_, "SqrSize"));
        a8Left_ = Number(Value(lines_, "a8Left"));
        a8Top_ = Number(Value(lines_, "a8Top"));
        // Every check below measures in squares.
        ASSERT_GT(sqr_, 0) << dir_ << "ImgSpec.txt: SqrSize";
    }

    QImage Load(const std::string& name) const {
        return QImage(QString::fromStdString(dir_ + name), "BMP");
    }

    std::string dir_;
    std::vector<std::string> lines_;
    std::string brdImg_, pcsImg_;
    int sqr_ = -1, a8Left_ = -1, a8Top_ = -1;
};

TEST_P(ShippedPictures, ImgSpecDefinesAllFiveSettings) {
    EXPECT_EQ(sqr_, GetParam().sqrSize);
    EXPECT_GE(a8Left_, 0);
    EXPECT_GE(a8Top_, 0);
    for (const std::string& name : {brdImg_, pcsImg_}) {
        ASSERT_GT(name.size(), 4u);
        EXPECT_TRUE(SameLetters(name.substr(name.size() - 4), ".bmp")) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir_ + name)) << dir_ + name;
    }
}

TEST_P(ShippedPictures, FileEndsEveryLineWithCrLf) {
    const std::string text = kivo::test::ReadFile(dir_ + "ImgSpec.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    int lone = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text.compare(i, 2, "\r\n") == 0;
        if (crlf)
            ++i;
        else if (text[i] == '\r' || text[i] == '\n')
            ++lone;
    }
    EXPECT_EQ(lone, 0);
}

// Windows BMP, 24 bits a pixel, uncompressed: what the platform's bitmap loader and
// any paint program read.
TEST_P(ShippedPictures, PicturesAre24BitUncompressedBmp) {
    for (const std::string& name : {brdImg_, pcsImg_}) {
        const std::string bytes = kivo::test::ReadFile(dir_ + name);
        ASSERT_GE(bytes.size(), 54u) << name;
        EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
        auto u16 = [&](size_t at) {
            return unsigned(static_cast<unsigned char>(bytes[at])) |
                   unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        EXPECT_EQ(u16(28), 24u) << name << ": bits per pixel";
        EXPECT_EQ(u16(30) | u16(32) << 16, 0u) << name << ": compression";
        EXPECT_FALSE(Load(name).isNull()) << name;
    }
}

TEST_P(ShippedPictures, SquaresLieInsideTheBoardPicture) {
    const QImage brd = Load(brdImg_);
    ASSERT_FALSE(brd.isNull());
    ASSERT_GT(sqr_, 0);
    EXPECT_LE(a8Left_ + 8 * sqr_, brd.width());
    EXPECT_LE(a8Top_ + 8 * sqr_, brd.height());
    // Room for a frame and the coordinates around the squares.
    EXPECT_GT(brd.width(), 8 * sqr_);
    EXPECT_GT(brd.height(), 8 * sqr_);
}

TEST_P(ShippedPictures, SheetHoldsThirteenColumnsAndTwoRows) {
    const QImage pcs = Load(pcsImg_);
    ASSERT_FALSE(pcs.isNull());
    EXPECT_GE(pcs.width(), 13 * sqr_);
    EXPECT_GE(pcs.height(), 2 * sqr_);
}

// Every light-row cell has a pure white background, and the empty light square is
// white all over; the dark row is not white, so the two shades differ.
TEST_P(ShippedPictures, LightRowBackgroundIsPureWhite) {
    const QImage pcs = Load(pcsImg_).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(pcs.isNull());
    ASSERT_GE(pcs.width(), 13 * sqr_);
    ASSERT_GE(pcs.height(), 2 * sqr_);
    const QRgb white = 0xFFFFFFFFu;
    for (int code = 0; code < 13; ++code) {
        const int x0 = code * sqr_, x1 = x0 + sqr_ - 1, y1 = sqr_ - 1;
        for (const auto& [x, y] : {std::pair{x0, 0}, {x1, 0}, {x0, y1}, {x1, y1}})
            EXPECT_EQ(pcs.pixel(x, y), white) << "code " << code << " at " << x << "," << y;
    }
    int notWhite = 0, darkNotWhite = 0;
    for (int y = 0; y < sqr_; ++y)
        for (int x = 6 * sqr_; x < 7 * sqr_; ++x) {
            if (pcs.pixel(x, y) != white) ++notWhite;
            if (pcs.pixel(x, y + sqr_) != white) ++darkNotWhite;
        }
    EXPECT_EQ(notWhite, 0);
    EXPECT_GT(darkNotWhite, 0);
}

// Every piece cell shows something on either shade: no column is the bare square.
TEST_P(ShippedPictures, EveryPieceCellDiffersFromTheBareSquare) {
    const QImage pcs = Load(pcsImg_).convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(pcs.width(), 13 * sqr_);
    ASSERT_GE(pcs.height(), 2 * sqr_);
    for (int row = 0; row < 2; ++row) {
        const QImage bare = pcs.copy(6 * sqr_, row * sqr_, sqr_, sqr_);
        for (int code = 0; code < 13; ++code) {
            if (code == 6) continue;
            EXPECT_NE(pcs.copy(code * sqr_, row * sqr_, sqr_, sqr_), bare)
                << "code " << code << " row " << row;
        }
    }
}

// The board seen from Black's side: the same size and the same empty squares, with
// other pixels (the coordinates) around them.
TEST_P(ShippedPictures, BoardForBlacksSideHasTheSameSquares) {
    const std::string bk = Value(lines_, "BrdImgBk");
    ASSERT_FALSE(bk.empty());
    const QImage w = Load(brdImg_).convertToFormat(QImage::Format_RGB32);
    const QImage b = Load(bk).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(b.size(), w.size());
    const QRect squares(a8Left_, a8Top_, 8 * sqr_, 8 * sqr_);
    EXPECT_EQ(b.copy(squares), w.copy(squares));
    EXPECT_NE(b, w);
}

INSTANTIATE_TEST_SUITE_P(Sets, ShippedPictures,
                         ::testing::Values(Set{"", 32}, Set{"themes/48/", 48},
                                           Set{"themes/64/", 64}),
                         [](const ::testing::TestParamInfo<Set>& info) {
                             return "Sqr" + std::to_string(info.param.sqrSize);
                         });

// The default set is drawn at the size the main window's layout is designed for.
TEST(ShippedPicturesDefault, BoardPictureHasTheDesignSize) {
    const auto lines = Lines(kivo::test::ReadFile(kResources + "ImgSpec.txt"));
    const QImage brd(QString::fromStdString(kResources + Value(lines, "BrdImg")), "BMP");
    EXPECT_EQ(brd.width(), 296);
    EXPECT_EQ(brd.height(), 304);
}

// The default set's twin for screens of twice the pixels: every picture exactly
// twice the size, the squares at twice the place, the same look.
TEST(ShippedPicturesDefault, TwinIsTheSetAtTwiceTheSize) {
    const auto lines = Lines(kivo::test::ReadFile(kResources + "ImgSpec.txt"));
    auto load = [&](const char* key) {
        const std::string name = Value(lines, key);
        EXPECT_FALSE(name.empty()) << key;
        return QImage(QString::fromStdString(kResources + name), "BMP")
            .convertToFormat(QImage::Format_RGB32);
    };
    const int s = Number(Value(lines, "SqrSize")), left = Number(Value(lines, "a8Left")),
              top = Number(Value(lines, "a8Top"));
    const struct {
        const char *one, *two;
    } pairs[] = {{"BrdImg", "BrdImg2x"}, {"PcsImg", "PcsImg2x"}, {"BrdImgBk", "BrdImgBk2x"}};
    for (const auto& p : pairs) {
        const QImage one = load(p.one), two = load(p.two);
        ASSERT_FALSE(two.isNull()) << p.two;
        EXPECT_EQ(two.size(), one.size() * 2) << p.two;
        // Drawn anew, not enlarged: the twin has detail that pixel doubling lacks.
        EXPECT_NE(two, one.scaled(one.size() * 2)) << p.two;
    }
    // The empty squares of the twin board are the twin sheet's bare cells.
    const QImage board2 = load("BrdImg2x"), sheet2 = load("PcsImg2x");
    EXPECT_EQ(board2.copy(2 * left, 2 * top, 2 * s, 2 * s), sheet2.copy(12 * s, 0, 2 * s, 2 * s));
    EXPECT_EQ(board2.copy(2 * left + 2 * s, 2 * top, 2 * s, 2 * s),
              sheet2.copy(12 * s, 2 * s, 2 * s, 2 * s));
}

} // namespace
