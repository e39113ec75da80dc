// Monochrome mode of the main window: black on white for screen printing.
#include "mainwindow/Form1.h"

#include "core/WidgetProps.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {

// Controls that take the black-on-white colours: text boxes, labels, frames, check and option
// boxes, and panels (the picture boxes).
bool takesMonochrome(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QCheckBox*>(w)
        || qobject_cast<const QRadioButton*>(w) || w->property("pictureBox").toBool();
}

} // namespace

void Form1::Black_White()
{
    // A second call first restores the saved state: otherwise the white palettes would be saved as
    // the "original" colours, and the buttons already hidden would never be recorded or shown
    // again.
    if (m_monochrome)
        Reset_Couleurs();
    m_monochrome = true;
    statusBar()->hide();
    // The window palette is saved before it turns white, so Reset_Couleurs can put back the
    // window's own background.
    m_savedWindowPalette = palette();
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    for (QWidget* w : centralWidget()->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // Only visible buttons are hidden and recorded, so leaving monochrome shows just these
            // and leaves buttons that were hidden beforehand as they were.
            if (!button->isHidden()) {
                button->hide();
                m_hiddenButtons << button;
            }
            continue;
        }
        if (!takesMonochrome(w))
            continue;
        // Palette, auto-fill and both colour properties are saved per widget, so each control gets
        // back exactly what it had.
        m_savedColours.append({w, w->palette(), w->autoFillBackground(), w->property("backColour"),
                               w->property("foreColour")});
        widgetprops::setColours(w, Qt::white, Qt::black);
    }
}

void Form1::Reset_Couleurs()
{
    QAction* tools = action(QStringLiteral("mnuViewTOOLS"));
    // This runs before the early return: the status bar follows the "mnuViewTOOLS" check even
    // outside monochrome, and stays hidden if that action is missing.
    statusBar()->setVisible(tools && tools->isChecked());
    if (!m_monochrome)
        return;
    setPalette(m_savedWindowPalette);
    // The pointers are guarded, so a button or control deleted while in monochrome is skipped
    // instead of touched.
    for (const QPointer<QWidget>& button : std::as_const(m_hiddenButtons))
        if (button)
            button->show();
    for (const SavedColours& saved : std::as_const(m_savedColours)) {
        if (!saved.widget)
            continue;
        saved.widget->setPalette(saved.palette);
        saved.widget->setAutoFillBackground(saved.autoFill);
        saved.widget->setProperty("backColour", saved.back);
        saved.widget->setProperty("foreColour", saved.fore);
    }
    // Both lists are emptied so the next Black_White records afresh.
    m_hiddenButtons.clear();
    m_savedColours.clear();
    m_monochrome = false;
}
