// The window's controls at the usual screen ratios (1, 1.25, 1.5 and 2; the run's
// QT_SCALE_FACTOR), laid out left to right and right to left: each control lies
// inside the client area and inside its container, shows its whole text, and
// covers neither another control nor the board or the piece box.
#include "app/clientarea.h"
#include "app/statusline.h"
#include "boardview/geometry.h"
#include "tests/app/appfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <string>
#include <vector>

namespace kivo {
namespace {

double RunRatio() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::atof(factor) : 1.0;
}

QString Name(const QWidget* w) {
    return w->objectName();
}

// A control the window shows: one of the form's own (named) widgets, visible.
std::vector<QWidget*> ShownControls(QWidget* client) {
    std::vector<QWidget*> out;
    for (QWidget* w : client->findChildren<QWidget*>()) {
        if (Name(w).isEmpty() || Name(w).startsWith(QLatin1String("qt_"))) continue;
        if (!w->isVisibleTo(client)) continue;
        // The board's and the piece box's own widgets lie over what they name and let
        // the mouse through: they are the board and the box, not controls beside them.
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        out.push_back(w);
    }
    return out;
}

// Controls that hold others: the panels and the group boxes.
bool IsContainer(const QWidget* w, const std::vector<QWidget*>& controls) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    for (const QWidget* c : controls)
        if (c->parentWidget() == w) return true;
    return false;
}

QRect InClient(const QWidget* w, const QWidget* client) {
    return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
}

// The width a control needs to show its whole text, or 0 for one without text
// (and for the edit fields, whose texts change; see TextFits).
int NeededWidth(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty()) return 0;
        const int frame = label->width() - label->contentsRect().width();
        return label->fontMetrics().horizontalAdvance(label->text()) + frame;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty()) return 0;
        const int advance = button->fontMetrics().horizontalAdvance(text);
        // Push buttons as the form lays them out: the text with a little room on
        // either side. Check and radio buttons: the room their style leaves for
        // the text beside the mark.
        if (button->inherits("QPushButton")) return advance + 4;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        const QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        return advance + (button->width() - contents.width());
    }
    return 0;
}

// Whether an edit field shows `text` whole: with the cursor at its end, the
// text still starts where it starts with the cursor at its beginning (a field
// too narrow scrolls its text to show the cursor).
bool TextFits(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    edit->setCursorPosition(static_cast<int>(text.size()));
    const QRect end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return end.x() - start >= edit->fontMetrics().horizontalAdvance(text) - 1;
}

class WindowLayout : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    void SetUp() override { QApplication::setLayoutDirection(GetParam()); }
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_P(WindowLayout, EveryControlIsWhollyVisibleAndNoneOverlaps) {
    test::AppHarness h;
    h.CreateForm();
    // Warnings in the status line too.
    h.Form().PasteFENText("8/8/8/8/8/8/8/4K3 w KQkq e3 0 1");
    h.ShowAndActivate();
    ASSERT_DOUBLE_EQ(h.Form().devicePixelRatioF(), RunRatio());
    ASSERT_EQ(h.Form().layoutDirection(), GetParam());

    ClientArea* client = h.Form().Client();
    const QRect area = client->rect();
    const std::vector<QWidget*> controls = ShownControls(client);
    ASSERT_GT(controls.size(), 30u);

    std::vector<QWidget*> leaves;
    for (QWidget* w : controls) {
        SCOPED_TRACE(Name(w).toStdString());
        const QRect r = InClient(w, client);
        EXPECT_TRUE(area.contains(r))
            << "at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        if (w->parentWidget() != client) {
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << "outside " << Name(w->parentWidget()).toStdString();
        }
        const int needed = NeededWidth(w);
        if (needed > 0) {
            EXPECT_LE(needed, w->width());
            EXPECT_LE(w->fontMetrics().height(), w->height() + 1);
        }
        if (!IsContainer(w, controls)) leaves.push_back(w);
    }

    // No two controls share a pixel, and none lies on the painted board or piece box.
    const Geometry& g = h.ctx.imgSpec.geo;
    const QRect board(g.BrdImgRect.Left, g.BrdImgRect.Top, g.BrdImgRect.Width(),
                      g.BrdImgRect.Height());
    const QRect box(g.PcsBoxRect.Left, g.PcsBoxRect.Top, g.PcsBoxRect.Width(),
                    g.PcsBoxRect.Height());
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const QRect a = InClient(leaves[i], client);
        EXPECT_FALSE(a.intersects(board)) << Name(leaves[i]).toStdString() << " on the board";
        EXPECT_FALSE(a.intersects(box)) << Name(leaves[i]).toStdString() << " on the piece box";
        for (std::size_t j = i + 1; j < leaves.size(); ++j)
            EXPECT_FALSE(a.intersects(InClient(leaves[j], client)))
                << Name(leaves[i]).toStdString() << " and " << Name(leaves[j]).toStdString();
    }
    for (QWidget* panel :
         {static_cast<QWidget*>(h.Controls().PnlFEN), static_cast<QWidget*>(h.Controls().Panel4)}) {
        const QRect p = InClient(panel, client);
        EXPECT_FALSE(p.intersects(board)) << Name(panel).toStdString();
        EXPECT_FALSE(p.intersects(box)) << Name(panel).toStdString();
    }

    // The panel's fields show the longest texts they hold as a rule: a square
    // name, a three-digit counter.
    const struct {
        QLineEdit* edit;
        const char* text;
    } fields[] = {{h.Controls().EdEnPssnTgt, "e6"},
                  {h.Controls().EdEnPssnTgt, "h3"},
                  {h.Controls().EdHalfMove, "999"},
                  {h.Controls().Ed1stMoveNum, "999"}};
    for (const auto& f : fields)
        EXPECT_TRUE(TextFits(f.edit, QString::fromLatin1(f.text)))
            << Name(f.edit).toStdString() << " " << f.text;

    // The status line lies inside the window, below the client area, its FEN whole.
    StatusLine* status = h.Form().Status();
    ASSERT_TRUE(status->isVisible());
    const QRect line(status->mapTo(&h.Form(), QPoint(0, 0)), status->size());
    EXPECT_TRUE(h.Form().rect().contains(line));
    EXPECT_GE(line.top(), client->mapTo(&h.Form(), QPoint(0, area.bottom() + 1)).y());
    auto* fen = status->findChild<QLineEdit*>(QStringLiteral("EdStatusFEN"));
    ASSERT_NE(fen, nullptr);
    EXPECT_LE(fen->fontMetrics().horizontalAdvance(fen->text()), fen->width());
    for (QWidget* w : status->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(status)) continue;
        EXPECT_TRUE(status->rect().contains(QRect(w->mapTo(status, QPoint(0, 0)), w->size())))
            << Name(w).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, WindowLayout,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return std::string(info.param == Qt::LeftToRight ? "LeftToRight"
                                                                              : "RightToLeft");
                         });

} // namespace
} // namespace kivo
