// The application's style: the desktop's own, with the icons that every window
// makes but rarely shows read only when they are first drawn.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <functional>
#include <memory>

namespace kivo {

// An icon that asks `make` for the real one the first time it is drawn, measured
// or asked about, and from then on is that icon. Copies share what was made.
QIcon LazyIcon(std::function<QIcon()> make);

// The style the application had (the desktop's, or the one -style or
// QT_STYLE_OVERRIDE asks for), drawing exactly as it does. Only the menu bar's
// extension icons differ in when they are read: Qt asks for them while it makes
// every menu bar, and reading their PNG makes it load every image-format plugin
// in search of a reader, for a button that shows only when the window is too
// narrow for its menus. They are handed out as LazyIcon.
class KivoStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit KivoStyle(QStyle* base);
    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // How many of the icons handed out lazily have been read so far.
    int LazyIconsRead() const { return *read_; }

private:
    std::shared_ptr<int> read_;
};

// Wraps the application's style in KivoStyle. Call it once the QApplication is
// made and before the first widget.
void InstallKivoStyle();

} // namespace kivo
