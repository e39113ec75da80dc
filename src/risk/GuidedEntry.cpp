/*
 * Drives the risk panel's guided-entry commands. The wizard asks in turn for the birth date,
 * crown-rump length, nuchal translucency and serum result through input boxes, builds each
 * question from values the previous answer produced, and enters each answer through RiskPanel. The
 * sweep commands step a slider through its range with the single TimedSteps instance, then put the
 * kept values back if the same record is still open. The key-help commands explain the keyboard,
 * and the length help also types the signs itself. The birth date can also be pasted from the
 * clipboard or typed into a box.
 */
#include "risk/GuidedEntry.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "platform/Prompts.h"
#include "risk/GuidedEntryAnswers.h"
#include "risk/RiskPanel.h"
#include "risk/TimedSteps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>

using namespace guidedentry;
using prompts::Icon;

namespace {

// Asks `question` until `read` takes the answer; nullopt when the user gives an empty answer
// or cancels.
template <typename T, typename Read>
std::optional<T> askUntilRead(const Question& question, Read read)
{
    // The reader's askAgainWith becomes the next proposal, so after a rejected answer the box
    // offers whatever the reader chose rather than the original proposal.
    QString proposed = question.proposed;
    for (;;) {
        // Retries have no limit; only an empty answer, from Cancel or a cleared box, ends the
        // question and with it the caller's sequence.
        const QString answer = prompts::inputBox(question.prompt, question.title, proposed);
        if (answer.isEmpty())
            return std::nullopt;
        const Reading<T> reading = read(answer);
        if (reading.value)
            return reading.value;
        proposed = reading.askAgainWith;
    }
}

const QString kKeyHelpPlus = QStringLiteral("Dans le champ de saisie tapez simplement le signe PLUS (+) ou le signe MOINS (-)");
const QString kKeyHelpPlusMinus = QStringLiteral("Dans le champ de saisie tapez simplement le signe PLUS (+) ou le signe Moins (-)");

// Gives an empty caption when the record lacks the command, which leaves the message box title
// empty.
QString commandCaption(const OpenRecord& record, const char* name)
{
    const QAction* a = record.command(QString::fromLatin1(name));
    return a ? a->text() : QString();
}

void sendKey(QWidget* target, QChar sign)
{
    // Sends a press and release pair carrying the sign as text, synchronously to the field, as
    // typing that key would produce.
    const int key = sign == QLatin1Char('+') ? Qt::Key_Plus : Qt::Key_Minus;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(sign));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(sign));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

GuidedEntry::GuidedEntry(OpenRecord& record, RiskPanel& panel)
    : QObject(&panel)
    , m_record(record)
    , m_panel(panel)
    , m_steps(new TimedSteps(this))
{
    // Binds each menu name to a member slot; mnuPasteDDN, Toolbar1/Coller and a right-click on the
    // birth-date field all lead to pasteBirthDate.
    const auto bind = [this](const char* name, void (GuidedEntry::*slot)()) {
        connectCommand(m_record.command(QString::fromLatin1(name)), this, [this, slot] { (this->*slot)(); });
    };
    bind("mnuPASaPAS", &GuidedEntry::runWizard);
    bind("mnuGetDDN", &GuidedEntry::focusBirthDate);
    bind("mnuGetLCC", &GuidedEntry::sweepCrl);
    bind("mnugetCN", &GuidedEntry::sweepNuchal);
    bind("mnuGetMS", &GuidedEntry::sweepSerum);
    bind("mnuGetLCC_kb", &GuidedEntry::crlKeyHelp);
    bind("mnugetCN_kb", &GuidedEntry::nuchalKeyHelp);
    bind("mnuGetMS_kb", &GuidedEntry::serumKeyHelp);
    bind("mnuPasteDDN", &GuidedEntry::pasteBirthDate);
    bind("Toolbar1/Coller", &GuidedEntry::pasteBirthDate);
    connect(&m_panel, &RiskPanel::birthDateRightClicked, this, &GuidedEntry::pasteBirthDate);
    connect(&m_panel, &RiskPanel::birthDateDoubleClicked, this, &GuidedEntry::birthDateBox);
}

bool GuidedEntry::demonstrating() const
{
    return m_steps->running();
}

void GuidedEntry::runWizard()
{
    // Any running demonstration is stopped first so its steps cannot move the widgets while
    // questions are being asked.
    m_steps->stop();
    QWidget* window = m_record.mainWindow();
    if (window)
        window->showMinimized();
    // However the wizard ends, the window comes back.
    const auto restore = qScopeGuard([window] {
        if (window)
            window->showNormal();
    });
    // Each later question reads the widgets and panel values after the previous answer was
    // entered, so it shows the age, risk, median nuchal or likelihood ratio just computed.
    const RiskWidgets& w = m_panel.widgets();

    const auto birth = askUntilRead<QDate>(birthDateQuestion(w.dt_DDN->date()), readBirthDate);
    if (!birth)
        return;
    m_panel.enterBirthDate(*birth);

    // The accepted range comes from the slider's own limits, so the reader rejects lengths that
    // sb_LCC cannot take.
    const auto crl = askUntilRead<int>(crlQuestion(w.Age->text(), w.rr_AGE->text()), [&](const QString& a) {
        return readCrl(a, w.sb_LCC->minimum(), w.sb_LCC->maximum());
    });
    if (!crl)
        return;
    m_panel.enterCrownRumpLength(*crl);

    const auto nuchal = askUntilRead<int>(nuchalQuestion(w.LCC->text(), w.Age->text(), m_panel.values().medianNuchal),
                                          [&](const QString& a) { return readNuchalTenths(a, w.sb_CN->minimum(), w.sb_CN->maximum()); });
    if (!nuchal)
        return;
    m_panel.enterNuchalTenths(*nuchal);

    const auto serum = askUntilRead<int>(serumQuestion(m_panel.values().likelihoodRatio, w.CN->text(), w.LCC->text()), readSerum);
    if (!serum)
        return;
    m_panel.enterSerumResult(*serum);
    // The clipboard copy command, if the record has one, is triggered only after all four answers
    // have been entered.
    if (QAction* copy = m_record.command(QStringLiteral("mnuClipCOPY")))
        copy->trigger();
}

void GuidedEntry::focusBirthDate()
{
    m_panel.widgets().dt_DDN->setFocus(Qt::OtherFocusReason);
}

void GuidedEntry::sweep(QScrollBar* slider, int step, int waitMs, const QList<QScrollBar*>& keep)
{
    // What the sweep puts back: the values, and the record they belong to (a sweep ended by
    // another record becoming current puts nothing into it).
    QList<std::pair<QPointer<QScrollBar>, int>> kept;
    // The QPointer lets the restore step skip a slider destroyed during the sweep.
    for (QScrollBar* s : keep)
        kept.append({s, s->value()});
    const QString recordFile = m_record.state().recordFile;
    const QString recordPath = m_record.state().recordPath;

    QList<TimedSteps::Step> steps;
    // One step per value that sweepValues returns for the slider's range; each step only sets the
    // slider's value.
    for (int value : TimedSteps::sweepValues(slider->minimum(), slider->maximum(), step))
        steps << [slider, value] { slider->setValue(value); };
    m_steps->start(steps, stepWait(waitMs), [this, kept, recordFile, recordPath] {
        // A different record file or path means the sweep outlived its record, so nothing is
        // restored.
        if (m_record.state().recordFile != recordFile || m_record.state().recordPath != recordPath)
            return;
        for (const auto& [s, value] : kept) {
            if (!s)
                continue;
            const RiskWidgets& w = m_panel.widgets();
            // Kept values go back through the panel's enter methods, matched by which slider they
            // came from; any other slider is skipped.
            if (s == w.sb_LCC)
                m_panel.enterCrownRumpLength(value);
            else if (s == w.sb_CN)
                m_panel.enterNuchalTenths(value);
            else if (s == w.sb_MS)
                m_panel.enterSerumResult(value);
        }
    });
}

void GuidedEntry::sweepCrl()
{
    const RiskWidgets& w = m_panel.widgets();
    // Each length starts the translucency again at its median: the measured one comes back too.
    sweep(w.sb_LCC, 1, 50, {w.sb_LCC, w.sb_CN});
}

void GuidedEntry::sweepNuchal()
{
    const RiskWidgets& w = m_panel.widgets();
    // Translucency steps by 1 with a 50 ms wait, the same as the length sweep.
    sweep(w.sb_CN, 1, 50, {w.sb_CN});
}

void GuidedEntry::sweepSerum()
{
    m_panel.MontreSERO();
    const RiskWidgets& w = m_panel.widgets();
    // Serum moves by 100 per step with a 20 ms wait, against 1 per step every 50 ms for the other
    // two sweeps.
    sweep(w.sb_MS, 100, 20, {w.sb_MS});
}

void GuidedEntry::crlKeyHelp()
{
    prompts::msgBox(kKeyHelpPlus, commandCaption(m_record, "mnuGetLCC_kb"), Icon::Information);
    QLineEdit* field = m_panel.widgets().LCC;
    field->setFocus(Qt::OtherFocusReason);
    QList<TimedSteps::Step> steps;
    // Ten steps 500 ms apart: five '+' keys, then five '-' keys, all sent to the length field.
    for (QChar sign : {QLatin1Char('+'), QLatin1Char('-')})
        for (int i = 0; i < 5; ++i)
            steps << [field, sign] { sendKey(field, sign); };
    m_steps->start(steps, stepWait(500), {});
}

void GuidedEntry::nuchalKeyHelp()
{
    // Unlike the length help, nothing is typed here; the nuchal field only receives focus.
    prompts::msgBox(kKeyHelpPlusMinus, commandCaption(m_record, "mnugetCN_kb"));
    m_panel.widgets().CN->setFocus(Qt::OtherFocusReason);
}

void GuidedEntry::serumKeyHelp()
{
    m_panel.MontreSERO();
    prompts::msgBox(kKeyHelpPlusMinus, QStringLiteral("Saisie Fine du Risque sérologique par le clavier"));
    m_panel.widgets().rr_MS->setFocus(Qt::OtherFocusReason);
}

void GuidedEntry::pasteBirthDate()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const auto date = pastedBirthDate(clipboard ? clipboard->text() : QString());
    // When no date is recognised, the user is told how to copy one and the birth-date field is
    // left untouched.
    if (!date) {
        prompts::msgBox(QStringLiteral("Vous devez d'abord copier la date de naissance dans le presse-papier \r\n\r\n"
                                       "A partir du Dossier de la patiente (avec CTRL+C)"),
                        QStringLiteral("Le Presse Papier est vide ou ne contient pas une Date"), Icon::Information);
        return;
    }
    // The answer only confirms: the date taken is the clipboard's.
    const QString answer = prompts::inputBox(QStringLiteral("Confirmez la date de naissance de la mère?"),
                                             QStringLiteral("COLLER CETTE DATE DE NAISSANCE ?"), textforms::dateText(*date));
    if (!answer.isEmpty())
        m_panel.enterBirthDate(*date);
}

void GuidedEntry::birthDateBox()
{
    const QDate current = m_panel.widgets().dt_DDN->date();
    const QString answer = prompts::inputBox(QString(), QStringLiteral("DATE DE NAISSANCE"), textforms::dateText(current));
    // Text that parseDate cannot read falls back to the current date, which is entered again
    // rather than skipped.
    m_panel.enterBirthDate(textforms::parseDate(answer.trimmed()).value_or(current));
}
