// A second yardstick for the start-up benchmark: the bare window with one text
// field. The first text a Qt program shows makes fontconfig read its whole
// configuration, which the empty window never pays; comparing with this one
// shows what the program itself adds.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setFixedSize(600, 700);
    frame.setCentralWidget(new QLineEdit(QStringLiteral("text"), &frame));
    frame.show();
    return app.exec();
}
