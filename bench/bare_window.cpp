// The yardstick of the start-up benchmark: an empty QMainWindow of the main
// window's size, built with the same flags and the same Qt.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setFixedSize(600, 700);
    frame.show();
    return app.exec();
}
