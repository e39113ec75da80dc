/*
 * Walks the widgets under a root once and connects each input's change signal to one callback,
 * choosing the signal by widget type. Connections use root as context, so they end with root.
 * Widgets created after the call are not watched. Line edits inside combo or spin boxes, and views
 * inside combo boxes, are skipped because their owner is already watched.
 */
#include "core/InputWatch.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace inputwatch {

namespace {

// The list of a drop-down list, or a completer's: watched through the drop-down list itself.
bool insideComboBox(const QWidget* w)
{
    // Every ancestor is checked, not just the parent, so a view nested deeper under a combo box is
    // still found.
    for (const QObject* p = w->parent(); p; p = p->parent()) {
        if (qobject_cast<const QComboBox*>(p))
            return true;
    }
    return false;
}

} // namespace

void watchInputs(QWidget* root, const std::function<void()>& changed)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself, so it is added first.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QObject::connect(combo, &QComboBox::currentTextChanged, root, changed);
            // currentTextChanged covers picking an item; editTextChanged covers typing in an
            // editable combo.
            QObject::connect(combo, &QComboBox::editTextChanged, root, changed);
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // A drop-down list's own line edit is watched through the list.
            if (!qobject_cast<QComboBox*>(line->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                QObject::connect(line, &QLineEdit::textChanged, root, changed);
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            QObject::connect(text, &QTextEdit::textChanged, root, changed);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            QObject::connect(plain, &QPlainTextEdit::textChanged, root, changed);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Only checkable buttons hold a value, so push buttons are skipped.
            if (button->isCheckable())
                QObject::connect(button, &QAbstractButton::toggled, root, changed);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            QObject::connect(slider, &QAbstractSlider::valueChanged, root, changed);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            QObject::connect(date, &QDateTimeEdit::dateTimeChanged, root, changed);
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            QObject::connect(spin, &QSpinBox::valueChanged, root, changed);
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(w)) {
            QObject::connect(dspin, &QDoubleSpinBox::valueChanged, root, changed);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model() && !insideComboBox(view)) {
            // The model is watched rather than the view, so changes made straight to the model
            // count too; a view with no model at call time is never watched.
            QObject::connect(view->model(), &QAbstractItemModel::dataChanged, root, changed);
            QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, root, changed);
            QObject::connect(view->model(), &QAbstractItemModel::rowsRemoved, root, changed);
        }
    }
}

} // namespace inputwatch
