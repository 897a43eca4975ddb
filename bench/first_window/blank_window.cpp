// A blank Qt window of the main window's size: what the desktop program's first window is held
// against, on the same X server (first_window.sh).

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Blank"));
    window.resize(792, 613);
    window.show();
    return QApplication::exec();
}
