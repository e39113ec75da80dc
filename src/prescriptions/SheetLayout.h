#pragma once
// Building the prescription windows in twips at the screen's resolution (1440 twips an inch),
// as the printed image maps them back, and the labels that answer clicks.
#include <QLabel>
#include <QString>

class QFont;

namespace prescriptions {

// Twips to pixels at the widget's logical resolution.
int px(const QWidget* w, int twips);
// Places `w` in its parent at a rectangle given in twips.
void place(QWidget* w, int left, int top, int width, int height);
QFont styled(QFont f, qreal points, bool bold);
// Draws or removes the box around a label.
void setBoxed(QLabel* label, bool boxed);
// White text on a black ground.
void setReversed(QWidget* w);
// Makes the label's font smaller, by half points down to 6, until its one-line text fits its
// width: a long fixed text keeps its whole wording on the printed page.
void fitToWidth(QLabel* label);
// A white page: the printed client area of a sheet.
void makeWhite(QWidget* page);

// A label that reports clicks and double clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A label at a place given in twips.
template <typename Label = QLabel>
Label* addLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new Label(parent);
    lb->setObjectName(name);
    lb->setText(text);
    place(lb, l, t, w, h);
    return lb;
}

} // namespace prescriptions
