#include "platform/kivostyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVersionNumber>
#include <memory>
#include <optional>

namespace kivo {

namespace {

// The icon made once, shared by every copy of the engine.
struct MadeIcon {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;
    QIcon& Get() {
        if (!icon) {
            icon = make();
            make = nullptr;
        }
        return *icon;
    }
};

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::shared_ptr<MadeIcon> made) : made_(std::move(made)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    // QIcon asks an engine for a pixmap at a ratio of 1 only: the icon is asked the
    // same (asked without a ratio, it would take the application's).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    // Above a ratio of 1, QIcon passes `size` in device pixels before Qt 6.8 and
    // in logical pixels from then on; the icon is asked in logical pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        static const bool logical = QLibraryInfo::version() >= QVersionNumber(6, 8);
        const QSize asked = logical ? size : (QSizeF(size) / scale).toSize();
        return Icon().pixmap(asked, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("kivo-lazy"); }
    QIconEngine* clone() const override { return new LazyIconEngine(made_); }

private:
    const QIcon& Icon() { return made_->Get(); }
    std::shared_ptr<MadeIcon> made_;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make) {
    auto made = std::make_shared<MadeIcon>();
    made->make = std::move(make);
    return QIcon(new LazyIconEngine(std::move(made)));
}

KivoStyle::KivoStyle(QStyle* base) : QProxyStyle(base), read_(std::make_shared<int>(0)) {}

QIcon KivoStyle::standardIcon(StandardPixmap sp, const QStyleOption* option,
                              const QWidget* widget) const {
    if (sp != SP_ToolBarHorizontalExtensionButton && sp != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(sp, option, widget);
    // What the base style reads depends on the direction the option (or, without
    // one, the application) has now, and on the widget while it lives.
    QStyleOption lazyOption;
    if (option) {
        lazyOption = *option;
        lazyOption.styleObject = nullptr; // it may be gone by then
    } else {
        lazyOption.direction = QGuiApplication::layoutDirection();
    }
    QPointer<QStyle> base(baseStyle());
    QPointer<const QWidget> forWidget(widget);
    return LazyIcon([base, forWidget, lazyOption, sp, read = read_] {
        ++*read;
        QStyle* style = base ? base.data() : QApplication::style();
        return style->standardIcon(sp, &lazyOption, forWidget.data());
    });
}

void InstallKivoStyle() {
    // The key of the style Qt chose (or was told to use) at this moment.
    const QString key = QApplication::style()->name();
    if (QStyle* base = QStyleFactory::create(key)) QApplication::setStyle(new KivoStyle(base));
}

} // namespace kivo
