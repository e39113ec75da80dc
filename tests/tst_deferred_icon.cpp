// Icons made on first use: nothing is made before the icon is drawn or measured, it is made
// once for all its copies, and it then draws as the icon it stands for.
#include "core/DeferredIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

namespace {

QIcon redSquare()
{
    QPixmap p(16, 16);
    p.fill(Qt::red);
    return QIcon(p);
}

} // namespace

class TstDeferredIcon : public QObject {
    Q_OBJECT
private slots:
    void madeOnceOnFirstDraw();
    void drawsAsTheIconItStandsFor();
    void nullWhenTheMadeIconIsNull();
};

void TstDeferredIcon::madeOnceOnFirstDraw()
{
    int made = 0;
    const QIcon icon = deferredicon::make([&made] {
        ++made;
        return redSquare();
    });
    const QIcon copy = icon;
    QCOMPARE(made, 0);
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    copy.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    QCOMPARE(made, 1);
    QCOMPARE(canvas.pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(made, 1);
}

void TstDeferredIcon::drawsAsTheIconItStandsFor()
{
    const QIcon real = redSquare();
    const QIcon icon = deferredicon::make(redSquare);
    QCOMPARE(icon.availableSizes(), real.availableSizes());
    QCOMPARE(icon.actualSize(QSize(32, 32)), real.actualSize(QSize(32, 32)));
    QCOMPARE(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage(),
             real.pixmap(QSize(16, 16), QIcon::Disabled).toImage());
}

void TstDeferredIcon::nullWhenTheMadeIconIsNull()
{
    QVERIFY(deferredicon::make([] { return QIcon(); }).isNull());
    QVERIFY(!deferredicon::make(redSquare).isNull());
}

QTEST_MAIN(TstDeferredIcon)
#include "tst_deferred_icon.moc"
