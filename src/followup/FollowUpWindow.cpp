/*
 * Builds the follow-up sheet from option groups, check boxes and text boxes, and mirrors every
 * change into the record's "FICHE SUIVI" section. It also saves, copies, writes an HTML page,
 * prints and mails the sheet's summary. The constructor builds the widgets, restores them from the
 * record and takes that state as shown; from then on each input change runs putIntoRecord, which
 * writes through m_edits only while m_open is set and m_restoring is not. A click runs its group's
 * reaction, which shows or hides dependent frames and sets the frame's tag; loading runs the same
 * reactions by hand, because setChecked emits no clicked. m_generation ties the sheet to one
 * record, and closing either saves a modified sheet or takes its changes back out of the record.
 */
#include "followup/FollowUpWindow.h"

#include "core/InputWatch.h"

#include "core/ComboTyping.h"
#include "core/FrenchDateEdit.h"
#include "core/ListFiles.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "core/WindowFit.h"
#include "core/Windows1252.h"
#include "followup/MailWindow.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Ini.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace followup {

namespace {

// The record section every sheet value is read from and written to.
const QString kSection = QStringLiteral("FICHE SUIVI");
// List files kept in the configuration folder, reached through listPath.
const QString kPrenomsFile = QStringLiteral("PRENOMS_ENFANTS.TXT");
const QString kMaternitesFile = QStringLiteral("MATERNITES.TXT");
const QString kPrenomsIni = QStringLiteral("PRENOMS.INI");

// Copies the checked state of the first min(N, list size) buttons; array entries past the list
// keep their initial value.
template <std::size_t N>
void readOptions(std::array<bool, N>& to, const QList<QRadioButton*>& from)
{
    for (std::size_t i = 0; i < N && int(i) < from.size(); ++i)
        to[i] = from.at(int(i))->isChecked();
}

// A frame's tag for the chosen option: index 3 gives "3".
QString indexTag(int i)
{
    return QString::number(i);
}

} // namespace

FollowUpWindow::FollowUpWindow(OpenRecord& record, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
    , m_record(record)
{
    setObjectName(QStringLiteral("frm_SUIVI"));
    setWindowTitle(QStringLiteral("T21: Fiche de suivi"));
    // Deleted when closed, which clears the QPointer that FollowUpCommands holds.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // Must follow build: buildMenus installs its event filter only on the children that exist by
    // then.
    buildMenus();
    // Loading: the delivery date is blank until given, then the record's sheet is restored.
    m_date->clearBlank();
    restore();
    // Every input change from here on runs putIntoRecord.
    inputwatch::watchInputs(this, [this] { putIntoRecord(); });
    // A frame's tag is set by the click's reaction, after the input's change was put in: every
    // read of the record (the one save among them) takes the sheet as it shows.
    m_record.record().addEditor(this, [this] { putIntoRecord(); });
    fitToContent();
}

FollowUpWindow::~FollowUpWindow()
{
    // A mail window still open (the program ending during a send) goes first, while the sheet
    // is whole, and without the save its closing asks for.
    m_closing = true;
    if (m_mail) {
        // Cut off before deletion, so nothing the mail window emits while it is destroyed reaches
        // the sheet.
        disconnect(m_mail, nullptr, this, nullptr);
        delete m_mail;
    }
}

// A named group box whose tag fields() reads back as that frame's value.
QGroupBox* FollowUpWindow::frame(const char* name, const QString& caption, const QString& tag)
{
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    widgetprops::setTag(box, tag);
    return box;
}

// The option's id in the button group equals its position in g.options, and its name is
// name_index, e.g. "GO_2".
QRadioButton* FollowUpWindow::option(Group& g, const char* name, int index, const QString& caption)
{
    auto* button = new QRadioButton(caption, this);
    button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(index));
    g.buttons->addButton(button, index);
    g.options.append(button);
    return button;
}

QCheckBox* FollowUpWindow::check(const char* name, const QString& caption, const QString& tag)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    widgetprops::setTag(box, tag);
    return box;
}

// The central widget is wrapped in a scroll area and kept as m_content, which fitToContent
// measures and print prints.
void FollowUpWindow::build()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("SuiviClient"));
    auto* outer = new QVBoxLayout(central);
    // A screen smaller than the sheet scrolls it.
    setCentralWidget(windowfit::scrolling(central, true));
    m_content = central;

    m_patient = frame("framePATIENTE", QStringLiteral("Patiente"), QStringLiteral("OK"));
    auto* patientLayout = new QVBoxLayout(m_patient);
    m_perdue = check("c_perdue", QStringLiteral("Perdue de vue"));
    // A new sheet follows the patient: "lost to follow-up" is the user's to tick.
    m_nom = new QLabel(m_patient);
    m_nom->setObjectName(QStringLiteral("NOM"));
    m_sero = new QLabel(m_patient);
    m_sero->setObjectName(QStringLiteral("Sero"));
    patientLayout->addWidget(m_perdue);
    patientLayout->addWidget(m_nom);
    patientLayout->addWidget(m_sero);
    outer->addWidget(m_patient);

    // frameMAIN holds every frame but the patient's, so hiding it for "Perdue de vue" leaves only
    // that frame.
    m_main = new QWidget(central);
    m_main->setObjectName(QStringLiteral("frameMAIN"));
    auto* grid = new QGridLayout(m_main);
    grid->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_main);

    // Each group gets its own exclusive QButtonGroup; its frame is where the reaction puts the
    // tag.
    auto makeGroup = [this](Group& g, QGroupBox* f) {
        g.frame = f;
        g.buttons = new QButtonGroup(this);
    };
    // clicked fires on a user's action, never on setChecked, so loading code must run the
    // reactions itself (see setOptions and restore).
    auto wire = [this](Group& g, void (FollowUpWindow::*reaction)(int)) {
        for (int i = 0; i < g.options.size(); ++i)
            connect(g.options.at(i), &QAbstractButton::clicked, this, [this, reaction, i] { userClick(reaction, i); });
    };

    // Pregnancy
    QGroupBox* grossesse = frame("FrameGROSSESSE", QStringLiteral("Grossesse"), QStringLiteral("Spontanée"));
    auto* gl = new QVBoxLayout(grossesse);
    m_GC = check("GC", QStringLiteral("Gemellaire"), QStringLiteral("Monofoetale"));
    gl->addWidget(m_GC);
    makeGroup(m_GO, grossesse);
    for (int i = 0; i < kGrossesseOptions.size(); ++i)
        gl->addWidget(option(m_GO, "GO", i, kGrossesseOptions.at(i)));
    // Defaults kept on a record without a sheet: the first pregnancy option, amniocentesis option
    // 1 and follow-up option 2.
    m_GO.options.at(0)->setChecked(true);
    grid->addWidget(grossesse, 0, 0);

    // Amniocentesis, its follow-up and the karyotype
    QGroupBox* amnio = frame("FrameAMNIO", QStringLiteral("&Amniocentèse"), QStringLiteral("Non"));
    auto* al = new QVBoxLayout(amnio);
    makeGroup(m_AO, amnio);
    for (int i = 0; i < kAmnioOptions.size(); ++i)
        al->addWidget(option(m_AO, "AO", i, kAmnioOptions.at(i)));
    m_AO.options.at(1)->setChecked(true);
    m_suites = frame("frameAmnioSuites", {}, QStringLiteral("Sans complication"));
    auto* sl = new QVBoxLayout(m_suites);
    makeGroup(m_AOO, m_suites);
    for (int i = 0; i < kSuitesOptions.size(); ++i)
        sl->addWidget(option(m_AOO, "AOO", i, kSuitesOptions.at(i)));
    m_AOO.options.at(2)->setChecked(true);
    m_suites->hide();
    al->addWidget(m_suites);
    grid->addWidget(amnio, 0, 1);

    m_caryo = frame("frameCARYO", QStringLiteral("Caryotype"), QStringLiteral("Faux"));
    auto* cl = new QGridLayout(m_caryo);
    makeGroup(m_CO, m_caryo);
    // Six options per column: option 7 goes to row 1 of column 1, and the free text spans both
    // columns in row 6.
    for (int i = 0; i < kCaryoOptions.size(); ++i)
        cl->addWidget(option(m_CO, "CO", i, kCaryoOptions.at(i)), i % 6, i / 6);
    m_CT = new QLineEdit(m_caryo);
    m_CT->setObjectName(QStringLiteral("CT"));
    m_CT->hide();
    cl->addWidget(m_CT, 6, 0, 1, 2);
    m_caryo->hide();
    grid->addWidget(m_caryo, 0, 2);

    // Ultrasound signs
    QGroupBox* echo = frame("FrameECHO", QStringLiteral("Signes &Echographiques"), QStringLiteral("Absents"));
    auto* el = new QVBoxLayout(echo);
    m_EC = check("EC", QStringLiteral("RAS"), QStringLiteral("Anomalies"));
    m_EC->setChecked(true);
    el->addWidget(m_EC);
    m_echoPatho = frame("Frameechopatho", {}, {});
    auto* epl = new QVBoxLayout(m_echoPatho);
    // The echo options' tag goes on the outer FrameECHO, not on the pathology frame they sit in;
    // the outcome and newborn groups do the same.
    makeGroup(m_EO, echo);
    for (int i = 0; i < kEchoOptions.size(); ++i)
        epl->addWidget(option(m_EO, "EO", i, kEchoOptions.at(i)));
    m_ET = new QLineEdit(m_echoPatho);
    m_ET->setObjectName(QStringLiteral("ET"));
    m_ET->hide();
    epl->addWidget(m_ET);
    m_echoPatho->hide();
    el->addWidget(m_echoPatho);
    m_ECN = new QLabel(echo);
    m_ECN->setObjectName(QStringLiteral("ECN"));
    el->addWidget(m_ECN);
    grid->addWidget(echo, 1, 0);

    // Outcome
    QGroupBox* issue = frame("FrameiSSUE", QStringLiteral("&Issue de grossesse"), QStringLiteral("A terme"));
    auto* il = new QVBoxLayout(issue);
    m_IC[0] = check("IC_0", QStringLiteral("A terme"));
    m_IC[0]->setChecked(true);
    m_IC[1] = check("IC_1", QStringLiteral("Cesarienne"), QStringLiteral("Voie Basse"));
    il->addWidget(m_IC[0]);
    il->addWidget(m_IC[1]);
    m_issuePatho = frame("FrameISSUEPATHO", {}, {});
    auto* ipl = new QVBoxLayout(m_issuePatho);
    makeGroup(m_IO, issue);
    for (int i = 0; i < kIssueOptions.size(); ++i)
        ipl->addWidget(option(m_IO, "IO", i, kIssueOptions.at(i)));
    auto* isaRow = new QHBoxLayout;
    m_ISALabel = new QLabel(QStringLiteral("Terme"), m_issuePatho);
    m_ISA = new QLineEdit(m_issuePatho);
    m_ISA->setObjectName(QStringLiteral("ISA"));
    isaRow->addWidget(m_ISALabel);
    isaRow->addWidget(m_ISA);
    ipl->addLayout(isaRow);
    m_ISA->hide();
    m_ISALabel->hide();
    m_issuePatho->hide();
    il->addWidget(m_issuePatho);
    grid->addWidget(issue, 1, 1);

    // Delivery
    QGroupBox* delivery = frame("Frame1", QStringLiteral("&Accouchement"), {});
    auto* dl = new QFormLayout(delivery);
    m_date = new FrenchDateEdit(delivery);
    m_date->allowBlank();
    m_date->setObjectName(QStringLiteral("Dt_Date"));
    dl->addRow(QStringLiteral("Date"), m_date);
    m_lieu = new QComboBox(delivery);
    m_lieu->setObjectName(QStringLiteral("LIEU"));
    m_lieu->setEditable(true);
    // NoInsert: typed text never becomes an entry by itself; only the editingFinished handler
    // below adds one.
    m_lieu->setInsertPolicy(QComboBox::NoInsert);
    auto* lieuLabel = new QLabel(QStringLiteral("&Lieu"), delivery);
    lieuLabel->setBuddy(m_lieu);
    dl->addRow(lieuLabel, m_lieu);
    grid->addWidget(delivery, 1, 2);

    // Newborn
    QGroupBox* enfant = frame("FrameENFANT", QStringLiteral("&Enfant à la naissance"), QStringLiteral("Bonne santé"));
    auto* nl = new QGridLayout(enfant);
    m_NC = check("NC", QStringLiteral("Normal"), QStringLiteral("Anormal"));
    m_NC->setChecked(true);
    nl->addWidget(m_NC, 0, 0);
    m_enfantPatho = frame("FrameENFANTPATHO", {}, {});
    auto* npl = new QVBoxLayout(m_enfantPatho);
    makeGroup(m_NO, enfant);
    for (int i = 0; i < kEnfantOptions.size(); ++i)
        npl->addWidget(option(m_NO, "NO", i, kEnfantOptions.at(i)));
    m_NT = new QLineEdit(m_enfantPatho);
    m_NT->setObjectName(QStringLiteral("NT"));
    m_NT->hide();
    npl->addWidget(m_NT);
    m_enfantPatho->hide();
    nl->addWidget(m_enfantPatho, 1, 0, 1, 2);
    auto* sexes = new QHBoxLayout;
    m_comment = frame("FrameSexe", QStringLiteral("&Commentaire"), {});
    // The sex group's tag lives on the comment frame, which gets its note box further down.
    makeGroup(m_NS, m_comment);
    // Only the first two sex options show at first; onGC swaps them for the others when twins are
    // ticked.
    for (int i = 0; i < kSexeOptions.size(); ++i) {
        QRadioButton* b = option(m_NS, "NS", i, kSexeOptions.at(i));
        b->setVisible(i < 2);
        sexes->addWidget(b);
    }
    m_NS.options.at(0)->setChecked(true);
    nl->addLayout(sexes, 2, 0, 1, 2);
    auto* nameRow = new QFormLayout;
    m_prenom = new QComboBox(enfant);
    m_prenom->setObjectName(QStringLiteral("NPrenom"));
    m_prenom->setEditable(true);
    m_prenom->setInsertPolicy(QComboBox::NoInsert);
    listfiles::holdLongList(m_prenom);
    nameRow->addRow(QStringLiteral("Prénom"), m_prenom);
    m_poids = new QLineEdit(enfant);
    m_poids->setObjectName(QStringLiteral("Npoids"));
    nameRow->addRow(QStringLiteral("Poids"), m_poids);
    nl->addLayout(nameRow, 3, 0, 1, 2);
    grid->addWidget(enfant, 2, 0, 1, 2);

    // Comment
    auto* commentLayout = new QVBoxLayout(m_comment);
    m_note = new QPlainTextEdit(m_comment);
    m_note->setObjectName(QStringLiteral("txtNOTE"));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    commentLayout->addWidget(m_note);
    grid->addWidget(m_comment, 2, 2);

    // Reactions
    connect(m_perdue, &QAbstractButton::clicked, this, &FollowUpWindow::onPerdue);
    // The lost-to-follow-up box above calls onPerdue directly; these go through userClick with the
    // index of what was clicked.
    connect(m_GC, &QAbstractButton::clicked, this, [this] { userClick(&FollowUpWindow::onGC, 0); });
    connect(m_EC, &QAbstractButton::clicked, this, [this] { userClick(&FollowUpWindow::onEC, 0); });
    connect(m_IC[0], &QAbstractButton::clicked, this, [this] { userClick(&FollowUpWindow::onIC, 0); });
    connect(m_IC[1], &QAbstractButton::clicked, this, [this] { userClick(&FollowUpWindow::onIC, 1); });
    connect(m_NC, &QAbstractButton::clicked, this, [this] { userClick(&FollowUpWindow::onNC, 0); });
    wire(m_GO, &FollowUpWindow::onGO);
    wire(m_AO, &FollowUpWindow::onAO);
    wire(m_AOO, &FollowUpWindow::onAOO);
    wire(m_CO, &FollowUpWindow::onCO);
    wire(m_EO, &FollowUpWindow::onEO);
    wire(m_IO, &FollowUpWindow::onIO);
    wire(m_NO, &FollowUpWindow::onNO);
    wire(m_NS, &FollowUpWindow::onNS);
    // A typed place or first name joins its list, in capitals, when no entry matches it.
    for (QComboBox* combo : {m_lieu, m_prenom}) {
        combotyping::install(combo);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [combo] { listfiles::addTypedEntry(combo); });
    }
}

void FollowUpWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    // Adds a File menu action; the slot must take no argument and return nothing, which is why
    // save and sendMail are connected through lambdas.
    auto add = [this, file](const char* name, const QString& caption, const QString& keys, void (FollowUpWindow::*slot)()) {
        QAction* a = file->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty())
            a->setShortcut(QKeySequence(keys));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The caption only names Ctrl+Enter; the keys themselves come from the shortcuts and the event
    // filter below.
    QAction* mail = file->addAction(QStringLiteral("&Envoyer  CTRL+ENTREE"));
    mail->setObjectName(QStringLiteral("mnuMAIL"));
    connect(mail, &QAction::triggered, this, [this] { sendMail(false); });
    add("mnuCLIP", QStringLiteral("&Copier dans le Presse Papier"), QStringLiteral("Ctrl+C"), &FollowUpWindow::copy);
    add("mnuHTML", QStringLiteral("&Etat HTML"), QStringLiteral("Ctrl+H"), &FollowUpWindow::htmlState);
    QAction* saveAction = file->addAction(QStringLiteral("En&registre"));
    saveAction->setObjectName(QStringLiteral("mnuSAVE"));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, [this] { save(); });
    add("mnuPRINT", QStringLiteral("&Imprime"), QStringLiteral("Ctrl+I"), &FollowUpWindow::print);
    add("mnuREDO", QStringLiteral("&Restaure les valeurs du dossier"), QStringLiteral("Ctrl+Z"), &FollowUpWindow::restoreSaved);
    add("mnuZORVEL", QStringLiteral("&Zorvel"), QStringLiteral("Ctrl+F"), &FollowUpWindow::closeSheet);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, m_toolbar);
    auto tool = [this](const char* key, const QString& caption, const QString& tip) {
        QAction* a = m_toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(tip);
        return a;
    };
    connect(tool("Save", QStringLiteral("&Sauver"), QStringLiteral("Sauvergarde")), &QAction::triggered, this,
            [this] { save(); });
    // The toolbar's copy first shows the summary and copies only on OK, while the menu's Ctrl+C
    // copies at once.
    connect(tool("Clip", QStringLiteral("&Copier"), QStringLiteral("Copier dans le Presse papier")), &QAction::triggered,
            this, [this] {
                if (prompts::msgBox(texteSUIVI(), QStringLiteral("COPIER AU PRESSE PAPIER ?"), Icon::Question,
                                    Buttons::OkCancel) == Answer::Ok)
                    copy();
            });
    // The toolbar's mail also copies the summary to the clipboard; Ctrl+Enter and the menu do not.
    connect(tool("Mail", QStringLiteral("&Envoyer"), QStringLiteral("Envoyer par Messagerie Electronique")),
            &QAction::triggered, this, [this] { sendMail(true); });
    connect(tool("Print", QStringLiteral("&Imprimer"), QStringLiteral("Imprimer")), &QAction::triggered, this,
            &FollowUpWindow::print);
    connect(tool("Close", QStringLiteral("Zorvel"), {}), &QAction::triggered, this, &FollowUpWindow::closeSheet);
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the toolbar opens the record's file in a text editor.
    connect(m_toolbar, &QWidget::customContextMenuRequested, this,
            [this] { desktop::service().openInTextEditor(m_record.state().recordFile); });

    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { sendMail(false); });
    // Escape closes the sheet through closeSheet, as the Zorvel command does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &FollowUpWindow::closeSheet);
    // Key preview: every key typed in the window marks the sheet modified.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QAction* FollowUpWindow::command(const QString& name) const
{
    return findChild<QAction*>(name);
}

bool FollowUpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Reaching the place or the first name from the keyboard opens its list, so that the
    // entries already known are offered; typing still goes to the text.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            for (QComboBox* combo : {m_lieu, m_prenom})
                if ((watched == combo || watched == combo->lineEdit()) && combo->count() > 0)
                    QTimer::singleShot(0, combo, [combo] {
                        if (combo->hasFocus() && !combo->view()->isVisible())
                            combo->showPopup();
                    });
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Return or Ctrl+Enter in any filtered child sends the mail and is consumed, so the
        // focused widget does not also get it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            sendMail(false);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs a reaction with the index of the clicked option.
void FollowUpWindow::userClick(void (FollowUpWindow::*reaction)(int), int index)
{
    (this->*reaction)(index);
}

// The sheet's values as FICHE SUIVI entries in the form the record stores them; change tracking,
// isModified and save all use this.
QList<api_Profiles::IniValue> FollowUpWindow::recordValues() const
{
    QList<api_Profiles::IniValue> values;
    for (const IniPair& p : sectionValues(fields()))
        values.append({kSection, p.key, p.value});
    return values;
}

// Modified means the values differ from m_shown, the values as last loaded or saved; a sheet that
// is not open is never modified.
bool FollowUpWindow::isModified() const
{
    return m_open && !model::changedValues(m_shown, recordValues()).isEmpty();
}

// Writes only while the sheet shows the record and is not loading, so restore's widget changes are
// not taken as edits.
void FollowUpWindow::putIntoRecord()
{
    if (m_open && !m_restoring)
        m_edits.putInto(m_record.record(), recordValues());
}

// Puts the record back as it was when the sheet showed it, then reloads the widgets from it.
void FollowUpWindow::restoreSaved()
{
    takeBackChanges();
    restore();
}

void FollowUpWindow::takeBackChanges()
{
    // Skipped once another record has replaced the one the sheet showed, so nothing is written
    // into that other record.
    if (!m_open || m_record.record().generation() != m_generation)
        return;
    // The sheet no longer shows the record: its flush, run by each change below, puts nothing.
    m_open = false;
    // Each value the sheet put in goes back to what the record held when the sheet showed it.
    model::PregnancyRecord& record = m_record.record();
    QList<api_Profiles::IniValue> restored;
    for (const auto& v : m_edits.changes(m_shown)) {
        // m_before keys are upper-cased, so a key is found whatever its case in the record; a key
        // the record did not hold before is removed again.
        if (const auto before = m_before.constFind(v.key.toUpper()); before != m_before.constEnd())
            restored.append({kSection, v.key, *before});
        else
            record.removeKey(kSection, v.key);
    }
    record.setValues(restored);
    // A section that only the sheet created goes away entirely.
    if (m_before.isEmpty() && record.keys(kSection).isEmpty())
        record.removeSection(kSection);
    // The tracker is reset to the shown values, so the changes just undone are not put in again.
    m_edits.loaded(m_shown);
}

// --- Reactions -----------------------------------------------------------------------------

void FollowUpWindow::onPerdue()
{
    // Only the toolbar's copy and print are disabled for a lost patient; the menu's commands stay
    // available.
    const bool lost = m_perdue->isChecked();
    m_main->setVisible(!lost);
    widgetprops::setTag(m_patient, lost ? QStringLiteral("Perdue de vue") : QStringLiteral("Suivie"));
    command(QStringLiteral("Clip"))->setEnabled(!lost);
    command(QStringLiteral("Print"))->setEnabled(!lost);
    fitToContent();
}

void FollowUpWindow::onGC(int)
{
    const bool twins = m_GC->isChecked();
    // Twins show the options past the first two and hide those two, while a single pregnancy shows
    // the reverse; the checked option is left as it is.
    for (int i = 0; i < m_NS.options.size(); ++i)
        m_NS.options.at(i)->setVisible(i < 2 ? !twins : twins);
}

void FollowUpWindow::onGO(int i)
{
    widgetprops::setTag(m_GO.frame, indexTag(i));
}

void FollowUpWindow::onAO(int i)
{
    // Option 0 shows the follow-up and karyotype frames; any choice resets the follow-up to option
    // 2.
    m_suites->setVisible(i == 0);
    m_caryo->setVisible(i == 0);
    m_AOO.options.at(2)->setChecked(true);
    widgetprops::setTag(m_AO.frame, indexTag(i));
    fitToContent();
}

void FollowUpWindow::onAOO(int i)
{
    widgetprops::setTag(m_AOO.frame, indexTag(i));
}

void FollowUpWindow::onCO(int i)
{
    // The karyotype free text shows only while option 10 is checked.
    m_CT->setVisible(m_CO.options.at(10)->isChecked());
    widgetprops::setTag(m_CO.frame, indexTag(i));
}

void FollowUpWindow::onEC(int)
{
    // Every toggle of RAS clears the echo options and text, whichever way it goes.
    m_echoPatho->setVisible(!m_EC->isChecked());
    clearGroup(m_EO);
    m_ET->clear();
    fitToContent();
}

void FollowUpWindow::onEO(int i)
{
    m_ET->setVisible(m_EO.options.at(2)->isChecked());
    widgetprops::setTag(m_EO.frame, indexTag(i));
}

void FollowUpWindow::onIC(int)
{
    // Either outcome box toggles the frame, which shows while "A terme" is unchecked; the options
    // are cleared each time, but the term text is not.
    m_issuePatho->setVisible(!m_IC[0]->isChecked());
    clearGroup(m_IO);
    fitToContent();
}

void FollowUpWindow::onIO(int i)
{
    widgetprops::setTag(m_IO.frame, indexTag(i));
    // Any outcome choice shows the term box and its label.
    m_ISA->show();
    m_ISALabel->show();
}

void FollowUpWindow::onNC(int)
{
    const bool normal = m_NC->isChecked();
    // Unticking Normal keeps the earlier choices; ticking it again clears the options and the
    // text.
    m_enfantPatho->setVisible(!normal);
    if (normal) {
        clearGroup(m_NO);
        m_NT->clear();
    }
    fitToContent();
}

void FollowUpWindow::onNO(int i)
{
    m_NT->setVisible(m_NO.options.at(2)->isChecked());
    widgetprops::setTag(m_NO.frame, indexTag(i));
}

void FollowUpWindow::onNS(int i)
{
    widgetprops::setTag(m_NS.frame, indexTag(i));
}

// An exclusive group refuses to uncheck its last checked button, so exclusivity is lifted while
// all of them are unchecked.
void FollowUpWindow::clearGroup(Group& g)
{
    g.buttons->setExclusive(false);
    for (QRadioButton* b : g.options)
        b->setChecked(false);
    g.buttons->setExclusive(true);
}

// Checks each true entry and runs its reaction, as a click would, and unchecks false ones the way
// clearGroup does; values shorter than the group leave the rest untouched.
void FollowUpWindow::setOptions(Group& g, const QList<bool>& values, void (FollowUpWindow::*reaction)(int))
{
    for (int i = 0; i < values.size() && i < g.options.size(); ++i) {
        if (values.at(i)) {
            g.options.at(i)->setChecked(true);
            (this->*reaction)(i);
        } else if (g.options.at(i)->isChecked()) {
            g.buttons->setExclusive(false);
            g.options.at(i)->setChecked(false);
            g.buttons->setExclusive(true);
        }
    }
}

// --- Values --------------------------------------------------------------------------------

SuiviFields FollowUpWindow::fields() const
{
    SuiviFields f;
    f.dossierTag = widgetprops::tag(m_patient);
    f.perdue = m_perdue->isChecked();
    f.grossesseTag = widgetprops::tag(m_GO.frame);
    f.GC = m_GC->isChecked();
    readOptions(f.GO, m_GO.options);
    f.amnioTag = widgetprops::tag(m_AO.frame);
    readOptions(f.AO, m_AO.options);
    f.suitesTag = widgetprops::tag(m_AOO.frame);
    readOptions(f.AOO, m_AOO.options);
    f.caryoTag = widgetprops::tag(m_CO.frame);
    // isHidden rather than isVisible: the frame's own hidden flag can be read while the window
    // itself is not shown.
    f.caryoShown = !m_caryo->isHidden();
    readOptions(f.CO, m_CO.options);
    f.CT = m_CT->text();
    f.echoTag = widgetprops::tag(m_EO.frame);
    f.EC = m_EC->isChecked();
    readOptions(f.EO, m_EO.options);
    f.ET = m_ET->text();
    f.issueTag = widgetprops::tag(m_IO.frame);
    f.IC = {m_IC[0]->isChecked(), m_IC[1]->isChecked()};
    readOptions(f.IO, m_IO.options);
    f.ISA = m_ISA->text();
    f.enfantTag = widgetprops::tag(m_NO.frame);
    f.NC = m_NC->isChecked();
    readOptions(f.NO, m_NO.options);
    f.NT = m_NT->text();
    f.sexeTag = widgetprops::tag(m_NS.frame);
    readOptions(f.NS, m_NS.options);
    f.NPrenom = m_prenom->currentText();
    f.Npoids = m_poids->text();
    f.note = m_note->toPlainText();
    f.delivery = m_date->enteredDate();
    f.lieu = m_lieu->currentText();
    return f;
}

SuiviHeader FollowUpWindow::headerNow() const
{
    SuiviHeader h;
    h.nom = m_nom->text();
    h.sero = m_sero->text();
    h.ecn = m_ECN->text();
    return h;
}

// The plain-text summary used by copy, mail and the toolbar's copy prompt.
QString FollowUpWindow::texteSUIVI() const
{
    return followup::texteSUIVI(fields(), headerNow());
}

QString FollowUpWindow::listPath(const QString& file) const
{
    return m_record.state().configFolder + QLatin1Char('/') + file;
}

void FollowUpWindow::loadLists()
{
    listfiles::load(m_prenom, listPath(kPrenomsFile));
    listfiles::load(m_lieu, listPath(kMaternitesFile));
}

void FollowUpWindow::fitToContent()
{
    // The content's settled size hint, plus what the window adds around its central widget.
    const QSize content = windowfit::settledSizeHint(m_content);
    // As wide as the whole sheet, also while "Perdue de vue" leaves only the patient's frame.
    const QMargins margins = m_content->layout()->contentsMargins();
    const int width = qMax(content.width(), m_main->sizeHint().width() + margins.left() + margins.right());
    const QSize wanted = QSize(width, content.height()) + windowfit::aroundCentral(this);
    if (!isVisible()) {
        // Shown next over its owner, inside the screen.
        windowfit::fitOnScreen(this, wanted, parentWidget(), windowfit::Placement::OverOwner);
    } else {
        windowfit::refitOnScreen(this, wanted);
    }
}

// --- Commands ------------------------------------------------------------------------------

void FollowUpWindow::openSheet()
{
    // Refreshes only the title and header from the record's current state; the sheet's values stay
    // as they were restored or edited.
    const ProgramState& state = m_record.state();
    const PregnancySnapshot s = m_record.snapshot();
    const QString recordName = api_Profiles::stripNul(state.recordName);
    setWindowTitle(QStringLiteral("Fiche de suivi du Risque T21 pour \"") + widgetprops::captionText(recordName) +
                   QStringLiteral("\""));
    m_patient->setTitle(QStringLiteral("Dossier"));
    // Name, serology and echo lines are computed from the record's snapshot.
    const SuiviHeader h = header(recordName, s.dt_DDN, s.Age, s.rr_AGE, s.rr_MS, s.listLABOS, s.CN, s.rr_CN);
    m_nom->setText(h.nom);
    m_sero->setText(h.sero);
    m_ECN->setText(h.ecn);
    fitToContent();
    show();
    raise();
    activateWindow();
}

void FollowUpWindow::restore()
{
    // While this is set, putIntoRecord writes nothing, so the widget changes below are not taken
    // for edits.
    m_restoring = true;
    loadLists();
    const model::IniText file = m_record.record().view();
    // Nombre counts the stored values; without it nothing is read and the widgets keep what they
    // already show.
    const int n = file.text(kSection, QStringLiteral("Nombre"), QStringLiteral("0")).toInt();
    if (n > 0) {
        QStringList values;
        // Key "i" gives the name of the key whose text is value i; an empty name keeps value i's
        // place with an empty text, and no more values are read than valueKeyNames lists.
        for (int i = 1; i <= n && i <= valueKeyNames().size(); ++i) {
            const QString key = file.text(kSection, QString::number(i));
            values.append(key.isEmpty() ? QString() : file.text(kSection, key));
        }
        const SuiviRestore r = restoreFrom(values, file.text(kSection, kExactCommentKey));
        // Changes a box only when its stored value differs, then runs its reaction as a click
        // would; an absent value leaves the box alone.
        auto setBox = [this](QCheckBox* box, const std::optional<bool>& value, void (FollowUpWindow::*reaction)(int), int i) {
            if (value && *value != box->isChecked()) {
                box->setChecked(*value);
                (this->*reaction)(i);
            }
        };
        // Perdue is handled on its own because onPerdue takes no index.
        if (r.perdue && *r.perdue != m_perdue->isChecked()) {
            m_perdue->setChecked(*r.perdue);
            onPerdue();
        }
        setBox(m_GC, r.GC, &FollowUpWindow::onGC, 0);
        setOptions(m_GO, r.GO, &FollowUpWindow::onGO);
        // Order matters, because a reaction resets what follows it: AO before AOO, EC before EO
        // and ET, IC before IO, NC before NO and NT. The reverse order would wipe the restored
        // values.
        setOptions(m_AO, r.AO, &FollowUpWindow::onAO);
        setOptions(m_AOO, r.AOO, &FollowUpWindow::onAOO);
        setOptions(m_CO, r.CO, &FollowUpWindow::onCO);
        m_CT->setText(r.CT);
        setBox(m_EC, r.EC, &FollowUpWindow::onEC, 0);
        setOptions(m_EO, r.EO, &FollowUpWindow::onEO);
        m_ET->setText(r.ET);
        if (r.IC) {
            setBox(m_IC[0], (*r.IC)[0], &FollowUpWindow::onIC, 0);
            setBox(m_IC[1], (*r.IC)[1], &FollowUpWindow::onIC, 1);
        }
        setOptions(m_IO, r.IO, &FollowUpWindow::onIO);
        m_ISA->setText(r.ISA);
        setBox(m_NC, r.NC, &FollowUpWindow::onNC, 0);
        setOptions(m_NO, r.NO, &FollowUpWindow::onNO);
        m_NT->setText(r.NT);
        m_poids->setText(r.Npoids);
        setOptions(m_NS, r.NS, &FollowUpWindow::onNS);
        m_note->setPlainText(r.note);
        m_prenom->setEditText(r.NPrenom);
        // A missing or unreadable date leaves the box blank.
        const auto date = textforms::parseDate(file.text(kSection, QStringLiteral("ACCOUCHEMENT_DATE")));
        if (date)
            m_date->setDate(*date);
        else
            m_date->clearBlank();
        m_lieu->setEditText(file.text(kSection, QStringLiteral("ACCOUCHEMENT_LIEU")));
    }
    m_restoring = false;
    // What the sheet shows now is the record's: a change from here on is the user's.
    m_generation = m_record.record().generation();
    // The values now shown become the baseline for isModified and for the tracker.
    takeAsShown();
    // Opened last, so input changes only start counting from here.
    m_open = true;
}

// m_before keeps the record's raw section texts under upper-cased keys for takeBackChanges;
// m_shown keeps the sheet's values.
void FollowUpWindow::takeAsShown()
{
    m_before.clear();
    for (const QString& key : m_record.record().keys(kSection))
        m_before.insert(key.toUpper(), m_record.record().text(kSection, key));
    m_shown = recordValues();
    m_edits.loaded(m_shown, m_generation);
}

bool FollowUpWindow::save()
{
    const ProgramState& state = m_record.state();
    // Only the record the sheet shows.
    if (m_record.record().generation() != m_generation)
        return false;
    QStringList errors;
    // A list that fails to save is reported after the record is saved; it does not stop the save.
    if (!listfiles::save(m_prenom, listPath(kPrenomsFile)) || !listfiles::save(m_lieu, listPath(kMaternitesFile)))
        errors.append(QStringLiteral("Listes non enregistrées dans ") + state.configFolder);

    const QString prenom = m_prenom->currentText().trimmed();
    const QString recordName = api_Profiles::stripNul(state.recordName);
    // For a typed first name, the count under that name's section goes up by one at each save, and
    // the record's name is stored there with the snapshot's date.
    if (!prenom.isEmpty()) {
        const QString ini = listPath(kPrenomsIni);
        const int count = api_Profiles::readIniText(prenom, {}, QStringLiteral("0"), ini).toInt();
        if (!api_Profiles::writeIniValues({{prenom, {}, QString::number(count + 1)},
                                           {prenom, recordName, textforms::dateText(m_record.snapshot().DT_DATE)}},
                                          ini))
            errors.append(api_Profiles::lastError());
    }

    // The whole sheet into the record, then the record through the one save.
    m_record.record().setValues(recordValues());
    // The record is saved only when it has changes; a failed save returns before errors are shown
    // and before the baseline moves.
    if (m_record.isModified() && !m_record.saveRecord())
        return false;
    if (!errors.isEmpty())
        prompts::msgBox(errors.join(QStringLiteral("\r\n")), QStringLiteral("SAUVEGARDE"), Icon::Warning);
    // The saved values become the new baseline, so closing does not ask again.
    takeAsShown();
    return true;
}

// PRENOMS section: the empty key holds the count, and keys 1 to n hold the list's entries in
// order, e.g. "1", "2", "3" for three names.
void FollowUpWindow::SauvePRENOMS_INI()
{
    QList<api_Profiles::IniValue> values;
    const QString section = QStringLiteral("PRENOMS");
    values.append({section, {}, QString::number(m_prenom->count())});
    for (int i = 0; i < m_prenom->count(); ++i)
        values.append({section, QString::number(i + 1), m_prenom->itemText(i)});
    if (!api_Profiles::writeIniValues(values, listPath(kPrenomsIni)))
        prompts::msgBox(api_Profiles::lastError(), QStringLiteral("SauvePRENOMS_INI"), Icon::Error);
}

void FollowUpWindow::copy()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(texteSUIVI());
}

void FollowUpWindow::htmlState()
{
    const ProgramState& state = m_record.state();
    const QString recordName = api_Profiles::stripNul(state.recordName);
    const QString page = htmlPage(fields(), headerNow(), m_record.statusPanel(QStringLiteral("MSG")));
    const QString path = state.workFolder + QLatin1Char('/') + htmlFileName(recordName);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A sheet without a record name writes nothing and reports that instead; otherwise the page is
    // written as Windows-1252 bytes.
    const QString error = recordName.isEmpty() ? QStringLiteral("Fiche T21 sans nom") : wholefile::write(path, windows1252::encode(page));
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        prompts::msgBox(error, QStringLiteral("ECRITURE IMPOSSIBLE"), Icon::Error);
        return;
    }
    desktop::shellOpen(path);
    // The rendered page lands on the clipboard directly, as rich text and as plain text.
    QTextDocument rendered;
    rendered.setHtml(page);
    auto* data = new QMimeData;
    data->setHtml(page);
    data->setText(rendered.toPlainText());
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(data);
}

void FollowUpWindow::print()
{
    // The toolbar stays hidden from the question until printing ends, whatever the answer.
    m_toolbar->hide();
    if (prompts::msgBox(QStringLiteral("Voulez vous imprimer le formulaire ?"), QStringLiteral("IMPRESSION"),
                        Icon::Question, Buttons::OkCancel) == Answer::Ok) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        // Prints m_content laid out to the page; on failure, error holds the message shown.
        const bool printed = printing::printLaidOutToPage(m_content, nullptr, &error);
        QApplication::restoreOverrideCursor();
        if (!printed)
            prompts::msgBox(error, QStringLiteral("IMPRESSION"), Icon::Error);
    }
    m_toolbar->show();
}

void FollowUpWindow::sendMail(bool copyFirst)
{
    // One mail window at a time: a request while one is open does nothing.
    if (m_mail)
        return;
    // The summary is taken before the copy, so both carry the same text.
    const QString summary = texteSUIVI();
    if (copyFirst)
        copy();
    m_mail = new MailWindow(m_record.state().appIniFile, this);
    // As wide as the sheet.
    m_mail->resize(width(), m_mail->height());
    m_mail->setMessage(summary);
    // The sheet is saved once the mail window closed, whatever became of the mail.
    connect(m_mail, &QDialog::finished, this, [this] {
        if (!m_closing)
            save();
    });
    // open() shows the dialog window-modal and returns at once; the save runs later, from
    // finished.
    m_mail->open();
}

void FollowUpWindow::closeSheet()
{
    m_record.showMainWindow();
    close();
}

void FollowUpWindow::discard()
{
    // With m_open cleared, isModified is false and putIntoRecord writes nothing; m_closing skips
    // the close questions, the list save and the mail's save.
    m_open = false;
    m_closing = true;
    if (m_mail)
        m_mail->deleteLater();
    close();
}

void FollowUpWindow::closeEvent(QCloseEvent* event)
{
    // A visible mail window keeps the sheet open.
    if (m_mail && m_mail->isVisible()) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        // Set first, so the mail handler and a second close do not run this block again.
        m_closing = true;
        // Cancel does not keep the window open: it takes the sheet's changes back out of the
        // record before the window closes.
        if (isModified()) {
            if (prompts::msgBox(QStringLiteral("Voulez vous les sauvegarder ?"), QStringLiteral("Les données de suivi ont été modifiées"),
                                Icon::Question, Buttons::OkCancel)
                == Answer::Ok)
                save();
            else
                takeBackChanges();
        }
        m_open = false;
        // The first-name list is written on every close that reaches here, modified or not.
        SauvePRENOMS_INI();
    }
    // The main window is shown again whichever way the sheet closes; WA_DeleteOnClose then deletes
    // the sheet.
    m_record.showMainWindow();
    QMainWindow::closeEvent(event);
}

} // namespace followup
