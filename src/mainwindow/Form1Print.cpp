#include "mainwindow/Form1.h"

#include "platform/Ini.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "risk/RiskPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QToolBar>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

void Form1::printMainWindow()
{
    const RiskWidgets& w = m_panel->widgets();
    QToolBar* left = m_toolbar1;
    QToolBar* right = m_toolbar2;
    const bool leftShown = left && !left->isHidden();
    const bool rightShown = right && !right->isHidden();

    const int screenScale = contentScale();
    Black_White();
    for (QWidget* hidden : {static_cast<QWidget*>(left), static_cast<QWidget*>(right),
                            static_cast<QWidget*>(w.button_sero), static_cast<QWidget*>(w.chk_marqueurs_nonfaits)})
        if (hidden)
            hidden->hide();

    const QString title = QStringLiteral("DOSSIER :") + api_Profiles::stripNul(m_state.recordName);
    if (prompts::msgBox(QStringLiteral("Imprimer le formulaire ?"), title, Icon::Question, Buttons::OkCancel) == Answer::Ok) {
        // The page shows the frames at their normal size, whatever scale the screen needed.
        setContentScale(100);
        // The window lays itself out again without the hidden bars before its image is taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_panel->resize(m_panel->size().expandedTo(m_panel->sizeHint()));
        // A failed print is not reported: the window is put back all the same.
        // The frames themselves, not the scrolled view of them: on a screen smaller than the
        // window the page still shows the whole window as laid out, without a scroll bar.
        printing::printWidgetImage(m_panel);
    }

    if (left)
        left->setVisible(leftShown);
    if (right)
        right->setVisible(rightShown);
    Reset_Couleurs();
    // After the colours: leaving the monochrome mode shows every button it hid, and the serum
    // button must follow the serum frame whatever it was before.
    w.button_sero->setVisible(w.FrameSERO->isHidden());
    w.chk_marqueurs_nonfaits->setVisible(!w.button_sero->isHidden());
    // Back to the scale the screen needs.
    if (contentScale() != screenScale)
        fitToScreen();
}
