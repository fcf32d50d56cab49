// The floor of kivo's start-up: a bare Qt main window that shows one Japanese
// label in the face of kivo's window, so that what loading the toolkit and a CJK
// face costs is measured apart from kivo's own work. bench/startup.py starts it
// next to kivo.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // kivo's window face and the faces a Linux desktop has for it.
    const QString gothic = QStringLiteral(u"ＭＳ Ｐゴシック");
    QFont::insertSubstitutions(gothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont font(QStringList{gothic});
    font.setPixelSize(12);

    QMainWindow window;
    window.setFont(font);
    window.setWindowTitle(QStringLiteral("kivo"));
    window.setCentralWidget(new QLabel(QStringLiteral(u"FEN 詳細")));
    window.resize(551, 476);
    window.show();
    return app.exec();
}
