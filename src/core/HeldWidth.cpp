/*
 * Fixes a label's width to the widest of a set of texts, measured in the label's current font. An
 * event filter owned by the label measures again on each font change.
 */
#include "core/HeldWidth.h"

#include <QEvent>
#include <QLabel>

namespace heldwidth {

namespace {

void applyWidth(QLabel* label, const QStringList& texts)
{
    int width = 0;
    for (const QString& t : texts)
        width = qMax(width, label->fontMetrics().horizontalAdvance(t));
    const QMargins m = label->contentsMargins();
    // The width is the widest advance plus both contents margins, margin() on each side and a
    // fixed 4 pixels.
    label->setFixedWidth(width + m.left() + m.right() + 2 * label->margin() + 4);
}

class FontFollower : public QObject {
public:
    FontFollower(QLabel* label, QStringList texts)
        : QObject(label)
        , m_label(label)
        , m_texts(std::move(texts))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::FontChange)
            applyWidth(m_label, m_texts);
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* m_label;
    QStringList m_texts;
};

} // namespace

void hold(QLabel* label, const QStringList& longestTexts)
{
    if (!label)
        return;
    applyWidth(label, longestTexts);
    // The follower is a child of the label, so it is deleted with it; a second hold() on one label
    // adds a second filter with its own texts.
    label->installEventFilter(new FontFollower(label, longestTexts));
}

} // namespace heldwidth
