#pragma once
// Building the prescription windows in twips at the screen's resolution (1440 twips an inch),
// as the printed image maps them back, and the labels that answer clicks.
#include "core/TwipSheet.h"

#include <QLabel>
#include <QString>

namespace prescriptions {

using twips::fitToWidth;
using twips::place;
using twips::px;
using twips::setReversed;
using twips::sized;
// Draws or removes the box around a label.
void setBoxed(QLabel* label, bool boxed);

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
