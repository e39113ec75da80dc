// The reference for the start-up benchmark: a minimal Qt Widgets program that shows a main
// window and quits from the event loop, started the same way as the program.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
