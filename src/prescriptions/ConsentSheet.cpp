/*
 * Builds and runs the Triplo test consent sheet: a fixed page measured in twips, holding frames,
 * placeholder labels and yes/no option groups, which openSheet fills from the open record. Labels
 * and options are found again by object name through setLabel and option(), so the names given in
 * buildPage are the keys every later step uses. The parameter options mirror ConsentParameters
 * through answerPairs. Each input change writes them into the record through m_edits, but only
 * while m_parametersKnown is set, and openSheet sets it only after showing the record's answers.
 * Saving, printing and closing each push the current answers first, and closing also shows the
 * main window again.
 */
#include "prescriptions/ConsentSheet.h"

#include "core/OptionAnswer.h"

#include "calendar/Prescriber.h"
#include "core/InputWatch.h"
#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "platform/Clock.h"
#include "core/TwipSheet.h"
#include "core/WidgetProps.h"
#include "platform/FormPrinting.h"
#include "platform/Paths.h"
#include "platform/Ini.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "prescriptions/SheetNavigation.h"

#include <array>
#include <functional>

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>

namespace prescriptions {

namespace {

// Twips, like every position and size on the page; the constructor fixes the window to this page.
constexpr int kSheetWidth = 11000; // twips
constexpr int kSheetHeight = 15750;

using calendar::PrescriberLine;
using twips::frame;
using twips::label;
using twips::place;
using twips::sized;

// A borderless block holding other frames.
QWidget* block(QWidget* parent, const QString& name, int l, int t, int w, int h)
{
    // Unlike frame(), this block has no caption and no border; it only positions its children in
    // twips.
    auto* b = new QWidget(parent);
    b->setObjectName(name);
    place(b, l, t, w, h);
    return b;
}

void boxed(QLabel* lb)
{
    lb->setFrameShape(QFrame::Box);
    lb->setAlignment(Qt::AlignCenter);
}

// White bold text on a dark band, centred.
void band(QLabel* lb, const QColor& back, qreal points)
{
    // The background is painted only because autofill is set on the next line; a label draws none
    // by default.
    widgetprops::setColours(lb, back, Qt::white);
    lb->setAutoFillBackground(true);
    lb->setAlignment(Qt::AlignCenter);
    lb->setFont(sized(lb->font(), points, true));
}

// One of the parameters: a frame holding options named `name`(0), `name`(1)... in order.
// A question's options, none ticked: a sheet answers only what the record or the user does.
void options(QWidget* parent, const QString& name, const QString& caption, const QStringList& captions, int l, int t,
             int w, int h)
{
    // The frame is named Frame_ followed by the question's name, e.g. Frame_tabac, and holds
    // tabac(0) and tabac(1).
    QGroupBox* g = frame(parent, QStringLiteral("Frame_") + name, caption, l, t, w, h);
    auto* row = new QHBoxLayout(g);
    row->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions.at(i), g);
        // option() rebuilds exactly this name(index) form, so the two must change together.
        option->setObjectName(name + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'));
        row->addWidget(option);
    }
}

} // namespace

ConsentSheet::ConsentSheet(OpenRecord& record, SheetNavigation& nav)
    : QMainWindow(record.mainWindow(), twips::kSheetWindowFlags),
      m_record(record), m_nav(nav)
{
    setObjectName(QStringLiteral("FrmInfo_TRIPLO"));
    setWindowTitle(QStringLiteral("Consentement éclairé pour Triplo Test"));
    // Qt deletes the sheet after it closes; its state does not outlive a close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus();
    buildPage();
    // Needs the built page, so it comes after buildPage; the input watch that follows also needs
    // every input to exist.
    twips::fixToPage(this, m_page);
    // An answer changed goes into the open record at once.
    inputwatch::watchInputs(m_page, [this] { putIntoRecord(); });
}

void ConsentSheet::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFICHIER"));
    connect(addMenuCommand(this, file, "mnu_SAVE", QStringLiteral("&Enregistrer"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &ConsentSheet::save);
    file->addSeparator();
    connect(addMenuCommand(this, file, "mnu_print_config", QStringLiteral("&Configurer l'impression")), &QAction::triggered, this,
            [] { prompts::service().pageSetup(printing::sharedPrinter()); });
    connect(addMenuCommand(this, file, "mnu_print", QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &ConsentSheet::printSheet);
    file->addSeparator();
    connect(addMenuCommand(this, file, "mnu_CLOSE", QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &QWidget::close);

    QMenu* ordos = menuBar()->addMenu(QStringLiteral("&Ordonnances"));
    ordos->setObjectName(QStringLiteral("mnuORDOS"));
    auto toTriploRequest = [this] {
        // close() runs closeEvent, which writes the answers and shows the main window. With
        // WA_DeleteOnClose the object is deleted only later through the event loop, so m_nav is
        // still reachable on the next line.
        close();
        m_nav.openTriploRequest();
    };
    connect(addMenuCommand(this, ordos, "mnu_OrdoTriplo", QStringLiteral("Ordonnance &Triplotest")), &QAction::triggered, this,
            toTriploRequest);
    // Morpho only hides the sheet, after opening the morpho request, so the sheet and its answers
    // stay alive.
    connect(addMenuCommand(this, ordos, "mnuMORPHO", QStringLiteral("&Morpho")), &QAction::triggered, this, [this] {
        m_nav.openMorphoRequest();
        hide();
    });

    // Kept in m_fieldsMenu so that eventFilter can pop it up on a right click.
    m_fieldsMenu = menuBar()->addMenu(QStringLiteral("&Modifier Valeurs"));
    m_fieldsMenu->setObjectName(QStringLiteral("mnu_CHAMPS"));
    connect(addMenuCommand(this, m_fieldsMenu, "opt_med_nom", QStringLiteral("&Nom du médecin")), &QAction::triggered, this,
            &ConsentSheet::editPrescriberName);
    connect(addMenuCommand(this, m_fieldsMenu, "opt_med_ad", QStringLiteral("&Adresse du médecin")), &QAction::triggered, this,
            &ConsentSheet::editPrescriberAddress);
    connect(addMenuCommand(this, m_fieldsMenu, "mnu_DDG", QStringLiteral("Date de conception")), &QAction::triggered, this,
            &ConsentSheet::editStartOfPregnancy);

    // The menu bar commands repeat Imprimer and the Triplo request, sharing the same slots and
    // lambda.
    connect(addMenuBarCommand(this, "mnu_triplo_print", QStringLiteral("[&IMPRIMER]")), &QAction::triggered, this,
            &ConsentSheet::printSheet);
    connect(addMenuBarCommand(this, "mnu_Triplo", QStringLiteral("==> &Triplo")), &QAction::triggered, this, toTriploRequest);
}

void ConsentSheet::buildPage()
{
    m_page = twips::addPage(this, QStringLiteral("FrmInfo_TRIPLO_page"), kSheetWidth, kSheetHeight);
    m_page->setFont(sized(m_page->font(), 8, false));
    QWidget* p = m_page;
    const QFont regular = m_page->font();

    // Title block.
    QGroupBox* title = frame(p, QStringLiteral("Frame7"), QString(), 120, 60, 10755, 1215);
    // The third title is the sampling text; the first two are bold (i < 2). The label tops fall at
    // 90, 450 and 810 twips.
    const QString titles[] = {QStringLiteral("ESTIMATION DU RISQUE DE TRISOMIE FOETALE"),
                              QStringLiteral("PAR LES MARQUEURS SERIQUES MATERNELS"),
                              samplingTitle()};
    for (int i = 0; i < 3; ++i) {
        QLabel* lb = label(title, QStringLiteral("Label_titre_%1").arg(i + 1), titles[i], 120, 90 + i * 360, 10515, 345);
        lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lb->setFont(sized(regular, 13.5, i < 2));
    }

    // Prescriber, patient, and the laboratory's label.
    QGroupBox* med = frame(p, QStringLiteral("Frame8"), QStringLiteral("Médecin Prescripteur"), 120, 1320, 4935, 915);
    // A label whose text equals its object name is a placeholder that openSheet replaces; it stays
    // when the record has no name.
    QLabel* name = label(med, QStringLiteral("Label_med_1"), QStringLiteral("Label_med_1"), 120, 210, 4695, 390);
    name->setFont(sized(regular, regular.pointSizeF(), true));
    name->setWordWrap(true);
    label(med, QStringLiteral("Label_med_2"), QStringLiteral("Label_med_2"), 120, 600, 4695, 270);
    frame(p, QStringLiteral("Frame13"), QStringLiteral("Identification de la patiente"), 5580, 1320, 5235, 1935);
    QGroupBox* patient = frame(p, QStringLiteral("framePATIENTE"), QStringLiteral("Pour Mlle / Madame"), 120, 2340, 4935, 915);
    label(patient, QStringLiteral("NOM"), QStringLiteral("NOM"), 120, 240, 4695, 330)->setFont(sized(regular, 10, true));
    label(patient, QStringLiteral("DDN"), QStringLiteral("DDN"), 120, 600, 4695, 255);

    // The sampling window, the ultrasound and the parameters.
    band(label(p, QStringLiteral("label_info_1"), QStringLiteral("A jeun"), 180, 3420, 10515, 315), Qt::black, 12);
    QGroupBox* echo = frame(p, QStringLiteral("FrameECHO"), QStringLiteral("Suivi échographique"), 300, 3900, 10155, 915);
    QLabel* ddg = label(echo, QStringLiteral("Label_echo_DDG"), QStringLiteral("Label_echo_DDG"), 120, 240, 3000, 285);
    band(ddg, Qt::darkGray, regular.pointSizeF());
    label(echo, QStringLiteral("Label_echo_date"), QStringLiteral("Label_echo_date"), 3360, 240, 6675, 285);
    label(echo, QStringLiteral("Label_echo_lcc"), QStringLiteral("Label_echo_lcc"), 120, 570, 4800, 285);
    label(echo, QStringLiteral("Label_echo_cn"), QStringLiteral("Label_echo_cn"), 5040, 570, 4995, 285);

    QGroupBox* param = frame(p, QStringLiteral("FramePARAM"), QStringLiteral("&Paramètres"), 300, 4860, 10155, 1875);
    // non always carries a mnemonic, while oui carries one only in the tobacco question.
    const QString oui = QStringLiteral("Oui"), non = QStringLiteral("&Non");
    // Diabete lists Oui first, so its yes option is index 0. Every other pair lists Non first, so
    // its yes option is index 1, as answerPairs records.
    options(param, QStringLiteral("Diabete"), QStringLiteral("Diabète"), {oui, non}, 120, 240, 4875, 495);
    options(param, QStringLiteral("T21"), QStringLiteral("Antécédents personnel de Trisomie 21"), {non, oui}, 5160, 240, 4875, 495);
    options(param, QStringLiteral("tabac"), QStringLiteral("&Tabac"), {non, QStringLiteral("&Oui")}, 120, 780, 4875, 495);
    options(param, QStringLiteral("folates"), QStringLiteral("Apport en folates"), {non, oui}, 5160, 780, 4875, 495);
    options(param, QStringLiteral("dftn"), QStringLiteral("Antécédents de défaut de fermeture"), {non, oui}, 120, 1320, 4875, 495);
    // The origin options 0 to 2 are addressed by the Origin value cast to int, so option i must
    // stand for the Origin whose value is i.
    options(param, QStringLiteral("Origine"), QStringLiteral("&Origine"),
            {QStringLiteral("&Caucasien"), QStringLiteral("&Asiatique"), QStringLiteral("&Autre")}, 5160, 1320, 4875, 495);

    // The two signed statements.
    QWidget* consent = block(p, QStringLiteral("FrameCONSENTEMENT"), 60, 6840, 10695, 5355);
    QLabel* heading = label(consent, QStringLiteral("Label_info_2"), QStringLiteral("CONSENTEMENT"), 60, 0, 10575, 495);
    boxed(heading);
    heading->setWordWrap(true);
    heading->setFont(sized(regular, 10, true));
    QGroupBox* doctor = frame(consent, QStringLiteral("FrameMEDECIN"), QStringLiteral("Médecin"), 60, 600, 10575, 2040);
    // Empty until openSheet puts in the doctor's statement, which needs the prescriber and the
    // advice rules.
    QLabel* cons1 = label(doctor, QStringLiteral("Label_cons_1"), QString(), 120, 210, 10335, 1440);
    cons1->setWordWrap(true);
    cons1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(doctor, QStringLiteral("label_sign_1"), QString(), 120, 1710, 10335, 270);
    QGroupBox* woman = frame(consent, QStringLiteral("FramePATIENTE2"), QStringLiteral("Patiente"), 60, 2700, 10575, 2640);
    // The patient's statement and signature get their default texts here, and openSheet rewrites
    // them with the advice rules.
    QLabel* cons2 = label(woman, QStringLiteral("label_cons_2"), patientStatement(), 120, 210, 10335, 2070);
    cons2->setWordWrap(true);
    cons2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(woman, QStringLiteral("label_sign_2"), patientSignature(), 120, 2310, 10335, 270);

    // What the laboratory fills in.
    QWidget* lab = block(p, QStringLiteral("FrameLABO"), 60, 12420, 10755, 2355);
    QLabel* labHeading = label(lab, QStringLiteral("Label_labo"),
                               QStringLiteral("A REMPLIR AU MOMENT DU PRELEVEMENT PAR LE LABORATOIRE TRANSMETTEUR"), 60, 0, 10635, 375);
    boxed(labHeading);
    labHeading->setFont(sized(regular, 10, true));
    frame(lab, QStringLiteral("FramePRELEVEMENT"), QStringLiteral("Laboratoire ou se fait le prélèvement"), 60, 480, 4815, 1815);
    // Dotted lines left for the laboratory to fill in by hand on the print.
    label(lab, QStringLiteral("Label_labo_date"),
          QStringLiteral("Date du prélèvement : . . .  / . . . / . . . . . .     Heure . . . : . . ."), 5040, 660, 5595, 285);
    label(lab, QStringLiteral("Label_labo_nom"),
          QStringLiteral("Nom du préleveur  . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "), 5040, 1140, 5595, 285);
    label(lab, QStringLiteral("Label_labo_poids"),
          QStringLiteral("Poids de la patiente (le jour du prélèvement) . . . . . . .  KG"), 5040, 1620, 5595, 285)
        ->setFont(sized(regular, regular.pointSizeF(), true));

    // Double clicks edit the prescriber and the date; the right click over the prescriber's
    // frame shows the "Modifier Valeurs" menu.
    for (QWidget* w : {static_cast<QWidget*>(med), static_cast<QWidget*>(name), med->findChild<QWidget*>(QStringLiteral("Label_med_2")),
                       static_cast<QWidget*>(ddg)})
        w->installEventFilter(this);
}

void ConsentSheet::setLabel(const char* name, const QString& text)
{
    // A missing label is ignored, so a misspelled name simply changes nothing.
    if (auto* lb = m_page->findChild<QLabel*>(QString::fromLatin1(name)))
        lb->setText(text);
}

void ConsentSheet::openSheet()
{
    const QString recordName = api_Profiles::stripNul(m_record.state().recordName);
    setWindowTitle(widgetprops::captionText(consentCaption(recordName)));
    // Cleared first, so that nothing is written into the record while the sheet is being refilled.
    m_parametersKnown = false;

    // Without a name the sheet keeps its placeholders and m_parametersKnown stays false, so
    // putIntoRecord writes nothing and save refuses.
    if (recordName.isEmpty()) {
        prompts::msgBox(QStringLiteral("Nom, Prénom"), QStringLiteral("Données patientes manquantes !!!"), prompts::Icon::Information);
        raiseSheet();
        // The sheet stays with its placeholders; the user completes the identity first.
        m_record.showMainWindow();
        if (QWidget* main = m_record.mainWindow()) {
            main->raise();
            main->activateWindow();
            // Focus goes to the main window's field named Nom, when there is one, so the surname
            // can be typed at once.
            if (QWidget* surname = main->findChild<QWidget*>(QStringLiteral("Nom")))
                surname->setFocus(Qt::OtherFocusReason);
        }
        return;
    }

    // One snapshot feeds every label below.
    const PregnancySnapshot s = m_record.snapshot();
    setLabel("NOM", nameLine(recordName));
    setLabel("DDN", birthLine(s.dt_DDN, s.Age));

    // Each prescriber line is either stored or asked for, proposing the record's doctor or the
    // default address; the name is reused in the doctor's statement.
    const QString prescriber = calendar::storedOrAskedPrescriberLine(PrescriberLine::Name, m_record.doctorName());
    const QString address = calendar::storedOrAskedPrescriberLine(PrescriberLine::Address, calendar::defaultPrescriberAddress());
    setLabel("Label_med_1", prescriber);
    setLabel("Label_med_2", address);

    setLabel("label_info_1", samplingBand(s.DT_DDG));
    // Fitted after its text is set, since the fit depends on the text.
    twips::fitToWidth(m_page->findChild<QLabel*>(QStringLiteral("label_info_1")), 8);
    const EchoLabels echo = echoLabels(s);
    setLabel("Label_echo_DDG", echo.ddg);
    setLabel("Label_echo_date", echo.date);
    setLabel("Label_echo_lcc", echo.lcc);
    setLabel("Label_echo_cn", echo.cn);
    setLabel("Label_info_2", consentHeading());
    // The advice rules are read once and shared by both statements.
    const risktexts::AdviceRules rules = risktexts::adviceRules();
    setLabel("Label_cons_1", doctorStatement(prescriber, rules));
    setLabel("label_cons_2", patientStatement(rules));
    setLabel("label_sign_1", doctorSignature(clock_service::today()));
    setLabel("label_sign_2", patientSignature());

    // Ticking options here may call the input watch, which writes nothing yet because
    // m_parametersKnown is still false.
    showParameters(readConsentParameters(m_record.record().view()));
    // The values as now shown, together with the record's generation, become m_edits' starting
    // point for later putInto calls.
    m_edits.loaded(recordValues(), m_record.record().generation());
    // Only from here on may input changes reach the record.
    m_parametersKnown = true;
    raiseSheet();
}

void ConsentSheet::raiseSheet()
{
    // Placed for the page and the main window by twips::placeOnScreen, then shown and brought to
    // the front.
    twips::placeOnScreen(this, m_page, m_record.mainWindow());
    show();
    raise();
    activateWindow();
}

namespace {

// Rebuilds the name(index) object names given by options(); findChild returns null when no button
// matches.
QRadioButton* option(const QWidget* page, const QString& name, int index)
{
    return page->findChild<QRadioButton*>(name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')'));
}

// The yes/no pairs of the sheet: name, index of the "yes" option, answer.
struct AnswerPair {
    QString name;
    int yes;
    // A reference into the ConsentParameters given to answerPairs, so reading or writing through
    // it touches that object's field.
    std::reference_wrapper<std::optional<bool>> answer;
};

// The entries are valid only while p lives, since each one refers into it.
std::array<AnswerPair, 5> answerPairs(ConsentParameters& p)
{
    return {{{QStringLiteral("Diabete"), 0, p.diabetes},
             {QStringLiteral("T21"), 1, p.t21},
             {QStringLiteral("tabac"), 1, p.tobacco},
             {QStringLiteral("folates"), 1, p.folates},
             {QStringLiteral("dftn"), 1, p.nftn}}};
}

} // namespace

void ConsentSheet::showParameters(const ConsentParameters& p)
{
    // Each pair by the index of its "yes" option; an unanswered question ticks neither.
    ConsentParameters shown = p;
    // Loops over a mutable copy, because answerPairs takes a non-const ConsentParameters to refer
    // into. The yes option and the other one (index 1 - yes) get the answer. Example: tabac has
    // yes = 1, so tabac(1) is yes and tabac(0) is no.
    for (const auto& [name, yes, answer] : answerPairs(shown))
        optionanswer::setAnswer(option(m_page, name, yes), option(m_page, name, 1 - yes), answer);
    const QString origine = QStringLiteral("Origine");
    // A known origin ticks its option, and the radio buttons of the frame untick the others; with
    // no known origin all three are cleared.
    if (p.origin)
        option(m_page, origine, static_cast<int>(*p.origin))->setChecked(true);
    else
        optionanswer::clearOptions({option(m_page, origine, 0), option(m_page, origine, 1), option(m_page, origine, 2)});
}

ConsentParameters ConsentSheet::parameters() const
{
    // Each pair's answer is read back from its yes button and its other button, writing through
    // the reference into p.
    ConsentParameters p;
    for (const auto& [name, yes, answer] : answerPairs(p))
        answer.get() = optionanswer::answer(option(m_page, name, yes), option(m_page, name, 1 - yes));
    // Options in one frame are auto-exclusive, so at most one origin is ticked; when none is,
    // p.origin keeps its default.
    for (const Origin origin : {Origin::Caucasien, Origin::Asiatique, Origin::Autre})
        if (option(m_page, QStringLiteral("Origine"), static_cast<int>(origin))->isChecked())
            p.origin = origin;
    return p;
}

QList<api_Profiles::IniValue> ConsentSheet::recordValues() const
{
    const ConsentParameters p = parameters();
    // The saved values followed by the closing values, both computed from the same parameters.
    return savedValues(p) + closingValues(p);
}

void ConsentSheet::putIntoRecord()
{
    // Only the record the sheet was filled from, and only once its answers are shown.
    if (m_parametersKnown)
        m_edits.putInto(m_record.record(), recordValues());
}

bool ConsentSheet::save()
{
    // A consent is a named patient's: a sheet opened for a record without a name holds
    // nothing, and a record without an identity is not saved from here.
    const PregnancySnapshot s = m_record.snapshot();
    // Refused when the sheet was never filled, or when the snapshot has neither a surname nor a
    // first name; either one is enough to go on.
    if (!m_parametersKnown || (s.Nom.trimmed().isEmpty() && s.Prenom.trimmed().isEmpty())) {
        prompts::msgBox(QStringLiteral("Enregistrement impossible : la patiente n'a ni nom ni prénom.\r\n\r\n"
                                       "Entrez-les dans la fenêtre principale, puis ouvrez de nouveau le consentement."),
                        QStringLiteral("Données patientes manquantes !!!"), prompts::Icon::Information);
        return false;
    }
    // The answers go into the record first, so that the save writes them.
    putIntoRecord();
    const ProgramState& state = m_record.state();
    // When the record file exists it is saved only if modified, and an unchanged record counts as
    // success.
    if (!state.recordFile.isEmpty() && paths::fileExists(state.recordFile))
        // The whole record, through the one save, when something changed.
        return !m_record.isModified() || m_record.saveRecord();
    // A record never saved: the one question first, then the save dialog; unchanged, the save
    // dialog at once.
    if (!m_record.isModified())
        return m_record.saveRecord();
    // For a modified record never saved, the result is true only when settleUnsaved succeeds and
    // leaves nothing modified.
    return m_record.settleUnsaved() && !m_record.isModified();
}

void ConsentSheet::printSheet()
{
    if (m_parametersKnown) {
        // Saves first so that the printed answers are also in the record; the result of save does
        // not stop the printing.
        save();
        // Signed the day it is printed, even when it was opened the day before.
        setLabel("label_sign_1", doctorSignature(clock_service::today()));
    }
    QString error;
    const printing::FormPrint printed = printing::askAndPrintForm(m_page, windowTitle(), &error);
    // A cancelled print changes nothing else; a failure shows its error, and only a finished print
    // goes on to hide the Triplo request and bring the sheet back.
    if (printed == printing::FormPrint::Cancelled)
        return;
    if (printed == printing::FormPrint::Failed) {
        prompts::msgBox(error, windowTitle(), prompts::Icon::Error);
        return;
    }
    m_nav.hideTriploRequest();
    raiseSheet();
}

void ConsentSheet::editPrescriberName()
{
    // The stored name is proposed, else the record's doctor; whatever askPrescriberLine returns is
    // shown.
    QString proposed = calendar::storedPrescriberLine(PrescriberLine::Name);
    if (proposed.isEmpty())
        proposed = m_record.doctorName();
    setLabel("Label_med_1", calendar::askPrescriberLine(PrescriberLine::Name, proposed));
}

void ConsentSheet::editPrescriberAddress()
{
    setLabel("Label_med_2",
             calendar::askPrescriberLine(PrescriberLine::Address, calendar::storedPrescriberLine(PrescriberLine::Address)));
}

void ConsentSheet::editStartOfPregnancy()
{
    const QString key = QStringLiteral("DATE_DG");
    // The date is kept under DATE_DG through ApiRegKey; the stored value is proposed, else the
    // record's start of pregnancy as text.
    QString proposed = api_Profiles::stripNul(ApiRegKey::read(key));
    if (proposed.isEmpty())
        proposed = textforms::dateText(m_record.snapshot().DT_DDG);
    const QString answer = prompts::inputBox(QStringLiteral("Corrigez la date de début de grossesse"), QStringLiteral("DATE DE CONCEPTION"),
                                             proposed);
    // Written whatever the answer, even when it is unchanged.
    ApiRegKey::write(key, answer);
    // Only the printed sheet changes, not the main window's date.
    setLabel("Label_echo_DDG", answer);
}

bool ConsentSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks on the three editable labels open their editors and are consumed; a double
    // click on the prescriber frame itself passes on.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QString name = watched->objectName();
        if (name == QStringLiteral("Label_med_1")) {
            editPrescriberName();
            return true;
        }
        if (name == QStringLiteral("Label_med_2")) {
            editPrescriberAddress();
            return true;
        }
        if (name == QStringLiteral("Label_echo_DDG")) {
            editStartOfPregnancy();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && watched->objectName() != QStringLiteral("Label_echo_DDG")) {
        // A right click on any watched widget except the date label pops the fields menu at the
        // cursor's global position and is consumed.
        m_fieldsMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ConsentSheet::closeEvent(QCloseEvent* event)
{
    // The current answers go into the record before the window closes; this writes nothing when
    // the sheet was never filled.
    putIntoRecord();
    m_record.showMainWindow();
    QMainWindow::closeEvent(event);
    // closed() is emitted only when the close was accepted.
    if (event->isAccepted())
        emit closed();
}

} // namespace prescriptions
