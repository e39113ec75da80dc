/*
 * Builds the frm_DEBUG dialog with eight tabs. Each build*Tab method creates its widgets, keeps
 * the ones needed later in members, and connects their signals to lambdas or private slots.
 * prepare() runs the opening sequence before each show: it goes to the first tab, sets the
 * start-up radio buttons, makes sure there is a work folder, and refills the record list and the
 * three grids. Values are read through OpenRecord's state and snapshot, and writes go through the
 * protection, association, settings and practice-field helpers. OK stores the start-up option and
 * hides the dialog, which stays alive for the next opening.
 */
#include "tools/OptionsConsole.h"

#include "core/ListFiles.h"
#include "core/OpenRecord.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "model/AdviceRules.h"
#include "tools/Associations.h"
#include "tools/ConsoleGrids.h"
#include "tools/ConsoleLists.h"
#include "tools/PracticeFields.h"
#include "tools/RecordProtection.h"
#include "tools/StartUpOption.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace tools {

namespace {

// Widths are given in twips and divided by this value. For example, 3000 twips gives 200 pixels,
// and 10000 twips gives 666 pixels because of integer division.
constexpr int kTwipsPerPixel = 15; // 1440 twips per inch at 96 pixels per inch

QString joinLines(const QStringList& lines)
{
    // Message texts are joined with CRLF line breaks.
    return lines.join(QStringLiteral("\r\n"));
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Creates a two-column table with both headers hidden and editing turned off. The first column's
// width is chosen by the caller; the second column is always 10000 twips wide.
QTableWidget* grid(const QString& name, int firstColumnTwips, QWidget* parent)
{
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setColumnWidth(0, firstColumnTwips / kTwipsPerPixel);
    g->setColumnWidth(1, 10000 / kTwipsPerPixel);
    return g;
}

void fillGrid(QTableWidget* g, const GridRows& rows)
{
    // The row count is set first so that every setItem call below is in range. A shorter list
    // drops the old extra rows, and the table takes ownership of the new items.
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        g->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        g->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
}

void shellOpenText(const QString& text)
{
    // Ignoring empty cells keeps a click on a blank value from asking the shell to open an empty
    // string.
    if (!text.isEmpty())
        desktop::shellOpen(text);
}

} // namespace

OptionsConsole::OptionsConsole(OpenRecord& record, std::function<void()> endProgram)
    : QDialog(record.mainWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                       | Qt::WindowCloseButtonHint),
      m_record(record), m_endProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("frm_DEBUG"));
    setWindowTitle(QStringLiteral("Console de traçage des variables système (Raccourci MAJ+CTRL+F12)"));
    // Auto-fill is needed for the white Window colour of the palette to actually paint the
    // background.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The tab order matters: tabChosen reacts to index 0 (paths), 1 (patient) and 7 (practice
    // fields). Inserting or moving a tab here shifts those indices.
    m_tabs->addTab(buildPathsTab(), QStringLiteral("&Chemins"));
    m_tabs->addTab(buildPatientTab(), QStringLiteral("&Patient"));
    m_tabs->addTab(buildPrescriptionsTab(), QStringLiteral("&Ordonnances"));
    m_tabs->addTab(buildProtectionTab(), QStringLiteral("Protection"));
    m_tabs->addTab(buildRegistryTab(), QStringLiteral("Registre"));
    m_tabs->addTab(buildListsTab(), QStringLiteral("&Listes"));
    m_tabs->addTab(buildStartUpTab(), QStringLiteral("&Démarrage"));
    m_tabs->addTab(buildPracticeTab(), QStringLiteral("&Champs Auto"));
    // Connected only after every tab has been added, so any currentChanged signal sent while tabs
    // are being inserted does not reach tabChosen during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &OptionsConsole::tabChosen);

    auto* ok = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &OptionsConsole::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QWidget* OptionsConsole::buildPathsTab()
{
    auto* tab = new QWidget;
    m_paths = grid(QStringLiteral("MSFlexGrid1"), 3000, tab);
    // Double-clicking a cell passes its text, whether a name or a path, to the shell.
    connect(m_paths, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (const QTableWidgetItem* item = m_paths->item(row, column))
            shellOpenText(item->text());
    });
    auto* define = button(QStringLiteral("btn_Def_DossierTravail"), QStringLiteral("Redéfinir le Dossier de Travail"), tab);
    // Runs the main window's mnuLocateFICHES command if it exists. The grid and the record list
    // are refilled afterwards because the work folder may have changed.
    connect(define, &QPushButton::clicked, this, [this] {
        if (QAction* locate = m_record.command(QStringLiteral("mnuLocateFICHES")))
            locate->trigger();
        fillPaths();
        refreshRecordList();
    });
    auto* explore = button(QStringLiteral("Command5"), QStringLiteral("Explorer le Dossier de Travail"), tab);
    connect(explore, &QPushButton::clicked, this,
            [this] { desktop::service().exploreFolder(m_record.state().workFolder); });
    auto* ini = button(QStringLiteral("Command3"), QStringLiteral("Ouvrir le Velmarine INI"), tab);
    connect(ini, &QPushButton::clicked, this,
            [this] { desktop::openText(m_record.state().appIniFile); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_paths);
    for (QPushButton* b : {define, explore, ini})
        layout->addWidget(b);
    return tab;
}

QWidget* OptionsConsole::buildPatientTab()
{
    auto* tab = new QWidget;
    m_patient = grid(QStringLiteral("MSFlexGrid2"), 3000, tab);
    // This grid reacts to single clicks, while the paths grid reacts to double clicks.
    connect(m_patient, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (const QTableWidgetItem* item = m_patient->item(row, column))
            shellOpenText(item->text());
    });
    auto* record = button(QStringLiteral("Command2"), QStringLiteral("&Ouvrir la fiche T21 du patient"), tab);
    connect(record, &QPushButton::clicked, this,
            [this] { desktop::openText(m_record.state().recordPath); });
    auto* folder = button(QStringLiteral("Command4"), QStringLiteral("Explorer le Dossier du Patioent"), tab);
    connect(folder, &QPushButton::clicked, this,
            [this] { desktop::service().exploreFolder(m_record.state().patientFolder); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_patient);
    layout->addWidget(record);
    layout->addWidget(folder);
    return tab;
}

QWidget* OptionsConsole::buildPrescriptionsTab()
{
    auto* tab = new QWidget;
    m_prescriptions = grid(QStringLiteral("MSFlexGrid3"), 2000, tab);
    auto* edit = button(QStringLiteral("Command6"), QStringLiteral("Editer le fichier des entêtes d'Ordonnances"), tab);
    connect(edit, &QPushButton::clicked, this, [this] {
        desktop::openText(paths::join(m_record.state().configFolder, QStringLiteral("ENTETE.INI")));
    });
    // The header window belongs to the prescriptions: the button runs the main window's command.
    auto* headers = button(QStringLiteral("Command18"), QStringLiteral("Gérer les entêtes"), tab);
    // The button's enabled state is copied from the main window's command once, when the tab is
    // built. With no such command, the button stays disabled and is left unconnected.
    QAction* headerCommand = m_record.command(QStringLiteral("mnuENTETES"));
    headers->setEnabled(headerCommand && headerCommand->isEnabled());
    if (headerCommand)
        connect(headers, &QPushButton::clicked, headerCommand, &QAction::trigger);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(m_prescriptions);
    layout->addWidget(edit);
    layout->addWidget(headers);
    return tab;
}

QWidget* OptionsConsole::buildProtectionTab()
{
    auto* tab = new QWidget;
    m_filter = new QLineEdit(tab);
    m_filter->setObjectName(QStringLiteral("Text1"));
    // Every change to the filter text reloads the record list from the work folder.
    connect(m_filter, &QLineEdit::textChanged, this, &OptionsConsole::refreshRecordList);
    m_records = new QListWidget(tab);
    m_records->setObjectName(QStringLiteral("File1"));
    // Extended selection lets protectSelected act on several records at once.
    m_records->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_records, &QListWidget::currentItemChanged, this, &OptionsConsole::showProtectionButtons);
    // Also connected to itemClicked, so clicking the item that is already current still refreshes
    // the buttons.
    connect(m_records, &QListWidget::itemClicked, this, &OptionsConsole::showProtectionButtons);
    // The item text is a file name, opened relative to the current work folder.
    connect(m_records, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        desktop::openText(paths::join(m_record.state().workFolder, item->text()));
    });

    auto* all = button(QStringLiteral("Command7"), QStringLiteral("<< Tout protéger"), tab);
    connect(all, &QPushButton::clicked, this, [this] { protectAll(true); });
    auto* none = button(QStringLiteral("Command8"), QStringLiteral(">> Tour Deverrouiller"), tab);
    connect(none, &QPushButton::clicked, this, [this] { protectAll(false); });
    auto* show = button(QStringLiteral("Command9"), QStringLiteral("Visualiser les fiches protégées"), tab);
    connect(show, &QPushButton::clicked, this, &OptionsConsole::showProtected);

    // Only one of the two buttons is visible at a time. The orange, struck-out unprotect button
    // starts hidden, and showProtectionButtons swaps the two.
    m_protect = button(QStringLiteral("btn_prot"), QStringLiteral("Protéger"), tab);
    m_protect->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    connect(m_protect, &QPushButton::clicked, this, [this] { protectSelected(true); });
    m_unprotect = button(QStringLiteral("btn_deprot"), QStringLiteral("..."), tab);
    m_unprotect->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0);"));
    QFont struck = m_unprotect->font();
    struck.setStrikeOut(true);
    m_unprotect->setFont(struck);
    m_unprotect->hide();
    connect(m_unprotect, &QPushButton::clicked, this, [this] { protectSelected(false); });

    auto* note = new QLabel(QStringLiteral("La protection verrouille les données et empêche les mauvaises manipulations après l'accouchement"), tab);
    note->setObjectName(QStringLiteral("Label1(0)"));
    note->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {all, none, show, m_protect, m_unprotect})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* lists = new QVBoxLayout;
    lists->addWidget(m_filter);
    lists->addWidget(m_records);
    auto* row = new QHBoxLayout;
    row->addLayout(lists, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(note);
    return tab;
}

QWidget* OptionsConsole::buildRegistryTab()
{
    auto* tab = new QWidget;
    // Builds a group box that holds a button and a word-wrapped explanation beside it.
    auto frame = [tab](const QString& name, const QString& title, QPushButton* b, const QString& text) {
        auto* box = new QGroupBox(title, tab);
        box->setObjectName(name);
        auto* label = new QLabel(text, box);
        label->setWordWrap(true);
        auto* l = new QHBoxLayout(box);
        l->addWidget(b);
        l->addWidget(label, 1);
        return box;
    };
    auto* t21 = button(QStringLiteral("Command10"), QStringLiteral("&Associer l'extension T21 au Velmarine"), tab);
    connect(t21, &QPushButton::clicked, this, &OptionsConsole::associateT21);
    auto* reset = button(QStringLiteral("Command11"), QStringLiteral("&Réinitialisez tous les paramètres du système"), tab);
    connect(reset, &QPushButton::clicked, this, &OptionsConsole::resetSettings);
    auto* rtf = button(QStringLiteral("Command20"), QStringLiteral("&Associer l'extension RTF au WordPad"), tab);
    connect(rtf, &QPushButton::clicked, this, &OptionsConsole::associateRtf);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame(QStringLiteral("Frame3"), QStringLiteral("T21"), t21,
                            QStringLiteral("Il suffira ensuite de cliquer sur un fichier T21 pour ouvrir le programme")));
    layout->addWidget(frame(QStringLiteral("Frame4"), QStringLiteral("RAZ"), reset,
                            QStringLiteral("Efface l'entrée VELMARINE de la base de registre, ce qui réinitilalise tous les chemins de dossier")));
    layout->addWidget(frame(QStringLiteral("Frame6"), QStringLiteral("T21"), rtf,
                            QStringLiteral("Par défaut RTF s'ouvre avec WORD ou oOo ce qui peut être assez long. L'association au WordPad limite les possibilitéz mais accèlère le traitement")));
    layout->addStretch();
    return tab;
}

QWidget* OptionsConsole::buildListsTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // The file name is copied into each lambda, so each button keeps its own name. The path is
    // resolved at click time, so a configuration folder changed later is still used.
    for (const ListButton& list : listButtons()) {
        auto* b = button(list.name, list.caption, tab);
        const QString fileName = list.fileName;
        connect(b, &QPushButton::clicked, this, [this, fileName] {
            const QString path = listFilePath(m_record.state().configFolder, fileName);
            if (!path.isEmpty())
                desktop::openText(path);
        });
        layout->addWidget(b);
    }
    // Reloads the main window's first-name list without restarting.
    auto* reload = button(QStringLiteral("Command21"), QStringLiteral("Recharger Prénoms Mères"), tab);
    connect(reload, &QPushButton::clicked, this, &OptionsConsole::reloadFirstNames);
    layout->addWidget(reload);
    layout->addStretch();
    return tab;
}

QWidget* OptionsConsole::buildStartUpTab()
{
    auto* tab = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Cette section détermine ce que le Programme doit faire au démarrage"), tab);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_ask = new QRadioButton(QStringLiteral("Demander quelle fiche ouvrir au démarrage ?"), frame);
    m_ask->setObjectName(QStringLiteral("StartUp_MODE(0)"));
    m_reopen = new QRadioButton(QStringLiteral("Ré-ouvrir automatiquement la dernière fiche au démarrage"), frame);
    m_reopen->setObjectName(QStringLiteral("StartUp_MODE(1)"));
    // "Ask" is checked by default; prepare() and selectAskAtStartUp overwrite this with the stored
    // option.
    m_ask->setChecked(true);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(m_ask);
    l->addWidget(new QLabel(QStringLiteral("La boite de dialogue \"Ouvrir une Fiche\" se lance automatiquemement à chaque démarrage"), frame));
    l->addWidget(m_reopen);
    l->addWidget(new QLabel(QStringLiteral("Le programme s'ouvre automatiquement sur la dernière fiche consultée."), frame));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addWidget(buildAdviceFrame(tab));
    layout->addStretch();
    return tab;
}

QGroupBox* OptionsConsole::buildAdviceFrame(QWidget* tab)
{
    using risktexts::AdviceRules;
    auto* frame = new QGroupBox(QStringLiteral("Conseil affiché"), tab);
    frame->setObjectName(QStringLiteral("Frame_CONSEIL"));
    // The checked choice is read once from risktexts::adviceRules when the tab is built; prepare()
    // does not read it again.
    auto* historical = new QRadioButton(QStringLiteral("Conseil historique du programme (règles de 2009)"), frame);
    historical->setObjectName(QStringLiteral("CONSEIL(0)"));
    auto* pathway = new QRadioButton(QStringLiteral("Parcours 2018 (ADNlc)"), frame);
    pathway->setObjectName(QStringLiteral("CONSEIL(1)"));
    (risktexts::adviceRules() == AdviceRules::Pathway2018 ? pathway : historical)->setChecked(true);
    // Written when the user picks a choice; the advice follows it from the next computation.
    connect(historical, &QRadioButton::clicked, this, [] { risktexts::setAdviceRules(AdviceRules::Historical); });
    connect(pathway, &QRadioButton::clicked, this, [] { risktexts::setAdviceRules(AdviceRules::Pathway2018); });
    auto* l = new QVBoxLayout(frame);
    l->addWidget(historical);
    l->addWidget(new QLabel(QStringLiteral("Amniocentèse proposée sous 1/250, échographie de référence jusqu'à 1/800"), frame));
    l->addWidget(pathway);
    l->addWidget(new QLabel(QStringLiteral("Arrêté du 14 décembre 2018 : ADNlc T21 de 1/1000 à 1/51, caryotype foetal à partir de 1/50"), frame));
    return frame;
}

QWidget* OptionsConsole::buildPracticeTab()
{
    auto* tab = new QWidget;
    auto* note = new QLabel(QStringLiteral("Ces champs doivent être Calligraphiés TELS QU'ILS doivent apparaitre dans le courrier automatique"), tab);
    note->setObjectName(QStringLiteral("Label4"));
    note->setWordWrap(true);
    auto* frame = new QGroupBox(QStringLiteral("&Cabinet Médical"), tab);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* form = new QFormLayout(frame);
    // Edit i in m_practice matches entry i of practiceFields(), and loadPracticeFields and
    // savePracticeField both depend on this index match.
    for (const PracticeFieldInfo& info : practiceFields()) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(info.name);
        auto* macro = new QLabel(info.macro, frame);
        macro->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(macro);
        auto* label = new QLabel(info.label, frame);
        label->setBuddy(edit);
        form->addRow(label, row);
        m_practice << edit;
        // Finishing an edit saves and reports a failure. The Mail field also saves on every
        // keystroke, silently, with report set to false.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { savePracticeField(edit, true); });
        if (info.field == PracticeField::Mail)
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { savePracticeField(edit, false); });
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(note);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

void OptionsConsole::prepare(bool askAtStartUp)
{
    // The opening sequence always starts on the paths tab.
    m_tabs->setCurrentIndex(0);
    selectAskAtStartUp(askAtStartUp);
    // When no work folder is set, the locate command runs first so that the record list and the
    // grids below read the folder just chosen.
    if (m_record.state().workFolder.isEmpty())
        if (QAction* locate = m_record.command(QStringLiteral("mnuLocateFICHES")))
            locate->trigger();
    refreshRecordList();
    fillPaths();
    fillPatient();
    fillPrescriptions();
}

bool OptionsConsole::askAtStartUp() const
{
    // The two radio buttons share the same frame, so exactly one of them is checked and this value
    // alone decides the option.
    return m_ask->isChecked();
}

void OptionsConsole::selectAskAtStartUp(bool ask)
{
    (ask ? m_ask : m_reopen)->setChecked(true);
}

void OptionsConsole::fillPaths()
{
    fillGrid(m_paths, pathRows(m_record.state()));
}

void OptionsConsole::fillPatient()
{
    fillGrid(m_patient, patientRows(m_record.state(), m_record.snapshot()));
}

void OptionsConsole::fillPrescriptions()
{
    fillGrid(m_prescriptions, prescriptionRows(m_record.state()));
}

// These indices follow the order of addTab in the constructor. Other tabs are filled once, in
// prepare(), or not at all.
void OptionsConsole::tabChosen(int index)
{
    if (index == 0)
        fillPaths();
    else if (index == 1)
        fillPatient();
    else if (index == 7)
        loadPracticeFields();
}

void OptionsConsole::confirm()
{
    // A write failure is reported, but the dialog hides either way.
    if (!writeAskAtStartUp(askAtStartUp()))
        prompts::msgBox(QStringLiteral("Impossible d'enregistrer les paramètres de l'utilisateur"), QString(), Icon::Error);
    hide();
}

// ---- Protection

void OptionsConsole::refreshRecordList()
{
    // After reloading, no item is current, so the buttons return to their "Protéger" state.
    m_records->clear();
    // The tools:: qualifier reaches the free function rather than the member of the same name.
    m_records->addItems(tools::listedRecords(m_record.state().workFolder, m_filter->text()));
    m_protect->show();
    m_protect->setText(QStringLiteral("Protéger"));
    m_unprotect->hide();
}

QStringList OptionsConsole::listedRecords() const
{
    QStringList names;
    for (int i = 0; i < m_records->count(); ++i)
        names << m_records->item(i)->text();
    return names;
}

QStringList OptionsConsole::selectedRecords() const
{
    QStringList names;
    for (int i = 0; i < m_records->count(); ++i)
        if (m_records->item(i)->isSelected())
            names << m_records->item(i)->text();
    return names;
}

void OptionsConsole::showProtectionButtons()
{
    const QListWidgetItem* current = m_records->currentItem();
    // With no current item the buttons are left as they are.
    if (!current)
        return;
    // The current record's read-only flag decides which button shows. For example, a read-only
    // record hides "Protéger" and shows "Déprotéger".
    const bool readOnly = paths::isReadOnly(paths::join(m_record.state().workFolder, current->text()));
    m_protect->setVisible(!readOnly);
    m_unprotect->setVisible(readOnly);
    m_protect->setText(readOnly ? QStringLiteral("...") : QStringLiteral("Protéger"));
    m_unprotect->setText(readOnly ? QStringLiteral("Déprotéger") : QStringLiteral("..."));
}

void OptionsConsole::protectSelected(bool readOnly)
{
    // Acts on every selected record, while the buttons reflect only the current one.
    const QStringList names = selectedRecords();
    setRecordsProtected(m_record.state().workFolder, names, readOnly);
    // After unprotecting, the selection is cleared.
    if (!readOnly)
        m_records->clearSelection();
    showProtectionButtons();
}

void OptionsConsole::protectAll(bool readOnly)
{
    // Covers only the names listed under the current filter, not every file in the folder.
    const QStringList names = listedRecords();
    m_records->selectAll();
    // The count returned by setRecordsProtected is shown in the message.
    const int count = setRecordsProtected(m_record.state().workFolder, names, readOnly);
    prompts::msgBox(readOnly ? lockedMessage(count) : unlockedMessage(count));
    showProtectionButtons();
}

void OptionsConsole::showProtected()
{
    const QStringList names = listedRecords();
    // Selects exactly the protected records, then reports how many are protected out of how many
    // are listed, for example 3 out of 10.
    const QStringList locked = protectedRecords(m_record.state().workFolder, names);
    for (int i = 0; i < m_records->count(); ++i)
        m_records->item(i)->setSelected(locked.contains(m_records->item(i)->text()));
    prompts::msgBox(protectedCountMessage(int(locked.size()), int(names.size())));
}

// ---- Registry

void OptionsConsole::associateT21()
{
    const QString text = joinLines({
        QStringLiteral("Associer l'extension T21 au programme VELMARINE.EXE"),
        QStringLiteral("apporte un grand confort a l'utilisateur"),
        QString(),
        QStringLiteral("Puisqu'il suffira ensuite de cliquer simplement"),
        QString(),
        QStringLiteral("Sur un Fichier \"T21\""),
        QString(),
        QStringLiteral("Pour l'ouvrir directement dans le VELMARINE"),
    });
    // Anything other than OK leaves the associations unchanged.
    if (prompts::msgBox(text, QStringLiteral("CONFIRMER l'ASSOCIATION ???"), Icon::Warning, Buttons::OkCancel)
        != Answer::Ok)
        return;
    // The association points at the running executable's own path.
    const AssociationResult result = associateRecordFiles(QCoreApplication::applicationFilePath());
    // Only a Failed outcome shows the error icon here, while for RTF any outcome other than
    // Associated does.
    prompts::msgBox(associationMessage(QStringLiteral("T21"), result), QString(),
                    result.outcome == AssociationOutcome::Failed ? Icon::Error : Icon::Information);
}

void OptionsConsole::associateRtf()
{
    const AssociationResult result = associateRtfFiles(desktop::richTextEditorProgram());
    prompts::msgBox(associationMessage(QStringLiteral("RTF"), result), QString(),
                    result.outcome == AssociationOutcome::Associated ? Icon::Information : Icon::Error);
}

void OptionsConsole::resetSettings()
{
    const QString text = joinLines({
        QStringLiteral("ATTENTION, tous les chemins mémorisés vont être effacés"),
        QStringLiteral("L'association T21 va être libérée"),
        QStringLiteral("Et toutes les entrées du registre concernant le Velmarine vont être purgées !!"),
        QString(),
        QStringLiteral("A utiliser quand vous rencontrez trop d'erreur de chemins irréductibles"),
    });
    if (prompts::msgBox(text, QStringLiteral("VOULEZ VOUS VRAIMENT PURGER LE REGISTRE ?"), Icon::Information,
                        Buttons::OkCancel)
        != Answer::Ok)
        return;
    // After the section is deleted, the program is ended through m_endProgram, skipping its close
    // sequence. Without that callback the dialog only hides.
    ApiRegKey::deleteSection();
    prompts::msgBox(joinLines({QStringLiteral("Les chemins des dossiers et les traces du Velmarine ont été effacés de la base de registre"),
                               QString(),
                               QStringLiteral("Vous pouvez désinstaller le programme, ou le relancer sur une base saine")}),
                    QStringLiteral("Le programme va se terminer"), Icon::Information);
    hide();
    if (m_endProgram)
        m_endProgram();
}

// ---- Lists and practice

void OptionsConsole::reloadFirstNames()
{
    // Looks for the combo box named "Prenom" in the main window. If there is no main window, no
    // such combo or no path, nothing is loaded.
    auto* list = m_record.mainWindow() ? m_record.mainWindow()->findChild<QComboBox*>(QStringLiteral("Prenom")) : nullptr;
    const QString path = listFilePath(m_record.state().configFolder, QStringLiteral("PRENOMS.TXT"));
    if (list && !path.isEmpty())
        listfiles::load(list, path);
}

void OptionsConsole::loadPracticeFields()
{
    // The flag makes savePracticeField ignore the textChanged signals raised by setText, so
    // loading the Mail field does not write it straight back.
    m_loadingPractice = true;
    for (int i = 0; i < m_practice.size(); ++i)
        m_practice[i]->setText(readPracticeField(practiceFields()[i].field, m_record.state().appIniFile));
    m_loadingPractice = false;
}

void OptionsConsole::savePracticeField(const QLineEdit* field, bool report)
{
    if (m_loadingPractice)
        return;
    // The const_cast is needed because indexOf takes a non-const pointer. The index found selects
    // the matching practiceFields() entry.
    const qsizetype index = m_practice.indexOf(const_cast<QLineEdit*>(field));
    if (index < 0)
        return;
    const PracticeField which = practiceFields()[index].field;
    const QString appIni = m_record.state().appIniFile;
    // Leaving a field unchanged writes nothing.
    if (field->text() == readPracticeField(which, appIni))
        return;
    // With report false, as on the Mail field's keystrokes, a failed write is not shown.
    if (!writePracticeField(which, field->text(), appIni) && report)
        prompts::msgBox(QStringLiteral("Impossible d'enregistrer ") + practiceFields()[index].macro, QString(), Icon::Error);
}

} // namespace tools
