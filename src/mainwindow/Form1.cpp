#include "mainwindow/Form1.h"

#include "Version.h"
#include "calendar/CalendarCommands.h"
#include "core/IdentityInput.h"
#include "mainwindow/MainMenus.h"
#include "model/TextForms.h"
#include "core/WindowFit.h"
#include "documents/DocumentsCommands.h"
#include "dossier/DossierHost.h"
#include "dossier/DossierSections.h"
#include "platform/Clock.h"
#include "platform/SingleInstance.h"
#include "prescriptions/PrescriptionCommands.h"
#include "records/RecordCommands.h"
#include "reports/ReportCommands.h"
#include "followup/FollowUpCommands.h"
#include "letters/LetterCommands.h"
#include "risk/FormulaCommands.h"
#include "risk/GuidedEntry.h"
#include "risk/PanelSnapshot.h"
#include "risk/RiskPanel.h"
#include "tools/OptionsCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

const QString kTitle = QStringLiteral(
    "Velmarine 5 - Calcul du Risque Intégré de Trisomie 21 - Version Aout 2009 - ***{:-");

struct PanelSpec {
    const char* key;
    const char* designText;
};
const PanelSpec kPanels[] = {{"MED", "Corvane"}, {"MSG", "Conseil"}, {"SA", "SA"},
                             {"VERSION", "Version"}, {"DATE", ""}, {"HEURE", ""}};

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);

    m_panel = new RiskPanel(*this, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    setCentralWidget(scroll);

    buildStatusBar();
    buildMenus();
    buildToolbars();
    connectCommands();
    m_records = new RecordCommands(*this, *m_panel);
    m_records->addLoadCheck(&dossier::unreadableDossierValues);
    const RiskWidgets& w = m_panel->widgets();
    for (QLineEdit* field : {w.Nom, w.RUE, w.VILLE})
        identityinput::install(field);
    for (QComboBox* field : {w.Prenom, w.TITRE})
        identityinput::install(field);
    connectToolbar2();
    new ReportCommands(*this, m_records);
    // The medical record: its window is made on first use.
    auto* dossierHost = new dossier::DossierHost(*this, *m_records, [this] { return namedPatientSavedAndHidden(); });
    auto* followUp = new followup::FollowUpCommands(*this, *m_records);
    connectCommand(toolAction(m_toolbar2, QStringLiteral("Mail")), this, [this, followUp] {
        if (namedPatientSavedAndHidden())
            followUp->open();
    });
    new GuidedEntry(*this, *m_panel);
    new FormulaCommands(*this, this);
    auto* calendarCommands = new calendar::CalendarCommands(*this);
    // Document filing, memos and notes, with the other windows' drop targets and memo commands.
    m_documents = new documents::DocumentsCommands(*this, *m_records);
    // The window keeps room for the "Drag and Doc" bar below it while the bar is shown.
    connect(m_documents, &documents::DocumentsCommands::barToggled, this, [this] {
        if (isVisible())
            fitToScreen();
    });
    dossierHost->setMemoOpener(m_documents->memoOpener());
    dossierHost->setDocumentFiler(m_documents->filer());
    calendarCommands->setMemoOpener(m_documents->memoOpener());
    calendarCommands->setDocumentFiler(m_documents->filer());
    new letters::LetterCommands(*this, *m_records, [this] { return namedPatientSavedAndHidden(); });
    // The prescription header, request sheets, consent and questionnaire: made on first use.
    auto* prescriptions = new prescriptions::PrescriptionCommands(*this, [this] { return namedPatientSavedAndHidden(); });
    prescriptions->setMemoOpener(m_documents->memoOpener());
    prescriptions->setDocumentFiler(m_documents->filer());
    m_options = new tools::OptionsCommands(*this, [this] { endAtOnce(); });
    qApp->installEventFilter(this);
    m_frameWatch = new windowfit::FrameWatch(this, {w.FrameCN, w.FrameSERO, w.cadre_MARQUEURS}, [this] {
        if (isVisible())
            fitToScreen();
    });
}

Form1::~Form1()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // Once this destructor has run, the fields' rules would call into a window that is gone:
    // hiding the window (which the base class does) takes the focus out of a field, whose
    // rule rebuilds the record name. The fields say nothing more from here on.
    m_records = nullptr;
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

QString Form1::bareVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(VELMARINE_VERSION_MAJOR)
        .arg(VELMARINE_VERSION_MINOR)
        .arg(VELMARINE_VERSION_PATCH);
}

QString Form1::getVER()
{
    return QStringLiteral("V.") + bareVersion();
}

void Form1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (const PanelSpec& p : kPanels) {
        auto* label = new QLabel(QString::fromUtf8(p.designText), bar);
        label->setObjectName(QString::fromLatin1(p.key));
        label->setFrameShape(QFrame::StyledPanel);
        // MED and MSG lead from the left, MSG taking the free width; the others sit on the right.
        if (qstrcmp(p.key, "MED") == 0)
            bar->addWidget(label);
        else if (qstrcmp(p.key, "MSG") == 0)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        m_panels.insert(QString::fromLatin1(p.key), label);
    }
    bar->installEventFilter(this);
    // The date and time panels follow the clock, as a status bar's date and time panels do.
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &Form1::refreshClockPanels);
    clock->start(10000);
    refreshClockPanels();
}

void Form1::refreshClockPanels()
{
    const QDateTime now = clock_service::now();
    setStatusPanel(QStringLiteral("DATE"), textforms::dateText(now.date()));
    setStatusPanel(QStringLiteral("HEURE"), now.time().toString(QStringLiteral("HH:mm")));
}

QString Form1::statusPanel(const QString& key) const
{
    QLabel* label = m_panels.value(key);
    return label ? label->text() : QString();
}

void Form1::setStatusPanel(const QString& key, const QString& text)
{
    if (QLabel* label = m_panels.value(key))
        label->setText(text);
}

void Form1::setDoctorName(const QString& name)
{
    m_doctorName = name;
    setStatusPanel(QStringLiteral("MED"), name);
}

void Form1::buildMenus()
{
    mainmenus::build(this);
    // The Ctrl+Shift+letter keys are commands of their own, disabled until the letters answer.
    for (QChar key : QStringLiteral("BCEGILMORS1")) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("CtrlShift+") + key);
        a->setEnabled(false);
    }
    for (QAction* a : findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            m_actions.insert(a->objectName(), a);
    m_viewMenu = findChild<QMenu*>(QStringLiteral("mnuView"));
}

void Form1::buildToolbars()
{
    m_toolbar1 = mainmenus::buildToolbar(this, "Toolbar1", mainmenus::toolbar1());
    addToolBar(Qt::LeftToolBarArea, m_toolbar1);
    // A record file dropped on the left toolbar is offered for opening.
    m_toolbar1->setAcceptDrops(true);
    m_toolbar1->installEventFilter(this);
    m_toolbar2 = mainmenus::buildToolbar(this, "Toolbar2", mainmenus::toolbar2());
    addToolBar(Qt::RightToolBarArea, m_toolbar2);
}

QAction* Form1::action(const QString& name) const
{
    return m_actions.value(name);
}

QAction* Form1::toolAction(const QToolBar* toolbar, const QString& key) const
{
    return toolbar ? toolbar->findChild<QAction*>(key) : nullptr;
}

QAction* Form1::command(const QString& name) const
{
    if (name.startsWith(QStringLiteral("Toolbar1/")))
        return toolAction(m_toolbar1, name.mid(9));
    if (name.startsWith(QStringLiteral("Toolbar2/")))
        return toolAction(m_toolbar2, name.mid(9));
    return action(name);
}

PregnancySnapshot Form1::snapshot() const
{
    return panelSnapshot(*m_panel, *this);
}

void Form1::showMainWindow()
{
    show();
    raise();
}

void Form1::rebuildRecordName()
{
    // The frames' rules may ask while the window is still being built.
    if (m_records)
        m_records->CONSTRUIRE_NomFichierPatient();
}

void Form1::CacheOUTILS(bool show)
{
    statusBar()->setVisible(show);
}

void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_panel)
        m_panel->onMainWindowActivated();
    QMainWindow::changeEvent(event);
}
