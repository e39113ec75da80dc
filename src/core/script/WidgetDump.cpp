/*
 * Builds the line that the script's dump command logs for an object: its shown text and tag in
 * quotes, then, depending on its type, visibility, enabled state, colours, a slider's value, a
 * checked state and a table's size, current cell and filled cells. shownText picks the text by
 * testing types in a fixed order, and quoted escapes each value so the whole dump stays on one
 * line.
 */
#include "core/script/WidgetDump.h"

#include "core/WidgetProps.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace scripting {

QString quoted(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\r')) {
            // A CR LF pair gives a single \n, as does a lone CR or LF: "a\r\nb" becomes "a\nb"
            // between quotes.
            out += QStringLiteral("\\n");
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() == 0) {
            // A NUL text (a missing INI value) shows as empty, as it does in a field.
            break;
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

namespace {

QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString shownText(const QObject* o)
{
    // The first matching type wins; a top-level window shows its title only when none of the
    // control types above matched.
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->text();
    if (auto* e = qobject_cast<const QLineEdit*>(o))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(o))
        return c->currentText();
    if (auto* d = qobject_cast<const QDateEdit*>(o))
        return d->date().toString(QStringLiteral("dd/MM/yyyy"));
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o))
        return g->title();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(o))
        return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(o))
        return t->toPlainText();
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto* t = qobject_cast<const QTableWidget*>(o)) {
        const QTableWidgetItem* current = t->currentItem();
        // A grid with no current cell shows an empty text.
        return current ? current->text() : QString();
    }
    if (auto* w = qobject_cast<const QWidget*>(o); w && w->isWindow())
        return w->windowTitle();
    return {};
}

} // namespace

QString dumpLine(const QString& name, const QObject* o)
{
    QStringList parts{QStringLiteral("dump"), name};
    parts << QStringLiteral("text=") + quoted(shownText(o));
    parts << QStringLiteral("tag=") + quoted(widgetprops::tag(o));
    // An action has no colours; its dump ends after visibility, enabled state and, if checkable,
    // checked state.
    if (auto* a = qobject_cast<const QAction*>(o)) {
        parts << QStringLiteral("visible=") + flag(a->isVisible());
        parts << QStringLiteral("enabled=") + flag(a->isEnabled());
        if (a->isCheckable())
            parts << QStringLiteral("checked=") + flag(a->isChecked());
        return parts.join(QLatin1Char(' '));
    }
    auto* w = qobject_cast<const QWidget*>(o);
    // An object that is neither action nor widget dumps only its text and tag.
    if (!w)
        return parts.join(QLatin1Char(' '));
    // Visible as the control's own property: a control of a hidden window still counts.
    const bool visible = w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
    parts << QStringLiteral("visible=") + flag(visible);
    parts << QStringLiteral("enabled=") + flag(w->isEnabled());
    // QColor::name gives the #rrggbb form.
    parts << QStringLiteral("back=") + widgetprops::backColour(w).name();
    parts << QStringLiteral("fore=") + widgetprops::foreColour(w).name();
    if (auto* s = qobject_cast<const QAbstractSlider*>(w))
        parts << QStringLiteral("value=") + QString::number(s->value());
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        parts << QStringLiteral("checked=") + flag(b->isChecked());
    if (auto* g = qobject_cast<const QGroupBox*>(w); g && g->isCheckable())
        parts << QStringLiteral("checked=") + flag(g->isChecked());
    if (auto* t = qobject_cast<const QTableWidget*>(w)) {
        // The grid's size, its current cell, then every cell that holds a text.
        parts << QStringLiteral("rows=") + QString::number(t->rowCount());
        parts << QStringLiteral("cols=") + QString::number(t->columnCount());
        parts << QStringLiteral("row=") + QString::number(t->currentRow());
        parts << QStringLiteral("col=") + QString::number(t->currentColumn());
        // Row by row, then column by column; cells with no item or an empty text are left out,
        // e.g. cell(0,2)="x".
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (const QTableWidgetItem* item = t->item(r, c); item && !item->text().isEmpty())
                    parts << QStringLiteral("cell(%1,%2)=").arg(r).arg(c) + quoted(item->text());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace scripting
