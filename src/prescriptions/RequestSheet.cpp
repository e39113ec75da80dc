/*
 * Builds and runs the window every request sheet shares. The constructor lays out the twip page
 * and letterhead, then registers an editor with the open record that pushes the typed request
 * lines into it; subclasses add their body through the builders. openSheet reads the header, the
 * place line and the patient snapshot, lets fillBody add the sheet's texts, remembers the record's
 * generation, fills the request lines and keeps them in m_lineEdits. writeRequest and the closing
 * record save compare that generation first, so they only reach the record the sheet was opened
 * for.
 */
#include "prescriptions/RequestSheet.h"

#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/FormPrinting.h"
#include "platform/Ini.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "platform/WindowPlacement.h"
#include "prescriptions/PickList.h"
#include "prescriptions/PlacePrompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>

namespace prescriptions {

namespace {

// Only indexes 0 to 2 are read back, stored and pre-filled. A line added with a higher index is
// still placed and printed, but never kept in the section.
constexpr int kRequestLines = 3; // Sero(0) … Sero(2) are saved and filled from the pick list
// The height in twips of each request list and of the print label beneath it.
constexpr int kListHeight = 360;

// The texts proposed on the first three lines when the serology answers report the patient
// negative (see fillRequestLines).
const QString kToxo = QStringLiteral("SéroDiagnostic de Toxoplasmose");
const QString kRubella = QStringLiteral("SéroDiagnostic de Rubéole");
const QString kAgglutinins = QStringLiteral("Recherche d'Agglutinines Irrégulières");

// Clears the current item before setting the text. addItems into an empty list selects its first
// choice, so without this an empty stored value would show that choice instead of an empty line.
void setListText(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

} // namespace

// A fixed-size sheet takes the sheet window flags, and the others a plain window. WA_DeleteOnClose
// destroys the sheet on each close, so reopening it means making it again.
RequestSheet::RequestSheet(OpenRecord& record, SheetNavigation& nav, SheetSpec spec)
    : QMainWindow(record.mainWindow(), spec.fixedSize ? twips::kSheetWindowFlags
                                                      : Qt::Window),
      m_record(record), m_nav(nav), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.title);
    setAttribute(Qt::WA_DeleteOnClose);
    // The page is one printed page in twips, and the letterhead spans its width less 360 twips.
    m_page = twips::addPage(this, m_spec.objectName + QStringLiteral("_page"), kPageWidth, kPageHeight);
    m_block = addHeaderBlock(m_page, kPageWidth - 360);

    // Escape goes through close(), so it runs closeEvent and its saves exactly like the menu's
    // close.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The request lines typed are the record's before anything reads or saves it.
    m_record.record().addEditor(this, [this] { putLinesIntoRecord(); }, true);
}

// Bold, 12 point and boxed as a printed box, so its frame is removed while printing. openSheet
// fills its text only when a sheet has built it.
QLabel* RequestSheet::addPatientLine(int top)
{
    m_patient = addLabel(m_page, QStringLiteral("Label_patient"), QString(), kContentLeft, top, kContentWidth, 390);
    m_patient->setFont(sized(m_patient->font(), 12, true));
    m_patient->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addPrintedBox(m_patient);
    return m_patient;
}

// The rule is a black-filled frame set 240 twips in from each page edge. place gives it 15 twips,
// then its height is fixed to `thickness` pixels, with at least one.
void RequestSheet::addRule(int top, int thickness)
{
    auto* rule = new QFrame(m_page);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::NoFrame);
    rule->setAutoFillBackground(true);
    QPalette black = rule->palette();
    black.setColor(QPalette::Window, Qt::black);
    rule->setPalette(black);
    place(rule, 240, top, kPageWidth - 480, 15);
    rule->setFixedHeight(qMax(1, thickness));
}

QComboBox* RequestSheet::addRequestLine(int index, int left, int top, int width)
{
    // The print label first, so that the list lies over it while editing.
    QLabel* label = addLabel(m_page, QStringLiteral("lbl_sero(%1)").arg(index), QString(), left, top, width, kListHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Entered texts join the choices in alphabetical order. At closing, the first list's choices
    // are what closingPickList receives.
    auto* list = new QComboBox(m_page);
    list->setObjectName(QStringLiteral("Sero(%1)").arg(index));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::InsertAlphabetically);
    place(list, left, top, width, kListHeight);
    // Keyed by index, so line i is found whatever order the lines were built in. Building an index
    // again replaces the earlier entries in both maps.
    m_lists.insert(index, list);
    m_printLabels.insert(index, label);
    return list;
}

// Kept in m_boxes so setAidsHidden can remove each such box for printing and draw it again
// afterwards.
void RequestSheet::addPrintedBox(QLabel* label)
{
    setBoxed(label, true);
    m_boxes << label;
}

// Only sheets that call this let a click on the place line ask for place and date.
void RequestSheet::enablePlaceClick()
{
    connect(m_block.place, &ClickLabel::clicked, this, &RequestSheet::changePlace);
}

void RequestSheet::acceptDocuments(const QString& prefix)
{
    documents::acceptFileDrops(this, prefix, m_nav.documentFiler());
}

// When another record has become current since opening, nothing is written and true is returned,
// so callers see no failure.
bool RequestSheet::writeRequest(const QList<QPair<QString, QString>>& values)
{
    // Only into the record the sheet was opened for.
    if (m_record.record().generation() != m_generation)
        return true;
    // Every pair goes into the sheet's own section, and all are passed to the record in one
    // setValues call.
    QList<api_Profiles::IniValue> ini;
    for (const auto& [key, value] : values)
        ini.append({m_spec.section, key, value});
    return m_record.record().setValues(ini);
}

QString RequestSheet::requestValue(const QString& key) const
{
    return m_record.record().text(m_spec.section, key);
}

// This can run again on an open sheet: each step re-reads the header, snapshot and lists. The
// window height adds the menu bar's height to the page, so the whole page shows below the menu.
void RequestSheet::openSheet()
{
    // One page high, at the top of the screen, centred across it.
    if (m_spec.fixedSize)
        setFixedSize(m_page->width(), m_page->height() + menuBar()->sizeHint().height());
    else
        resize(m_page->width(), m_page->height() + menuBar()->sizeHint().height());
    windowplacement::atTopOfScreen(this, m_record.mainWindow());

    const QString config = m_record.configFolder();
    const Header header = readHeader(config);
    m_block.show(header, false);
    // The question is asked only when all three header lines are empty. OK opens the header editor
    // modally.
    if (m_spec.askForEmptyHeader && header[0].text.isEmpty() && header[1].text.isEmpty() && header[2].text.isEmpty()) {
        if (prompts::msgBox(QStringLiteral("Voulez vous définir l'entête maintenant ?"),
                            QStringLiteral("L'entête des Ordonnances n'a pas encore été défine"), prompts::Icon::Question,
                            prompts::Buttons::OkCancel)
            == prompts::Answer::Ok)
            m_nav.openHeaderEditor(true);
    }

    const PregnancySnapshot s = m_record.snapshot();
    // A date chosen during an earlier opening is dropped, so the place line returns to today's
    // date.
    m_chosenDate.clear();
    showPlaceLine();
    if (m_patient)
        m_patient->setText(patientLine(s.TITRE, s.Nom, s.Prenom, s.dt_DDN, m_spec.comma));
    fillBody(s);
    // The sheet's date is stamped when it is printed: opening it writes nothing.
    m_generation = m_record.record().generation();
    if (!m_spec.pickList.isEmpty())
        fillRequestLines();
    // Keeps the lines as first shown, proposals included, tagged with this generation. This lets
    // putLinesIntoRecord tell the lines the user changed from untouched proposals.
    m_lineEdits.loaded(requestLineValues(), m_generation);
    // Set last, because until now the lines hold design texts, which putLinesIntoRecord and
    // closeEvent must not save.
    m_opened = true;

    // Shown only when hidden, then raised and activated, so a rerun brings an already open sheet
    // to the front.
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void RequestSheet::fillRequestLines()
{
    QStringList choices = readPickList(pickListPath(m_spec.pickList));
    // Case-insensitive and stable: "abc" and "ABC" keep their order from the file.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    for (int i = 0; i < kRequestLines; ++i) {
        QComboBox* list = m_lists.value(i);
        if (!list)
            continue;
        list->clear();
        list->addItems(choices);
        // Each line shows its stored value under key "0", "1" or "2", even when that value is not
        // among the choices.
        setListText(list, requestValue(QString::number(i)));
    }
    const SerologyAnswers answers = m_nav.serologyAnswers();
    auto prefill = [this](int index, bool negative, const QString& text) {
        QComboBox* list = m_lists.value(index);
        if (negative && list && list->currentText().isEmpty())
            setListText(list, text);
    };
    prefill(0, answers.toxoplasmosisNegative, kToxo);
    prefill(1, answers.rubellaNegative, kRubella);
    // The third line's proposal depends on the spec; the triple-test spec leaves rhesusLine false.
    if (m_spec.rhesusLine)
        prefill(2, answers.rhesusNegative, kAgglutinins);
}

// Always three entries, with keys "0" to "2". A missing list gives an empty value.
QList<api_Profiles::IniValue> RequestSheet::requestLineValues() const
{
    QList<api_Profiles::IniValue> values;
    for (int i = 0; i < kRequestLines; ++i)
        values.append({m_spec.section, QString::number(i), m_lists.contains(i) ? m_lists.value(i)->currentText() : QString()});
    return values;
}

void RequestSheet::putLinesIntoRecord()
{
    // The lines as the record holds them once the sheet is open; a line proposed from the
    // serology answers and left as it is stays a proposal.
    if (m_opened && !m_spec.pickList.isEmpty())
        m_lineEdits.putInto(m_record.record(), requestLineValues());
}

bool RequestSheet::saveRequestLines()
{
    // The texts are read before putLinesIntoRecord, so the pick list is rebuilt from what is on
    // screen.
    QString texts[kRequestLines];
    for (int i = 0; i < kRequestLines; ++i)
        texts[i] = m_lists.contains(i) ? m_lists.value(i)->currentText() : QString();
    putLinesIntoRecord();
    bool ok = true;
    QStringList firstChoices;
    if (QComboBox* first = m_lists.value(0))
        for (int i = 0; i < first->count(); ++i)
            firstChoices << first->itemText(i);
    // closingPickList builds the new list from the first list's choices and the three texts. Any
    // error text returned by writePickList makes the result false.
    const QStringList lines = closingPickList(firstChoices, texts[0], texts[1], texts[2]);
    ok = writePickList(pickListPath(m_spec.pickList), lines).isEmpty() && ok;
    return ok;
}

void RequestSheet::closeEvent(QCloseEvent* event)
{
    // The main window returns first, whatever becomes of the close.
    m_record.showMainWindow();
    // A sheet never opened still holds its design texts: they are no request of this patient.
    if (m_opened && !m_spec.pickList.isEmpty() && !saveRequestLines())
        prompts::msgBox(m_spec.unloadError, QString(), prompts::Icon::None, prompts::Buttons::Ok);
    // The sheet's close saves the record, through the one save, when it is modified.
    if (m_opened && m_record.record().generation() == m_generation && m_record.isModified())
        m_record.saveRecord();
    // closed is emitted only when the base class accepted the event.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void RequestSheet::changePlace()
{
    // A cancelled question changes nothing. A confirmed date is kept in m_chosenDate, so the place
    // line and the printed DATE use it instead of today until the next opening clears it.
    const auto answer = askPlaceAndDate(m_record.configFolder(), signingDate());
    if (!answer)
        return;
    m_block.place->setText(placeAndDate(answer->place, answer->date));
    m_chosenDate = answer->date;
    writeRequest({{QStringLiteral("DATE"), answer->date}});
}

// While hidden, each print label takes its list's text and the list disappears, so the printed
// page shows plain text. Showing the aids again empties the labels, and the boxes follow the same
// switch.
void RequestSheet::setAidsHidden(bool hidden)
{
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        QLabel* label = m_printLabels.value(it.key());
        label->setText(hidden ? it.value()->currentText() : QString());
        it.value()->setVisible(!hidden);
    }
    for (QLabel* box : std::as_const(m_boxes))
        setBoxed(box, !hidden);
}

void RequestSheet::showPlaceLine()
{
    m_block.place->setText(placeAndDate(readPlace(m_record.configFolder()), signingDate()));
}

void RequestSheet::print()
{
    // A sheet left open overnight is printed with the day it is printed.
    if (m_chosenDate.isEmpty())
        showPlaceLine();
    setAidsHidden(true);
    QString error;
    const printing::FormPrint result = printing::askAndPrintForm(m_page, windowTitle(), &error);
    // The aids come back whatever the print result.
    setAidsHidden(false);
    if (result == printing::FormPrint::Failed)
        prompts::msgBox(error, windowTitle(), prompts::Icon::Error);
    else if (result != printing::FormPrint::Cancelled)
        writeRequest({{QStringLiteral("DATE"), signingDate()}});
}

QString RequestSheet::signingDate() const
{
    // The chosen date when there is one, otherwise today's date as text.
    return m_chosenDate.isEmpty() ? signingDateText() : m_chosenDate;
}

void RequestSheet::printSetUp()
{
    prompts::service().pageSetup(printing::sharedPrinter());
}

} // namespace prescriptions
