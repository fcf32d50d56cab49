/*
 * Reduces a picture to at most 256 colours and writes it as a GIF file. ReduceColours counts the
 * distinct 24-bit colours: when there are 256 or fewer they become the palette as they are,
 * otherwise a median cut chooses the palette and k-means passes refine it, with NearestColour
 * mapping each colour to a palette index. GifPixels gives back the picture as it looks after that
 * reduction. WriteGif encodes the reduced picture with giflib into a string in memory, then writes
 * the file in one step with WriteFileAtomic. Every failure becomes a KivoError through Fail.
 */
#include "export/gifwriter.h"

#include "bytetext/cp932.h"
#include "bytetext/errors.h"
#include "platform/fileio.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace kivo {

namespace {

// The most a GIF colour table holds; palette indices are kept as std::uint8_t, which this bound
// lets fit.
constexpr int MaxColours = 256;
// Refine stops at pass 6 at the latest: at most seven assignments of colours and six moves of the
// palette.
constexpr int RefinePasses = 6;

int Red(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}
// axis 0, 1 and 2 pick red, green and blue (shifts 16, 8 and 0), the order of Moments' r, g and b.
int Channel(std::uint32_t c, int axis) {
    return static_cast<int>((c >> (16 - 8 * axis)) & 0xFF);
}

// Squared distance in RGB; the largest, 3 * 255 * 255 = 195075, fits an int.
int Dist2(std::uint32_t a, std::uint32_t b) {
    const int dr = Red(a) - Red(b), dg = Green(a) - Green(b), db = Blue(a) - Blue(b);
    return dr * dr + dg * dg + db * db;
}

// The distinct colours of a picture with their pixel counts, sorted by colour.
struct Histogram {
    std::vector<std::uint32_t> colour;
    std::vector<std::uint32_t> count;
    // The index of c by binary search over the sorted colours; callers pass only colours of the
    // picture the histogram was built from.
    std::size_t Find(std::uint32_t c) const {
        return static_cast<std::size_t>(std::lower_bound(colour.begin(), colour.end(), c) -
                                        colour.begin());
    }
};

// Alpha is masked off, so colours differing only in alpha count as one. Example: pixels 5, 3, 5
// sort to 3, 5, 5 and give colours {3, 5} with counts {1, 2}.
Histogram MakeHistogram(const QImage& img) {
    std::vector<std::uint32_t> px;
    px.reserve(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) px.push_back(row[x] & 0xFFFFFFu);
    }
    std::sort(px.begin(), px.end());
    Histogram h;
    for (std::size_t i = 0; i < px.size();) {
        std::size_t j = i;
        while (j < px.size() && px[j] == px[i]) ++j;
        h.colour.push_back(px[i]);
        h.count.push_back(static_cast<std::uint32_t>(j - i));
        i = j;
    }
    return h;
}

// Weighted sums over a set of histogram entries, from which the mean and the
// summed squared error around the mean follow.
struct Moments {
    // n is the summed weight (pixel count), r, g and b the weighted channel sums, sq the weighted
    // sum of squared channel values.
    double n = 0, r = 0, g = 0, b = 0, sq = 0;
    void Add(std::uint32_t c, double w) {
        const double cr = Red(c), cg = Green(c), cb = Blue(c);
        n += w;
        r += w * cr;
        g += w * cg;
        b += w * cb;
        sq += w * (cr * cr + cg * cg + cb * cb);
    }
    // Σw|c|² − |Σwc|²/n. Example: two pixels with red 0 and 10, green and blue 0: sq 100, r 10, n
    // 2, giving 100 − 50 = 50, which is 25 + 25 around the mean red of 5.
    double Sse() const { return n > 0 ? sq - (r * r + g * g + b * b) / n : 0; }
    // Each channel's weighted mean, rounded to nearest and clamped to 0..255; n must be above
    // zero.
    std::uint32_t Mean() const {
        auto ch = [this](double s) {
            return static_cast<std::uint32_t>(std::clamp(static_cast<int>(s / n + 0.5), 0, 255));
        };
        return (ch(r) << 16) | (ch(g) << 8) | ch(b);
    }
};

struct Entry {
    std::uint32_t colour;
    std::uint32_t count;
};

struct Box {
    std::size_t begin, end; // a range of the entries
    Moments m;
};

// Median cut, splitting the box of the largest squared error along its widest
// channel at the point that leaves the least error in the two halves.
std::vector<std::uint32_t> MedianCut(const Histogram& h, int maxColours) {
    std::vector<Entry> e(h.colour.size());
    for (std::size_t i = 0; i < e.size(); ++i) e[i] = Entry{h.colour[i], h.count[i]};
    Box all{0, e.size(), {}};
    for (const Entry& x : e) all.m.Add(x.colour, x.count);
    std::vector<Box> boxes{all};

    std::vector<Moments> prefix;
    // Each round splits one box in two, so the loop ends at maxColours boxes or when no box holds
    // two colours.
    while (static_cast<int>(boxes.size()) < maxColours) {
        std::size_t pick = boxes.size();
        double worst = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A box of one entry cannot be split.
            if (boxes[i].end - boxes[i].begin < 2) continue;
            const double sse = boxes[i].m.Sse();
            // The first splittable box is taken even when its error is 0, so boxes go on splitting
            // while any holds two colours.
            if (pick == boxes.size() || sse > worst) {
                pick = i;
                worst = sse;
            }
        }
        if (pick == boxes.size()) break; // every box holds a single colour
        const Box box = boxes[pick];
        const auto first = e.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = e.begin() + static_cast<std::ptrdiff_t>(box.end);

        // The channel with the largest weighted variance.
        const double n = box.m.n;
        // s2 holds Σw·v² per channel; the array named mean holds the sums Σw·v, so v below is each
        // channel's summed squared error, n times its variance.
        std::array<double, 3> s2{};
        for (auto it = first; it != last; ++it)
            for (int axis = 0; axis < 3; ++axis) {
                const double v = Channel(it->colour, axis);
                s2[static_cast<std::size_t>(axis)] += it->count * v * v;
            }
        const std::array<double, 3> mean{box.m.r, box.m.g, box.m.b};
        int axis = 0;
        double widest = -1;
        for (int a = 0; a < 3; ++a) {
            const auto i = static_cast<std::size_t>(a);
            const double v = s2[i] - mean[i] * mean[i] / n;
            if (v > widest) widest = v, axis = a;
        }
        const int shift = 16 - 8 * axis;
        // The key puts the chosen channel in the top byte and the whole colour below it, so
        // entries order by that channel and ties order by colour.
        std::sort(first, last, [shift](const Entry& a, const Entry& b) {
            const std::uint32_t ka = ((a.colour >> shift) & 0xFF) << 24 | a.colour;
            const std::uint32_t kb = ((b.colour >> shift) & 0xFF) << 24 | b.colour;
            return ka < kb;
        });

        // prefix[k] holds the moments of the box's first k entries; prefix has one more element
        // than the box has entries.
        prefix.assign(1, Moments{});
        for (auto it = first; it != last; ++it) {
            Moments next = prefix.back();
            next.Add(it->colour, it->count);
            prefix.push_back(next);
        }
        std::size_t bestSplit = 1;
        double bestSse = std::numeric_limits<double>::infinity();
        // k from 1 to size − 1 leaves at least one entry on each side; bestSplit starts at 1 so a
        // split is always made.
        for (std::size_t k = 1; k < prefix.size() - 1; ++k) {
            // Only between two different values of the channel.
            if (Channel(first[static_cast<std::ptrdiff_t>(k) - 1].colour, axis) ==
                Channel(first[static_cast<std::ptrdiff_t>(k)].colour, axis))
                continue;
            // The right half's sums come from subtracting the prefix from the box totals, with no
            // second pass over the entries.
            Moments right;
            right.n = box.m.n - prefix[k].n;
            right.r = box.m.r - prefix[k].r;
            right.g = box.m.g - prefix[k].g;
            right.b = box.m.b - prefix[k].b;
            right.sq = box.m.sq - prefix[k].sq;
            const double sse = prefix[k].Sse() + right.Sse();
            if (sse < bestSse) {
                bestSse = sse;
                bestSplit = k;
            }
        }
        // The left box replaces the one split in place and the right one is appended; the entries
        // stay sorted within each range.
        Box left{box.begin, box.begin + bestSplit, prefix[bestSplit]};
        Box right{box.begin + bestSplit, box.end, {}};
        right.m.n = box.m.n - left.m.n;
        right.m.r = box.m.r - left.m.r;
        right.m.g = box.m.g - left.m.g;
        right.m.b = box.m.b - left.m.b;
        right.m.sq = box.m.sq - left.m.sq;
        boxes[pick] = left;
        boxes.push_back(right);
    }

    std::vector<std::uint32_t> palette;
    palette.reserve(boxes.size());
    // Each palette colour is the weighted mean of its box.
    for (const Box& b : boxes) palette.push_back(b.m.Mean());
    return palette;
}

// Nearest palette colour, searching outward from the query's green value in
// the palette sorted by green and stopping once green alone is too far.
class NearestColour {
public:
    // byGreen_ holds palette indices as std::uint8_t, so the palette may hold at most 256 colours;
    // palette_ is a reference and must not change while this object lives.
    explicit NearestColour(const std::vector<std::uint32_t>& palette) : palette_(palette) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            byGreen_.push_back(static_cast<std::uint8_t>(i));
        std::sort(byGreen_.begin(), byGreen_.end(), [&](std::uint8_t a, std::uint8_t b) {
            return Green(palette_[a]) < Green(palette_[b]);
        });
    }
    // Any colour whose green differs by dg is at least dg² away, so each scan stops once dg²
    // reaches the best distance found. Example: query green 100, best 16, next entry green 105: 25
    // ≥ 16 ends the upward scan.
    std::uint8_t operator()(std::uint32_t c) const {
        const int g = Green(c);
        const auto start =
            std::lower_bound(byGreen_.begin(), byGreen_.end(), g,
                             [&](std::uint8_t i, int value) { return Green(palette_[i]) < value; });
        int best = std::numeric_limits<int>::max();
        // The palette must not be empty.
        std::uint8_t bestIndex = byGreen_.front();
        for (auto it = start; it != byGreen_.end(); ++it) {
            const int dg = Green(palette_[*it]) - g;
            if (dg * dg >= best) break;
            const int d = Dist2(palette_[*it], c);
            if (d < best) best = d, bestIndex = *it;
        }
        // The downward scan starts just below start, from the entries whose green is under g.
        for (auto it = start; it != byGreen_.begin();) {
            --it;
            const int dg = g - Green(palette_[*it]);
            if (dg * dg >= best) break;
            const int d = Dist2(palette_[*it], c);
            if (d < best) best = d, bestIndex = *it;
        }
        return bestIndex;
    }

private:
    const std::vector<std::uint32_t>& palette_;
    std::vector<std::uint8_t> byGreen_;
};

// K-means passes over the distinct colours: each palette colour moves to the
// mean of the colours nearest to it. Returns each colour's palette index.
std::vector<std::uint8_t> Refine(const Histogram& h, std::vector<std::uint32_t>& palette) {
    std::vector<std::uint8_t> assign(h.colour.size(), 0);
    for (int pass = 0;; ++pass) {
        bool changed = false;
        {
            const NearestColour nearest(palette);
            for (std::size_t i = 0; i < h.colour.size(); ++i) {
                const std::uint8_t k = nearest(h.colour[i]);
                // Pass 0 always counts as a change, so the palette moves at least once.
                changed = changed || pass == 0 || k != assign[i];
                assign[i] = k;
            }
        }
        // The assignment returned was made against the palette as it stands, so indices and
        // palette agree.
        if (!changed || pass == RefinePasses) return assign;
        std::vector<Moments> sums(palette.size());
        for (std::size_t i = 0; i < h.colour.size(); ++i)
            sums[assign[i]].Add(h.colour[i], h.count[i]);
        // A palette colour no colour chose keeps its old value.
        for (std::size_t k = 0; k < palette.size(); ++k)
            if (sums[k].n > 0) palette[k] = sums[k].Mean();
    }
}

// giflib's output function: appends to the std::string given at EGifOpen.
int AppendToString(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the std::string passed to EGifOpen; returning length reports every byte written.
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

// The message: what, the path in quotes as PathForMessage gives it, then why.
[[noreturn]] void Fail(std::string_view what, const std::string& path, const std::string& why) {
    std::string msg = Sj(what);
    msg += " \"" + PathForMessage(path) + "\": " + why;
    throw KivoError(msg);
}

} // namespace

IndexedImage ReduceColours(const QImage& image) {
    // In Format_RGB32 every pixel is one 32-bit QRgb in the scan line, as MakeHistogram and the
    // loop below read it.
    const QImage img = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    IndexedImage out;
    out.width = img.width();
    out.height = img.height();
    // A null picture gives an empty palette and no indices.
    if (img.isNull()) return out;

    const Histogram h = MakeHistogram(img);
    std::vector<std::uint8_t> assign;
    // Exact case: the palette is the distinct colours in sorted order, and colour i has index i.
    if (h.colour.size() <= static_cast<std::size_t>(MaxColours)) {
        out.exact = true;
        out.palette = h.colour;
        for (std::size_t i = 0; i < h.colour.size(); ++i)
            assign.push_back(static_cast<std::uint8_t>(i));
    } else {
        out.palette = MedianCut(h, MaxColours);
        assign = Refine(h, out.palette);
    }

    out.indices.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::size_t n = 0;
    // No masked colour equals 0xFFFFFFFF, so the first pixel always looks up its index; after that
    // a run of one colour reuses it without a binary search.
    std::uint32_t last = 0xFFFFFFFFu;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const std::uint32_t c = row[x] & 0xFFFFFFu;
            if (c != last) {
                last = c;
                lastIndex = assign[h.Find(c)];
            }
            out.indices[n++] = lastIndex;
        }
    }
    return out;
}

QImage GifPixels(const QImage& image) {
    const IndexedImage pic = ReduceColours(image);
    // When the reduction keeps every colour, the picture is returned as it is, in Format_RGB32.
    if (pic.exact) return image.convertToFormat(QImage::Format_RGB32);
    QImage out(pic.width, pic.height, QImage::Format_RGB32);
    for (int y = 0; y < pic.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const std::uint8_t* idx = pic.indices.data() + static_cast<std::ptrdiff_t>(y) * pic.width;
        // Each pixel becomes its palette colour, fully opaque.
        for (int x = 0; x < pic.width; ++x) row[x] = 0xFF000000u | pic.palette[idx[x]];
    }
    return out;
}

void WriteGif(const QImage& image, const std::string& nativePath, const std::string& noteDir) {
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        Fail("GIF にできない大きさの画像です", nativePath,
             std::to_string(image.width()) + "x" + std::to_string(image.height()));
    const IndexedImage pic = ReduceColours(image);

    // The colour table: the palette padded with black to a power of two (at least 2).
    int bits = 1;
    while ((1 << bits) < static_cast<int>(pic.palette.size())) ++bits;
    // bits is the least value of at least 1 with 2^bits ≥ palette size. Example: 5 colours give
    // bits 3, a table of 8 entries, 3 of them black; 1 colour gives 2 entries.
    std::vector<GifColorType> colours(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < pic.palette.size(); ++i)
        colours[i] = GifColorType{static_cast<GifByteType>(Red(pic.palette[i])),
                                  static_cast<GifByteType>(Green(pic.palette[i])),
                                  static_cast<GifByteType>(Blue(pic.palette[i]))};

    // The picture is encoded in memory first, then replaces the file in one step:
    // a full disk or a vanished folder leaves the old picture whole, and no other
    // program ever sees a half-written one.
    std::string bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToString, &err);
    if (!gif) Fail("GIF 画像を書き出せません", nativePath, GifErrorString(err));

    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    bool ok = map != nullptr;
    // A colour map that could not be made is reported as giflib's out-of-memory error.
    int failCode = ok ? 0 : E_GIF_ERR_NOT_ENOUGH_MEM;
    // step keeps the code of the first failure only, taken from gif->Error; the loop over lines
    // stops at it.
    auto step = [&](int result) {
        if (ok && result == GIF_ERROR) {
            ok = false;
            failCode = gif->Error;
        }
    };
    if (ok) {
        step(EGifPutScreenDesc(gif, pic.width, pic.height, bits, 0, map));
        // Not interlaced, no local colour map: the global table serves the whole picture.
        step(EGifPutImageDesc(gif, 0, 0, pic.width, pic.height, false, nullptr));
        std::vector<GifPixelType> line(static_cast<std::size_t>(pic.width));
        for (int y = 0; y < pic.height && ok; ++y) {
            // Each row is copied into line because EGifPutLine takes a non-const pointer to one
            // row.
            std::copy_n(pic.indices.begin() + static_cast<std::ptrdiff_t>(y) * pic.width, pic.width,
                        line.begin());
            step(EGifPutLine(gif, line.data(), pic.width));
        }
    }
    // EGifPutScreenDesc keeps its own copy of the colour map, so this one is freed here.
    GifFreeMapObject(map);

    int closeErr = 0;
    // EGifCloseFile runs even after a failure, to free gif; its own error is reported only when
    // nothing failed before.
    if (EGifCloseFile(gif, &closeErr) == GIF_ERROR && ok) { // frees gif
        ok = false;
        failCode = closeErr;
    }
    if (!ok) {
        const char* text = GifErrorString(failCode);
        // GifErrorString gives null for a code it does not know; the number is shown then.
        Fail("GIF 画像を書き出せません", nativePath,
             text ? text : "GIF error " + std::to_string(failCode));
    }

    try {
        // A failure here is thrown again with the path in the message.
        WriteFileAtomic(nativePath, bytes, {.linksWithin = {}, .noteDir = noteDir});
    } catch (const KivoError& e) {
        Fail("ファイルを保存できません", nativePath, e.Text());
    }
}

} // namespace kivo
