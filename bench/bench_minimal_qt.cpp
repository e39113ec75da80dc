// The reference for the start-up benchmark: a minimal Qt Widgets program that shows a main
// window with one line of text and quits once that window has been painted (as the program's
// window is before its scripted quit), started the same way as the program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

class QuitWhenPainted : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QuitWhenPainted(QStringLiteral("Velmarine"), &window));
    window.show();
    QTimer::singleShot(2000, &app, &QApplication::quit); // in case nothing is ever painted
    return app.exec();
}
