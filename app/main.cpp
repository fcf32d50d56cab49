// kivo: a chess position editor.
#include "app/kivoapp.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kivo::KivoApp kivo;
    // kivo's one argument: a game or position file to open (Qt took its own options).
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments()) args.push_back(a.toStdString());
    kivo.SetStartFile(kivo::StartFileOfArguments(args));
    return kivo.Run();
}
