// The floor of kivo's start-up: a bare Qt main window that shows one Japanese
// label in the face of kivo's window, so that what loading the toolkit and a CJK
// face costs is measured apart from kivo's own work. bench/startup.py starts it
// next to kivo.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // kivo's window face and the faces a Linux desktop has for it.
    const QString gothic = QStringLiteral(u"ＭＳ Ｐゴシック");
    QFont::insertSubstitutions(gothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    // Asked for as kivo asks for it: by the name of the installed substitute.
    QStringList families{gothic};
    if (!QFontDatabase::hasFamily(gothic)) {
        QStringList installed;
        for (const QString& family : QFont::substitutes(gothic))
            if (QFontDatabase::hasFamily(family)) installed.append(family);
        if (!installed.isEmpty()) families = installed;
    }
    QFont font(families);
    font.setPixelSize(12);

    QMainWindow window;
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("kivo"));
    window.setCentralWidget(new QLabel(QStringLiteral(u"FEN 詳細")));
    window.resize(551, 476);
    window.show();
    return app.exec();
}
