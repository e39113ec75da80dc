#pragma once
// Small properties the program's windows keep on their controls: the text tag of a control,
// and its back and fore colours (what the colour bands and the monochrome mode change).
#include <QColor>
#include <QString>

class QObject;
class QWidget;

namespace widgetprops {

QString tag(const QObject* o);
void setTag(QObject* o, const QString& tag);

// Sets the background and text colours of a control (label, text box, frame, check box...).
void setColours(QWidget* w, const QColor& back, const QColor& fore);
// The control takes its parent's colours again.
void clearColours(QWidget* w);

// A caption made from stored data (a record name can be any length in a damaged file):
// shown whole up to kCaptionLimit characters, cut with "…" beyond, so that laying out the
// window never measures a megabyte of text.
inline constexpr int kCaptionLimit = 256;
QString captionText(const QString& text);
QColor backColour(const QWidget* w);
QColor foreColour(const QWidget* w);

} // namespace widgetprops
