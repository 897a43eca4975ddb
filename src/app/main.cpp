// KORVA desktop program start: the application object, then the program's windows and its
// event loop.
#include "app/korva_application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVA"));
    QApplication::setApplicationVersion(QStringLiteral("2.11"));
    korva::KorvaApplication korva;
    return korva.run();
}
