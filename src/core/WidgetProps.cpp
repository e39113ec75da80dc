/*
 * Keeps a text tag and a pair of colours as dynamic properties on controls. setColours writes the
 * colours into the palette's background roles (window, base, button) and text roles, and also into
 * properties. backColour and foreColour read those properties first, falling back to the palette's
 * Base and Text roles. clearColours acts only on a control setColours has marked.
 */
#include "core/WidgetProps.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace widgetprops {

QString tag(const QObject* o)
{
    return o ? o->property("tag").toString() : QString();
}

void setTag(QObject* o, const QString& tag)
{
    if (o)
        o->setProperty("tag", tag);
}

void setColours(QWidget* w, const QColor& back, const QColor& fore)
{
    if (!w)
        return;
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setProperty("backColour", back);
    w->setProperty("foreColour", fore);
}

void clearColours(QWidget* w)
{
    if (!w || !w->property("backColour").isValid())
        return;
    w->setPalette(QPalette());
    w->setAutoFillBackground(false);
    w->setProperty("backColour", QVariant());
    w->setProperty("foreColour", QVariant());
}

QColor backColour(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant v = w->property("backColour");
    return v.isValid() ? v.value<QColor>() : w->palette().color(QPalette::Base);
}

QColor foreColour(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant v = w->property("foreColour");
    return v.isValid() ? v.value<QColor>() : w->palette().color(QPalette::Text);
}

QString captionText(const QString& text)
{
    if (text.size() <= kCaptionLimit)
        return text;
    // A longer text keeps its first 255 characters plus the ellipsis, so the result is exactly
    // kCaptionLimit characters long.
    return text.left(kCaptionLimit - 1) + QChar(0x2026);
}

} // namespace widgetprops
