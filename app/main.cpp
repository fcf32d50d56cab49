// kivo: a chess position editor.
#include "app/kivoapp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kivo::KivoApp kivo;
    return kivo.Run();
}
