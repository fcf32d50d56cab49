// mkpictures: draws kivo's shipped pictures -- the board picture, the piece sheet
// and the ImgSpec.txt that names them -- for the square sizes 32 (the default set)
// and 48 and 64 (themes/48, themes/64).
//
// The pieces are the chess glyphs of DejaVu Sans (U+2654..U+265F), drawn layer by
// layer: a glyph is a set of nested contours, and filling the outermost contours
// with ink, the holes inside them with paper, the islands inside the holes with
// ink again and so on gives white pieces that are white inside their black outline
// and black pieces whose inner lines are white, on either shade of square.
//
// Usage: mkpictures [--font FILE] [--preview DIR] OUTDIR
//   OUTDIR       the resources folder; ImgSpec.txt, board.bmp and pieces.bmp go
//                there, the other sizes into OUTDIR/themes/<size>/
//   --font FILE  the font file with the chess glyphs (default: DejaVu Sans)
//   --preview DIR  also writes preview-<size>.png: the board with the initial
//                position, the piece box and a dragged piece, composed the way
//                the program composes them
//
// Run it with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The design size of the board picture at 32-pixel squares; the other sets scale it.
constexpr int kDesignSqr = 32;
constexpr int kDesignWidth = 296;
constexpr int kDesignHeight = 304;

constexpr int kCodes = 13;     // piece codes 0..12, the columns of the sheet
constexpr int kEmpty = 6;      // the bare square
const QRgb kLight = 0xFFFFFFu; // light squares: pure white, see-through in a drag
const QRgb kInk = 0x000000u;
const QRgb kPaper = 0xFFFFFFu;

// The glyph of each piece code: 0..5 black king..pawn, 7..12 white pawn..king.
char32_t GlyphOf(int code) {
    if (code < kEmpty) return char32_t(0x265A + code);
    return char32_t(0x2654 + (12 - code));
}

// The measures of one set, all derived from the square size.
struct Theme {
    int sqr = 32;
    int width = 0, height = 0; // of the board picture
    int a8Left = 0, a8Top = 0;
    int pieceHeight = 0;   // height of the pieces, outline included, in pixels
    double halo = 0;       // white band around a piece on a dark square
    double embolden = 0;   // ink added at the outline, and inside white pieces
    double hairline = 1.3; // openings thinner than this may close when emboldened
    int hatchPeriod = 4;   // dark squares: one hatch line every hatchPeriod pixels
    int hatchWidth = 1;
    QRgb hatchInk = 0x000000u;
    int frame = 2;       // width of the frame line around the squares
    double coordPx = 11; // pixel size of the file letters and rank digits
    int coordGap = 4;    // between the frame and the letters or digits
};

Theme MakeTheme(int sqr) {
    Theme t;
    t.sqr = sqr;
    t.width = kDesignWidth * sqr / kDesignSqr;
    t.height = kDesignHeight * sqr / kDesignSqr;
    t.pieceHeight = int(std::lround(sqr * 0.875));
    if ((sqr - t.pieceHeight) % 2) --t.pieceHeight; // equal margins above and below
    t.halo = sqr / 24.0;
    t.embolden = 0.25 + sqr / 128.0;
    t.hatchPeriod = 4;
    t.hatchWidth = 1;
    t.hatchInk = 0x000000u;
    t.frame = std::max(2, int(std::lround(sqr / 16.0)));
    t.coordPx = sqr * 0.36;
    t.coordGap = std::max(3, int(std::lround(sqr / 9.0)));
    return t;
}

// ---------------------------------------------------------------------------
// Glyph outlines

// The outline of a glyph at the given pixel size, baseline at y = 0.
QPainterPath GlyphPath(const QRawFont& font, char32_t ch) {
    const QList<quint32> idx = font.glyphIndexesForString(QString::fromUcs4(&ch, 1));
    if (idx.isEmpty() || idx[0] == 0) {
        std::fprintf(stderr, "mkpictures: the font has no glyph U+%04X\n", unsigned(ch));
        std::exit(1);
    }
    return font.pathForGlyph(idx[0]);
}

// The closed contours of a path, each as a path of its own (curves kept).
std::vector<QPainterPath> Contours(const QPainterPath& path) {
    std::vector<QPainterPath> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.emplace_back();
            out.back().moveTo(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            out.back().lineTo(e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out.back().cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    for (QPainterPath& c : out) c.closeSubpath();
    return out;
}

// One closed contour of a glyph and how deep it is nested: 0 for an outermost
// contour, 1 for a hole in one, 2 for an island in a hole, ...
struct Contour {
    QPainterPath path;
    int depth = 0;
    double thickness = 0; // twice the area over the perimeter: the width of a stroke
};

double Area(const QPolygonF& p) {
    double a = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF& u = p[i];
        const QPointF& v = p[(i + 1) % p.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return std::fabs(a) / 2;
}

double Perimeter(const QPolygonF& p) {
    double l = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF d = p[(i + 1) % p.size()] - p[i];
        l += std::hypot(d.x(), d.y());
    }
    return l;
}

// The glyph's contours with their depths, mapped by `m`, outermost first.
std::vector<Contour> NestedContours(const QPainterPath& glyph, const QTransform& m) {
    std::vector<Contour> out;
    std::vector<QPolygonF> polys;
    for (const QPainterPath& c : Contours(glyph)) {
        out.push_back({m.map(c), 0, 0});
        const QList<QPolygonF> p = out.back().path.toSubpathPolygons();
        polys.push_back(p.isEmpty() ? QPolygonF() : p[0]);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // A contour lies inside another when most of its points do (a point may
        // touch the other's edge).
        for (size_t j = 0; j < out.size(); ++j) {
            if (i == j) continue;
            int in = 0;
            for (const QPointF& pt : polys[i])
                if (polys[j].containsPoint(pt, Qt::OddEvenFill)) ++in;
            if (2 * in > polys[i].size()) ++out[i].depth;
        }
        const double len = Perimeter(polys[i]);
        out[i].thickness = len > 0 ? 2 * Area(polys[i]) / len : 0;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Contour& x, const Contour& y) { return x.depth < y.depth; });
    return out;
}

// One piece, ready to draw: its contours in cell coordinates (origin at the cell's
// top-left corner), outermost first.
struct PieceShape {
    std::vector<Contour> contours;
    QPainterPath outline; // the outermost contours: the piece's silhouette
};

// All twelve pieces at one size: one scale for all, so that the pieces keep the
// proportions the font gives them; each centred across the cell, all standing on
// the same base line.
std::array<PieceShape, kCodes> MakePieces(const QRawFont& font, const Theme& t) {
    std::array<QPainterPath, kCodes> glyphs;
    double top = 0, bottom = 0;
    for (int code = 0; code < kCodes; ++code) {
        if (code == kEmpty) continue;
        glyphs[code] = GlyphPath(font, GlyphOf(code));
        const QRectF b = glyphs[code].boundingRect();
        top = std::min(top, b.top());
        bottom = std::max(bottom, b.bottom());
    }
    // The emboldened outline, not the glyph, fills pieceHeight and stands on
    // the pixel edge of the base line.
    const double scale = (t.pieceHeight - 2 * t.embolden) / (bottom - top);
    const double margin = (t.sqr - t.pieceHeight) / 2.0 + t.embolden;
    std::array<PieceShape, kCodes> pieces;
    for (int code = 0; code < kCodes; ++code) {
        if (code == kEmpty) continue;
        const QRectF b = glyphs[code].boundingRect();
        QTransform m;
        m.translate(t.sqr / 2.0, margin);
        m.scale(scale, scale);
        m.translate(-b.center().x(), -top);
        PieceShape& piece = pieces[code];
        piece.contours = NestedContours(glyphs[code], m);
        for (const Contour& c : piece.contours)
            if (c.depth == 0) piece.outline.addPath(c.path);
        piece.outline.setFillRule(Qt::WindingFill);
    }
    return pieces;
}

// ---------------------------------------------------------------------------
// Squares and pieces

// A dark square: a fine diagonal hatch on white, rising to the right as in a
// printed diagram. The pattern depends on x + y only, so a line leaving a dark
// square at its corner goes on in the next dark square up and to the right.
void FillDark(QImage& img, const QRect& r, const Theme& t) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int k = ((x - r.left()) + (y - r.top())) % t.hatchPeriod;
            img.setPixel(x, y, k < t.hatchWidth ? t.hatchInk : kLight);
        }
}

void FillSquare(QImage& img, const QRect& r, bool dark, const Theme& t) {
    if (dark)
        FillDark(img, r, t);
    else
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) img.setPixel(x, y, kLight);
}

// A piece on a square that is already painted, with the cell's top-left corner at
// `origin`. Ink and paper alternate from the outside in: the outlines in ink,
// the holes in paper, the islands in the holes in ink again.
void DrawPiece(QPainter& p, const PieceShape& piece, bool white, QPointF origin, bool dark,
               const Theme& t) {
    p.save();
    p.translate(origin);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double bold = t.embolden;
    if (dark && t.halo > 0) {
        // Keep the hatch off the piece's edge, except below its foot: the piece
        // stands on the hatched square.
        p.save();
        p.setClipRect(QRectF(0, 0, t.sqr, (t.sqr + t.pieceHeight) / 2.0), Qt::IntersectClip);
        p.fillPath(piece.outline, QColor::fromRgb(kPaper));
        p.strokePath(piece.outline, QPen(QColor::fromRgb(kPaper), 2 * (t.halo + bold),
                                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.restore();
    }
    const QPen boldPen(QColor::fromRgb(kInk), 2 * bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const Contour& c : piece.contours) {
        const bool hole = c.depth % 2;
        QPainterPath area = c.path;
        area.setFillRule(Qt::WindingFill);
        p.fillPath(area, QColor::fromRgb(hole ? kPaper : kInk));
        // More weight for the font's thin strokes at these sizes: the edges
        // between ink and paper move into the paper, but not where that would
        // close a small opening (the bishop's cross, the ring of the king's
        // cross); openings thinner than a hairline (the spokes of the white
        // queen's crown) are only a grey smear anyway and may close. A black
        // piece only grows at its outline, so that its white inner lines stay.
        if (bold <= 0 || (!white && c.depth > 0)) continue;
        if (hole && c.thickness >= t.hairline && c.thickness < 2 * bold + 2) continue;
        p.strokePath(c.path, boldPen);
    }
    p.restore();
}

// How much of a picture is neither ink nor paper: the grey of edges that fall
// between pixels.
long Blur(const QImage& img) {
    long sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int v = qGray(img.pixel(x, y));
            sum += std::min(v, 255 - v);
        }
    return sum;
}

void Shift(PieceShape& piece, double dx) {
    for (Contour& c : piece.contours) c.path.translate(dx, 0);
    piece.outline.translate(dx, 0);
}

// Moves each piece across by less than half a pixel to where its upright
// strokes fall most nearly on whole pixels, so that they come out sharp.
void SnapAcross(std::array<PieceShape, kCodes>& pieces, const Theme& t) {
    for (int code = 0; code < kCodes; ++code) {
        if (code == kEmpty) continue;
        double best = 0;
        long bestBlur = -1;
        for (int k = -3; k <= 4; ++k) {
            const double dx = k / 8.0;
            PieceShape trial = pieces[code];
            Shift(trial, dx);
            QImage cell(t.sqr, t.sqr, QImage::Format_RGB32);
            cell.fill(kLight);
            QPainter p(&cell);
            DrawPiece(p, trial, code > kEmpty, QPointF(0, 0), false, t);
            p.end();
            const long blur = Blur(cell);
            if (bestBlur < 0 || blur < bestBlur ||
                (blur == bestBlur && std::fabs(dx) < std::fabs(best))) {
                best = dx;
                bestBlur = blur;
            }
        }
        Shift(pieces[code], best);
    }
}

// The piece sheet: 13 columns (piece codes 0..12) by 2 rows (light, dark).
QImage MakeSheet(const std::array<PieceShape, kCodes>& pieces, const Theme& t) {
    QImage sheet(kCodes * t.sqr, 2 * t.sqr, QImage::Format_RGB32);
    for (int row = 0; row < 2; ++row)
        for (int code = 0; code < kCodes; ++code) {
            const QRect cell(code * t.sqr, row * t.sqr, t.sqr, t.sqr);
            FillSquare(sheet, cell, row == 1, t);
            if (code == kEmpty) continue;
            // Each cell is drawn on its own, clipped to itself, so that nothing of
            // a piece spills into its neighbour.
            QPainter p(&sheet);
            p.setClipRect(cell);
            DrawPiece(p, pieces[code], code > kEmpty, cell.topLeft(), row == 1, t);
        }
    return sheet;
}

// ---------------------------------------------------------------------------
// The board picture

// Text outline at the given pixel size, with its ink bounds.
QPainterPath TextPath(const QRawFont& font, const QString& text) {
    QPainterPath path;
    const QList<quint32> idx = font.glyphIndexesForString(text);
    const QList<QPointF> adv = font.advancesForGlyphIndexes(idx);
    double x = 0;
    for (qsizetype i = 0; i < idx.size(); ++i) {
        path.addPath(font.pathForGlyph(idx[i]).translated(x, 0));
        x += adv[i].x();
    }
    return path;
}

struct Coordinates {
    std::array<QPainterPath, 8> files;      // a..h
    std::array<QPainterPath, 8> ranks;      // 1..8
    double fileAscent = 0, fileDescent = 0; // ink above and below the base line
    double digitHeight = 0, digitWidth = 0;
};

Coordinates MakeCoordinates(const QRawFont& font) {
    Coordinates c;
    for (int i = 0; i < 8; ++i) {
        c.files[i] = TextPath(font, QString(QChar('a' + i)));
        c.ranks[i] = TextPath(font, QString(QChar('1' + i)));
        const QRectF f = c.files[i].boundingRect();
        const QRectF r = c.ranks[i].boundingRect();
        c.fileAscent = std::max(c.fileAscent, -f.top());
        c.fileDescent = std::max(c.fileDescent, f.bottom());
        c.digitHeight = std::max(c.digitHeight, r.height());
        c.digitWidth = std::max(c.digitWidth, r.width());
    }
    return c;
}

// Places the 64 squares so that everything drawn -- squares, frame, digits on the
// left and letters below -- stands in the middle of the picture.
void PlaceSquares(Theme& t, const Coordinates& c) {
    const int brd = 8 * t.sqr;
    const double left = t.frame + t.coordGap + c.digitWidth;
    const double right = t.frame;
    const double above = t.frame;
    const double below = t.frame + t.coordGap + c.fileAscent + c.fileDescent;
    t.a8Left = int(std::lround((t.width - brd - left - right) / 2 + left));
    t.a8Top = int(std::lround((t.height - brd - above - below) / 2 + above));
}

// The board picture; `black`: seen from Black's side, rank 1 at the top and file
// h on the left, with the same frame and the same place of the squares.
QImage MakeBoard(const QImage& sheet, const Coordinates& c, const Theme& t, bool black) {
    QImage board(t.width, t.height, QImage::Format_RGB32);
    board.fill(kPaper);
    const int brd = 8 * t.sqr;
    {
        QPainter p(&board);
        // The frame, right around the squares.
        p.fillRect(
            QRect(t.a8Left - t.frame, t.a8Top - t.frame, brd + 2 * t.frame, brd + 2 * t.frame),
            QColor::fromRgb(kInk));
        p.setRenderHint(QPainter::Antialiasing, true);
        // Rank digits, centred on their rank, right-aligned against the frame.
        for (int r = 0; r < 8; ++r) {
            const QRectF b = c.ranks[r].boundingRect();
            const double cx = t.a8Left - t.frame - t.coordGap - c.digitWidth / 2;
            const double cy = t.a8Top + (black ? r : 7 - r) * t.sqr + t.sqr / 2.0;
            p.fillPath(c.ranks[r].translated(std::round(cx - b.center().x()),
                                             std::round(cy - b.center().y())),
                       QColor::fromRgb(kInk));
        }
        // File letters, centred under their file, all on one base line.
        const double base = t.a8Top + brd + t.frame + t.coordGap + c.fileAscent;
        for (int f = 0; f < 8; ++f) {
            const QRectF b = c.files[f].boundingRect();
            const double cx = t.a8Left + (black ? 7 - f : f) * t.sqr + t.sqr / 2.0;
            p.fillPath(c.files[f].translated(std::round(cx - b.center().x()), std::round(base)),
                       QColor::fromRgb(kInk));
        }
    }
    // The squares show the empty board, as the program composes it.
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f) {
            const bool dark = (f + r) % 2;
            const QImage cell = sheet.copy(kEmpty * t.sqr, dark ? t.sqr : 0, t.sqr, t.sqr);
            QPainter p(&board);
            p.drawImage(t.a8Left + f * t.sqr, t.a8Top + r * t.sqr, cell);
        }
    return board;
}

// ---------------------------------------------------------------------------
// ImgSpec.txt

// Lines of the file, in UTF-8 here; they are written in code page 932 with CR LF.
// The explanations hold no "=", so the program skips them.
std::string ImgSpecText(const Theme& t, bool twin) {
    std::string s;
    auto line = [&s](const std::string& l) { s += l + "\r\n"; };
    line("kivo の盤と駒の絵の設定");
    line("");
    line("設定の行は「キー名、半角のイコール記号、値」を空白を入れずに続けて書きます。");
    line("イコール記号を含まない行（この説明の行など）は読み飛ばされます。");
    line("同じキーの行が二つ以上あるときは、最初の行が使われます。");
    line("このファイルをドキュメントフォルダーの kivo_Prefs に置くと、プログラムの");
    line("フォルダーのものより優先されます。そのときは絵のファイルも同じフォルダーに");
    line("置いてください。変更は kivo の次の起動から有効になります。");
    line("kivo にはマスの一辺が 32、48、64 画素の3組の絵が付いています。32 画素の組は");
    line("プログラムのフォルダーに、48 と 64 画素の組は themes フォルダーの中にあります。");
    line("別の組を使うときは、その3つのファイルを kivo_Prefs にコピーしてください。");
    line("この組はマスの一辺が " + std::to_string(t.sqr) + " 画素です。");
    line("");
    line("BrdImg ： 盤の絵（枠と座標の文字を含む）の BMP ファイルの名前。");
    line("  このファイルのあるフォルダーからの相対名で書きます。64マスの部分は");
    line("  kivo が駒の絵のシートから描き直します。");
    line("PcsImg ： 駒の絵のシートの BMP ファイルの名前（同じく相対名）。");
    line("  一辺 SqrSize の正方形のマスが横13列、縦2段に並びます。列は左から");
    line("  黒のキング、クイーン、ルーク、ビショップ、ナイト、ポーン、駒のないマス、");
    line("  白のポーン、ナイト、ビショップ、ルーク、クイーン、キングです。");
    line("  上の段は白マスの上の駒、下の段は黒マスの上の駒で、マスの背景ごと盤に");
    line("  写されます。上の段の背景は純白（RGB 255,255,255）にしてください。");
    line("  ドラッグ中の駒は上の段の絵で描かれ、純白の画素は下が透けて見えます。");
    line("SqrSize ： 1マスの一辺の画素数。盤と駒の絵のシートに共通です。");
    line("a8Left ： 盤の絵の中の a8 のマスの左上の画素の横位置（左端が 0）。");
    line("a8Top ： 同じく縦位置（上端が 0）。64マスは a8 から右と下に並びます。");
    line("");
    line("次のキーはなくてもかまいません。");
    line("BrdImgBk ： 黒側から見た盤の絵の BMP ファイルの名前。「表示」メニューの");
    line("  「盤面を反転」で使われます。BrdImg と同じ大きさで、64マスも同じ位置に");
    line("  置き、座標の文字を逆の順（上が 1、左が h）に書いた絵にします。");
    line("  このキーがないと「盤面を反転」は使えません。");
    line("BrdImg2x、PcsImg2x、BrdImgBk2x ： 高解像度の画面（拡大率 2）のための、");
    line("  BrdImg、PcsImg、BrdImgBk のちょうど2倍の大きさの絵。マスの一辺も a8 の");
    line("  位置も2倍に描きます。ないものは元の絵を2倍に引き伸ばして使います。");
    line("");
    line("BrdImg=board.bmp");
    line("PcsImg=pieces.bmp");
    line("SqrSize=" + std::to_string(t.sqr));
    line("a8Left=" + std::to_string(t.a8Left));
    line("a8Top=" + std::to_string(t.a8Top));
    line("BrdImgBk=board-bk.bmp");
    if (twin) {
        line("BrdImg2x=board@2x.bmp");
        line("PcsImg2x=pieces@2x.bmp");
        line("BrdImgBk2x=board-bk@2x.bmp");
    }
    return s;
}

std::string ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == iconv_t(-1)) {
        std::perror("mkpictures: iconv_open CP932");
        std::exit(1);
    }
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
        std::perror("mkpictures: iconv");
        std::exit(1);
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// ---------------------------------------------------------------------------
// Preview: the board as the program shows it

QImage MakePreview(const QImage& boardPic, const QImage& sheet, const Theme& t) {
    static const char* const kStart[8] = {"rnbqkbnr", "pppppppp", "        ", "        ",
                                          "        ", "        ", "PPPPPPPP", "RNBQKBNR"};
    auto codeOf = [](char ch) {
        const std::string letters = "kqrbnp PNBRQK";
        return int(letters.find(ch));
    };
    auto cellOf = [&](int code, bool dark) {
        return sheet.copy(code * t.sqr, dark ? t.sqr : 0, t.sqr, t.sqr);
    };
    QImage board = boardPic.copy();
    {
        QPainter p(&board);
        for (int r = 0; r < 8; ++r)
            for (int f = 0; f < 8; ++f)
                p.drawImage(t.a8Left + f * t.sqr, t.a8Top + r * t.sqr,
                            cellOf(codeOf(kStart[r][f]), (f + r) % 2));
    }
    // The window: board at the origin, piece box to its right.
    const int boxLeft = t.width - kDesignWidth + 310;
    QImage win(boxLeft + 2 * t.sqr + 30, std::max(t.height, 57 + 6 * t.sqr + 20),
               QImage::Format_RGB32);
    win.fill(0xF0F0F0u);
    QPainter p(&win);
    p.drawImage(0, 0, board);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRect(boxLeft - 1, 55, 2 * t.sqr + 3, 6 * t.sqr + 2));
    for (int i = 0; i < 6; ++i) {
        p.drawImage(boxLeft, 56 + i * t.sqr, cellOf(12 - i, false));
        p.drawImage(boxLeft + t.sqr, 56 + i * t.sqr, cellOf(i, false));
    }
    p.end();
    // Two pieces in the middle of a drag, ANDed onto the window as the program
    // does, each straddling a light and a dark square: a white knight near e4
    // and a black queen near c5.
    auto andCell = [&](int code, int x, int y) {
        const QImage cell = cellOf(code, false);
        for (int j = 0; j < t.sqr; ++j)
            for (int i = 0; i < t.sqr; ++i) {
                const QRgb a = win.pixel(x + i, y + j), b = cell.pixel(i, j);
                win.setPixel(x + i, y + j, (a & b) | 0xFF000000u);
            }
    };
    andCell(8, t.a8Left + 4 * t.sqr + t.sqr / 2, t.a8Top + 4 * t.sqr - 2);
    andCell(1, t.a8Left + 2 * t.sqr + t.sqr / 2, t.a8Top + 3 * t.sqr + t.sqr / 3);
    return win;
}

// ---------------------------------------------------------------------------

bool SaveBmp(const QImage& img, const QString& path) {
    // RGB32 without alpha: Qt writes a 24-bit uncompressed Windows BMP.
    if (!img.convertToFormat(QImage::Format_RGB32).save(path, "BMP")) {
        std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The pictures of one set in one folder. With `twin` the set also gets its twin at
// twice the size: the same layout with every measure doubled, drawn from the same
// glyphs at the doubled square size (not the rounding of a set of its own).
bool MakeSet(int sqr, const QString& dir, const QString& fontFile, const QString& previewDir,
             bool twin) {
    Theme t = MakeTheme(sqr);
    const QRawFont glyphFont(fontFile, 1000.0);
    const QRawFont textFont(fontFile, t.coordPx);
    if (!glyphFont.isValid() || !textFont.isValid()) {
        std::fprintf(stderr, "mkpictures: cannot load the font %s\n", qPrintable(fontFile));
        return false;
    }
    const Coordinates coords = MakeCoordinates(textFont);
    PlaceSquares(t, coords);
    std::array<PieceShape, kCodes> pieces = MakePieces(glyphFont, t);
    SnapAcross(pieces, t);
    const QImage sheet = MakeSheet(pieces, t);
    const QImage board = MakeBoard(sheet, coords, t, false);
    const QImage boardBk = MakeBoard(sheet, coords, t, true);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "mkpictures: cannot create %s\n", qPrintable(dir));
        return false;
    }
    if (!SaveBmp(board, dir + "/board.bmp") || !SaveBmp(boardBk, dir + "/board-bk.bmp") ||
        !SaveBmp(sheet, dir + "/pieces.bmp") ||
        !WriteFile(dir + "/ImgSpec.txt", ToCp932(ImgSpecText(t, twin))))
        return false;
    std::printf("SqrSize %d: board %dx%d, a8Left %d, a8Top %d, sheet %dx%d -> %s\n", t.sqr,
                board.width(), board.height(), t.a8Left, t.a8Top, sheet.width(), sheet.height(),
                qPrintable(dir));
    if (twin) {
        Theme t2 = MakeTheme(2 * sqr);
        t2.width = 2 * t.width;
        t2.height = 2 * t.height;
        t2.a8Left = 2 * t.a8Left;
        t2.a8Top = 2 * t.a8Top;
        t2.frame = 2 * t.frame;
        t2.coordGap = 2 * t.coordGap;
        t2.coordPx = 2 * t.coordPx;
        const QRawFont textFont2(fontFile, t2.coordPx);
        const Coordinates coords2 = MakeCoordinates(textFont2);
        std::array<PieceShape, kCodes> pieces2 = MakePieces(glyphFont, t2);
        SnapAcross(pieces2, t2);
        const QImage sheet2 = MakeSheet(pieces2, t2);
        if (!SaveBmp(MakeBoard(sheet2, coords2, t2, false), dir + "/board@2x.bmp") ||
            !SaveBmp(MakeBoard(sheet2, coords2, t2, true), dir + "/board-bk@2x.bmp") ||
            !SaveBmp(sheet2, dir + "/pieces@2x.bmp"))
            return false;
        std::printf("  twin: board %dx%d, a8Left %d, a8Top %d, sheet %dx%d\n", t2.width, t2.height,
                    t2.a8Left, t2.a8Top, sheet2.width(), sheet2.height());
    }
    if (!previewDir.isEmpty()) {
        const QString path = previewDir + QString("/preview-%1.png").arg(sqr);
        if (!QDir().mkpath(previewDir) || !MakePreview(board, sheet, t).save(path, "PNG")) {
            std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: mkpictures [--font FILE] [--preview DIR] OUTDIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QString fontFile = kDefaultFont, previewDir, outDir;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--font" && i + 1 < args.size())
            fontFile = args[++i];
        else if (args[i] == "--preview" && i + 1 < args.size())
            previewDir = args[++i];
        else if (!args[i].startsWith("-") && outDir.isEmpty())
            outDir = args[i];
        else
            return Usage();
    }
    if (outDir.isEmpty()) return Usage();
    bool ok = MakeSet(32, outDir, fontFile, previewDir, true);
    for (int sqr : {48, 64})
        ok = MakeSet(sqr, outDir + QString("/themes/%1").arg(sqr), fontFile, previewDir, false) &&
             ok;
    return ok ? 0 : 1;
}
