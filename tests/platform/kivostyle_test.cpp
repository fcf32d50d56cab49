/*
 * Tests LazyIcon and KivoStyle under a running QApplication. LazyIcon wraps a factory so that the
 * icon is built only when something first draws or measures it, and copies taken earlier reuse
 * that one built icon. KivoStyle is installed over the style the application already has. The
 * fixture records that style's name in SetUp and restores it, with left-to-right layout, in
 * TearDown, so later tests see the usual style. The style tests compare pixels against a fresh
 * instance of the same base style made by QStyleFactory.
 */
#include "platform/kivostyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace kivo {
namespace {

// Draws the icon through QIcon::paint into a 24x24 image cleared to transparent, so two icons can
// be compared by the pixels paint gives as well as by pixmap().
QImage Painted(const QIcon& icon) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(2, 2, 20, 20));
    return image;
}

TEST(LazyIcon, IsMadeOnceWhenFirstNeededAndThenIsTheIcon) {
    const QIcon real = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
    ASSERT_FALSE(real.isNull());
    int made = 0;
    const QIcon lazy = LazyIcon([&] {
        ++made;
        return real;
    });
    // A copy taken before anything draws must not run the factory either, and it must later reuse
    // the icon the original builds.
    const QIcon copy = lazy;
    EXPECT_EQ(made, 0);
    // The first pixmap request runs the factory, so made goes from 0 to 1.
    EXPECT_EQ(lazy.pixmap(16).toImage(), real.pixmap(16).toImage());
    EXPECT_EQ(made, 1);
    // Every way of drawing it, on the copy too, gives the real icon's pixels.
    EXPECT_EQ(copy.pixmap(QSize(16, 16), 2.0).toImage(), real.pixmap(QSize(16, 16), 2.0).toImage());
    EXPECT_EQ(Painted(copy), Painted(real));
    EXPECT_EQ(copy.actualSize(QSize(64, 64)), real.actualSize(QSize(64, 64)));
    EXPECT_FALSE(copy.isNull());
    // Drawing at scale 2, painting, actualSize and isNull on the copy all reuse the icon already
    // made, so the count stays at 1.
    EXPECT_EQ(made, 1);
}

TEST(LazyIcon, OfANullIconIsNull) {
    // isNull has to consult the factory: a factory returning a null icon makes the lazy icon null
    // too.
    EXPECT_TRUE(LazyIcon([] { return QIcon(); }).isNull());
}

// Restores the application's style after a test that installs KivoStyle.
class KivoStyleTest : public ::testing::Test {
protected:
    // Keeps the name of the style in place before the test so that TearDown can put it back by
    // name.
    void SetUp() override { key_ = QApplication::style()->name(); }
    void TearDown() override {
        QApplication::setStyle(key_);
        // Reset because one test switches to right-to-left, which changes the extension icon's
        // pixels for later tests.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    static KivoStyle* Installed() {
        InstallKivoStyle();
        // Null if the installed style is not a KivoStyle; each caller asserts on that.
        return qobject_cast<KivoStyle*>(QApplication::style());
    }
    QString key_;
};

TEST_F(KivoStyleTest, WrapsTheStyleTheApplicationHad) {
    QApplication::setStyle(QStringLiteral("Windows"));
    KivoStyle* style = Installed();
    ASSERT_NE(style, nullptr);
    // The factory key Windows gives a base style whose name() is lower case.
    EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("windows"));
}

TEST_F(KivoStyleTest, TheMenuBarsExtensionIconIsReadOnlyWhenDrawn) {
    KivoStyle* style = Installed();
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(key_));
    QMenuBar bar;
    // The menu bar keeps its overflow button under this object name, and its icon is the style's
    // horizontal extension-button icon.
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(style->LazyIconsRead(), 0);
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(extension->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    // Only reading the pixmap makes KivoStyle build the lazy icon, and LazyIconsRead counts that
    // one build.
    EXPECT_EQ(style->LazyIconsRead(), 1);
    // Every other icon comes from the base style as it is.
    EXPECT_EQ(style->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              plain->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
    EXPECT_EQ(style->LazyIconsRead(), 1);
}

TEST_F(KivoStyleTest, TheExtensionIconKeepsTheDirectionItWasAskedFor) {
    KivoStyle* style = Installed();
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(key_));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Requested while the layout is right-to-left but drawn after switching back, so the icon must
    // keep the direction in force when it was asked for.
    const QIcon lazy = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QImage rtl =
        plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    const QImage ltr =
        plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    // Guards the test: if the base style drew both directions alike, the check below would prove
    // nothing.
    ASSERT_NE(rtl, ltr);
    EXPECT_EQ(lazy.pixmap(16).toImage(), rtl);
}

} // namespace
} // namespace kivo
