// KORVA desktop program start.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("KORVA (Version 2.11 - Jan. 11, 2008)");
    window.setCentralWidget(new QLabel("KORVA"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
