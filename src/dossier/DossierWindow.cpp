/*
 * Builds the record window's controls, fills them from the open record, and from then on mirrors
 * each field change into that record. At load, header labels come from the record's snapshot and
 * the section values from its text view, and m_edits keeps what was loaded as the baseline that
 * putIntoRecord compares against. Street, town and the trisomy-21 answer flow the other way
 * through takeSharedValues when the record changes elsewhere, with m_taking stopping the echo.
 * Clicks on option pairs run the risk-item rules that restyle frame captions. Closing puts the
 * values in and saves unless the window was discarded.
 */
#include "dossier/DossierWindow.h"

#include "core/CommandBinding.h"
#include "core/IdentityInput.h"
#include "core/InputWatch.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "dossier/ObstetricGridEditor.h"
#include "dossier/RiskFactorRules.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "records/RecordCommands.h"
#include "records/RecordKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

using prompts::Icon;

namespace dossier {

namespace {

const QString kSaveTitle = QStringLiteral("DOSSIER MEDICAL");

// Colour, point size and relief all come from captionStyle; the colour goes into the palette's
// WindowText so the caption text shows it, and colour and relief are also kept as the dynamic
// properties foreColour and relief on the frame.
void applyCaptionStyle(QGroupBox* frame, bool emphasised)
{
    const CaptionStyle style = captionStyle(emphasised);
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, style.colour);
    frame->setPalette(p);
    frame->setProperty("foreColour", style.colour);
    QFont f = frame->font();
    f.setPointSize(style.pointSize);
    frame->setFont(f);
    frame->setProperty("relief", style.relief);
}

// An invalid or null date gives an empty text, so a label such as "Conception le " simply ends
// blank.
QString shortDate(const QDate& d)
{
    return d.isValid() ? textforms::dateText(d) : QString();
}

} // namespace

// The grid editor needs TAB_OBS and SaisieTEXT, so it is made after buildDossierWidgets; Load_INI
// fills the fields before the record editor hook, the input watch and the changed connection
// exist.
DossierWindow::DossierWindow(OpenRecord& record, RecordCommands& commands, std::function<void(const QString&)> openMemo)
    : QMainWindow(record.mainWindow(), Qt::Window)
    , m_record(record)
    , m_commands(commands)
    , m_openMemo(std::move(openMemo))
{
    setObjectName(QStringLiteral("frm_DOSSIER"));
    setWindowTitle(QStringLiteral("DOSSIER MEDICAL"));
    // The window is deleted once closed, after closeEvent has put its values in and saved.
    setAttribute(Qt::WA_DeleteOnClose);
    m_w = buildDossierWidgets(this);
    m_grid = new ObstetricGridEditor(m_w.TAB_OBS, m_w.SaisieTEXT);
    for (QLineEdit* field : {m_w.RUE, m_w.VILLE})
        identityinput::install(field);
    connectRules();
    connectCommands();
    Load_INI();
    // Every change of a field goes into the open record at once; the street, the town and
    // the trisomy-21 history, which the main window edits too, follow the record.
    m_record.record().addEditor(this, [this] { putIntoRecord(); });
    inputwatch::watchInputs(this, [this] { putIntoRecord(); });
    connect(&m_record.record(), &model::PregnancyRecord::changed, this, &DossierWindow::takeSharedValues);
}

DossierWindow::~DossierWindow() = default;

// The gestation count drives both the label and how many GROSSESSE_n rows are read: Geste "3"
// gives "3 Geste …" and rows GROSSESSE_1 to GROSSESSE_3, a Geste that is not a number gives 0
// rows. m_edits.loaded then records the values as shown and the record's generation.
void DossierWindow::Load_INI()
{
    const PregnancySnapshot s = m_record.snapshot();
    const ProgramState& state = m_record.state();
    m_w.CADRE_Signaletique->setTitle(
        widgetprops::captionText(QStringLiteral("Signalétique [") + api_Profiles::stripNul(state.recordName) + QStringLiteral("]")));
    m_w.NOM->setText(s.TITRE + QLatin1Char(' ') + s.Nom + QLatin1Char(' ') + s.Prenom);
    m_w.DDN->setText(shortDate(s.dt_DDN));
    m_w.AGE->setText(s.Age);
    m_w.RUE->setText(s.RUE);
    m_w.VILLE->setText(s.VILLE);
    const int g = gestationCount(s.Geste);
    m_w.GESTEPARE->setText(gestePareText(g, s.Pare));
    widgetprops::setTag(m_w.GESTEPARE, QString::number(g));
    m_w.DDR->setText(QStringLiteral("Dernières Règles le ") + shortDate(s.dt_DDR));
    m_w.DDG->setText(QStringLiteral("Conception le ") + shortDate(s.DT_DDG));
    // The due date shown is the conception date moved nine months on through textforms::addMonths.
    m_w.DPA->setText(QStringLiteral("Accouchement prévu autour du ") + shortDate(textforms::addMonths(s.DT_DDG, 9)));
    apply(readDossier(m_record.record().view(), g, clock_service::today()));
    m_edits.loaded(recordValues(), m_record.record().generation());
}

// Street and town go into both the IDENTITE and the T21 sections so the two copies stay equal, the
// town upper-cased: "lyon" typed is stored as "LYON" in both.
QList<api_Profiles::IniValue> DossierWindow::recordValues() const
{
    QList<api_Profiles::IniValue> out = dossierIniValues(values());
    namespace k = records::keys;
    const QString rue = m_w.RUE->text();
    const QString ville = m_w.VILLE->text().toUpper();
    out.append({{k::IDENTITE, k::RUE, rue}, {k::T21, k::RUE, rue}, {k::IDENTITE, k::VILLE, ville}, {k::T21, k::VILLE, ville}});
    return out;
}

// After discard nothing more goes in, and while takeSharedValues is setting fields their change
// signals must not push half-updated values back.
void DossierWindow::putIntoRecord()
{
    if (m_discarded || m_taking)
        return;
    // Only what was changed here: a value this window could not read (or did not find) stays
    // in the record as it is until the user sets it.
    m_edits.putInto(m_record.record(), recordValues());
}

// Each shared value is read with the field's own text as the default, so a key absent from the
// record leaves the field as it is. The town is compared upper-cased, because recordValues stores
// it that way: field "lyon" and record "LYON" cause no setText. m_taking holds off putIntoRecord
// during the updates; one call at the end then stores the result.
void DossierWindow::takeSharedValues()
{
    if (m_discarded || m_taking)
        return;
    m_taking = true;
    namespace k = records::keys;
    const model::IniText record = m_record.record().view();
    const QString rue = record.text(k::IDENTITE, k::RUE, m_w.RUE->text());
    const QString ville = record.text(k::IDENTITE, k::VILLE, m_w.VILLE->text());
    if (rue != m_w.RUE->text())
        m_w.RUE->setText(rue);
    if (ville != m_w.VILLE->text().toUpper())
        m_w.VILLE->setText(ville);
    const std::optional<bool> t21 = readDossierAnswer(k::ATCD_T21, record);
    // An absent or unreadable trisomy-21 answer in the record never clears the one shown; a
    // different answer is set and its rule reruns so the frame's caption follows.
    if (t21 && t21 != m_w.atcd_T21.answer()) {
        m_w.atcd_T21.setAnswer(t21);
        MAJ_ACTD_T21();
    }
    m_taking = false;
    // What now shows here is the record's: later edits of these fields are this window's.
    putIntoRecord();
}

namespace {

// The option pair of each yes/no answer.
struct FlagOption {
    // Pairs each option pair of the window with its value in DossierValues; apply and values both
    // walk this list, so one entry carries a flag both ways.
    OptionPair DossierWidgets::*option;
    std::optional<bool> DossierValues::*value;
};

// Twelve entries; Varicelle and CMV have none, so apply and values leave those pairs untouched.
const QList<FlagOption>& flagOptions()
{
    using W = DossierWidgets;
    using V = DossierValues;
    static const QList<FlagOption> options = {
        {&W::RHESUS, &V::rhesusPositive}, {&W::TOXOPLASMOSE, &V::toxoplasmosisPositive},
        {&W::RUBEOLE, &V::rubellaPositive}, {&W::SYPHILIS, &V::syphilisPositive},
        {&W::VIH, &V::hivPositive},       {&W::atcd_T21, &V::atcdT21},
        {&W::atcd_NFTN, &V::atcdNftn},    {&W::B9, &V::folicAcid},
        {&W::ALCOOL, &V::alcohol},        {&W::TOXICO, &V::drugUse},
        {&W::Diabete, &V::atcdDiabetes},  {&W::tabac, &V::tobacco},
    };
    return options;
}

} // namespace

// setAnswer does not emit the clicked signals the rules listen to, so every rule is run here after
// the flags are set, giving the loaded answers their caption styles and the anti-D frame its
// visibility.
void DossierWindow::apply(const DossierValues& v)
{
    m_w.chk_sterilite->setChecked(v.sterilite);
    m_w.combo_sterilite_type->setEditText(v.sterilityType);
    m_w.Poids_INITIAL->setText(v.poidsInitial);
    m_w.TA_INITIALE->setText(v.taInitiale);
    m_grid->fill(v.pregnancies);
    m_w.GROUPE->setEditText(v.groupe);
    for (const FlagOption& flag : flagOptions())
        (m_w.*flag.option).setAnswer(v.*flag.value);
    m_w.chk_OMS_fait->setChecked(v.glycaemiaDone);
    m_w.glycemie_a_jeun->setText(v.glycaemiaFasting);
    m_w.glycemie_post_charge->setText(v.glycaemiaPostLoad);
    for (const RiskItem& item : riskItems())
        runRule(item);
    m_w.maladies->setPlainText(v.maladies);
    m_w.TTT->setPlainText(v.treatments);
    m_w.combo_rho->setEditText(v.rhophyllac);
    m_w.chk_RHO->setChecked(v.rhoDone);
    m_w.DATE_RHO->setDate(v.rhoDate);
}

// Reads every persisted field back from the controls; the rows come from the grid, one per grid
// row below the titles.
DossierValues DossierWindow::values() const
{
    DossierValues v;
    v.sterilite = m_w.chk_sterilite->isChecked();
    v.sterilityType = m_w.combo_sterilite_type->currentText();
    v.poidsInitial = m_w.Poids_INITIAL->text();
    v.taInitiale = m_w.TA_INITIALE->text();
    v.groupe = m_w.GROUPE->currentText();
    for (const FlagOption& flag : flagOptions())
        v.*flag.value = (m_w.*flag.option).answer();
    v.pregnancies = m_grid->rows();
    v.glycaemiaDone = m_w.chk_OMS_fait->isChecked();
    v.glycaemiaFasting = m_w.glycemie_a_jeun->text();
    v.glycaemiaPostLoad = m_w.glycemie_post_charge->text();
    v.maladies = m_w.maladies->toPlainText();
    v.treatments = m_w.TTT->toPlainText();
    v.rhophyllac = m_w.combo_rho->currentText();
    v.rhoDone = m_w.chk_RHO->isChecked();
    v.rhoDate = m_w.DATE_RHO->date();
    return v;
}

// The patient folder step runs on every call; the result is true when the record was not modified
// or its save succeeded.
bool DossierWindow::save()
{
    // The patient folder's own failure is the main window's to report at its saves.
    m_commands.patientFolderStep();
    // The whole record, through the one save, and only when something changed.
    return !m_record.isModified() || m_record.saveRecord();
}

void DossierWindow::discard()
{
    m_discarded = true;
    close();
}

// A window that is not discarded always puts its values in, but only a visible one saves. The
// close is accepted whatever save returns, and only a visible window brings the main window back.
void DossierWindow::closeEvent(QCloseEvent* event)
{
    if (!m_discarded) {
        putIntoRecord();
        if (isVisible())
            save();
    }
    event->accept();
    // A window discarded while hidden (made for reading its fields) leaves the main window be.
    if (isVisible())
        m_record.showMainWindow();
}

// Each routine looks up the risk item of its own name; a name riskItem does not know does nothing.
void DossierWindow::MAJ_RHESUS() { runRule("MAJ_RHESUS"); }
void DossierWindow::MAJ_TOXOPLASMOSE() { runRule("MAJ_TOXOPLASMOSE"); }
void DossierWindow::MAJ_RUBEOLE() { runRule("MAJ_RUBEOLE"); }
void DossierWindow::MAJ_SYPHILIS() { runRule("MAJ_SYPHILIS"); }
void DossierWindow::MAJ_VIH() { runRule("MAJ_VIH"); }
void DossierWindow::MAJ_ACTD_T21() { runRule("MAJ_ACTD_T21"); }
void DossierWindow::MAJ_ATCD_NFTN() { runRule("MAJ_ATCD_NFTN"); }
void DossierWindow::MAJ_B9() { runRule("MAJ_B9"); }
void DossierWindow::MAJ_TABAC() { runRule("MAJ_TABAC"); }
void DossierWindow::MAJ_ALCOOL() { runRule("MAJ_ALCOOL"); }
void DossierWindow::MAJ_TOXICO() { runRule("MAJ_TOXICO"); }

void DossierWindow::runRule(const char* routine)
{
    if (const RiskItem* item = riskItem(QString::fromLatin1(routine)))
        runRule(*item);
}

// The frame is emphasised only when the pair is answered and isEmphasised holds for that answer;
// an unanswered pair gets the plain style. For the rhesus, cadre_RHO shows only for an explicit
// negative: an unanswered rhesus (no value) does not compare equal to false and hides it.
void DossierWindow::runRule(const RiskItem& item)
{
    OptionPair* pair = m_w.pair(QString::fromLatin1(item.pair));
    if (!pair)
        return;
    const std::optional<bool> answer = pair->answer();
    applyCaptionStyle(pair->frame, answer && isEmphasised(item, *answer));
    // A negative rhesus opens the anti-D prevention.
    if (pair == &m_w.RHESUS)
        m_w.cadre_RHO->setVisible(answer == false);
}

// Rules are bound to clicked, which only a user's click emits, not setAnswer; each lambda holds a
// reference into the list riskItems returns.
void DossierWindow::connectRules()
{
    for (const RiskItem& item : riskItems()) {
        OptionPair* pair = m_w.pair(QString::fromLatin1(item.pair));
        for (QRadioButton* option : {pair->marked, pair->other})
            connect(option, &QRadioButton::clicked, this, [this, &item] { runRule(item); });
    }
    // CMV and varicella belong to the toxoplasmosis and rubella groups: a click on them runs
    // those routines, which read only the toxoplasmosis or rubella answer.
    for (QRadioButton* option : {m_w.CMV.marked, m_w.CMV.other})
        connect(option, &QRadioButton::clicked, this, &DossierWindow::MAJ_TOXOPLASMOSE);
    for (QRadioButton* option : {m_w.Varicelle.marked, m_w.Varicelle.other})
        connect(option, &QRadioButton::clicked, this, &DossierWindow::MAJ_RUBEOLE);

    // toggled also follows setChecked, so a box ticked at load shows its date, type list or
    // glycaemia frame; the clicked handlers move the focus only on a user's tick.
    connect(m_w.chk_RHO, &QCheckBox::toggled, m_w.DATE_RHO, &QWidget::setVisible);
    connect(m_w.chk_sterilite, &QCheckBox::toggled, m_w.combo_sterilite_type, &QWidget::setVisible);
    connect(m_w.chk_sterilite, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            m_w.combo_sterilite_type->setFocus();
    });
    connect(m_w.chk_OMS_fait, &QCheckBox::toggled, m_w.cadre_OMS_fait, &QWidget::setVisible);
    connect(m_w.chk_OMS_fait, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            m_w.glycemie_a_jeun->setFocus();
    });
    // The diabetes frame is shown or hidden from the post-load value once editing it ends, as
    // showsDiabetesFrame decides.
    connect(m_w.glycemie_post_charge, &QLineEdit::editingFinished, this, [this] {
        m_w.cadre_diabete->setVisible(showsDiabetesFrame(m_w.glycemie_post_charge->text()));
    });
    for (QLineEdit* box : {m_w.glycemie_a_jeun, m_w.glycemie_post_charge})
        box->installEventFilter(this);
}

// The selection is set in a zero-delay timer so that it lands after the line edit's own focus
// handling. A mouse click selects 4 characters from where the click put the cursor; any other
// focus reason selects from the start, so tabbing into "1.05" selects all of it.
bool DossierWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Entering a glycaemia selects 4 characters from the insertion point: typing replaces them.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QTimer::singleShot(0, box, [box, reason] {
            const int from = reason == Qt::MouseFocusReason ? box->cursorPosition() : 0;
            box->setSelection(from, 4);
        });
    } else if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A printable character refused by acceptsGlycaemiaCharacter beeps and is swallowed; a
        // comma reaches the conversion below only when that check accepts it.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace && text.at(0).isPrint()
            && !acceptsGlycaemiaCharacter(text.at(0))) {
            QApplication::beep();
            return true;
        }
        // The decimal comma typed the French way is stored as the record's point.
        if (text == QStringLiteral(",")) {
            box->insert(QStringLiteral("."));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Toolbar buttons named "Print" and "Close" trigger the menu actions, so each command has one
// path; Escape closes like the Close command and so goes through closeEvent and its save.
void DossierWindow::connectCommands()
{
    connect(m_w.mnu_EXPLORE_DOS, &QAction::triggered, &m_commands, &RecordCommands::explorePatientFolder);
    connect(m_w.mnuSAVE, &QAction::triggered, this, &DossierWindow::save);
    connect(m_w.mnuPRINT, &QAction::triggered, this, &DossierWindow::print);
    connect(m_w.mnuCLOSE, &QAction::triggered, this, &QWidget::close);
    // Without a memo callback the command stays disabled; with one it opens the memo of the key
    // "DOSSIER".
    m_w.mnu_MEMO->setEnabled(static_cast<bool>(m_openMemo));
    connect(m_w.mnu_MEMO, &QAction::triggered, this, [this] {
        if (m_openMemo)
            m_openMemo(QStringLiteral("DOSSIER"));
    });
    for (QAction* a : m_w.Toolbar1->actions()) {
        if (a->objectName() == QStringLiteral("Print"))
            connect(a, &QAction::triggered, m_w.mnuPRINT, &QAction::trigger);
        else if (a->objectName() == QStringLiteral("Close"))
            connect(a, &QAction::triggered, m_w.mnuCLOSE, &QAction::trigger);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// A printing failure is reported with the error text printWidgetImage gives.
void DossierWindow::print()
{
    // At once, without a question: the client area as it is shown.
    QString error;
    if (!printing::printWidgetImage(centralWidget(), nullptr, &error))
        prompts::msgBox(error, QStringLiteral("mnuPRINT"), Icon::Error);
}

} // namespace dossier
