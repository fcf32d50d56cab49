#include "platform/kivostyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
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
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    // `size` is in device pixels here; the icon is asked as QIcon::pixmap asked us.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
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
    auto lazyOption = std::make_shared<QStyleOption>();
    if (option) {
        *lazyOption = *option;
    } else {
        lazyOption->direction = QGuiApplication::layoutDirection();
    }
    QPointer<QStyle> base(baseStyle());
    QPointer<const QWidget> forWidget(widget);
    return LazyIcon([base, forWidget, lazyOption, sp, read = read_] {
        ++*read;
        QStyle* style = base ? base.data() : QApplication::style();
        return style->standardIcon(sp, lazyOption.get(), forWidget.data());
    });
}

void InstallKivoStyle() {
    // The key of the style Qt chose (or was told to use) at this moment.
    const QString key = QApplication::style()->name();
    if (QStyle* base = QStyleFactory::create(key)) QApplication::setStyle(new KivoStyle(base));
}

} // namespace kivo
