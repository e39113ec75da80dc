/*
 * Connects the main window's letter commands to two windows, created on first use and held through
 * QPointer: the letter window and the template window. Both delete themselves on close and when
 * the record is replaced, which empties the pointer, so the next command builds a fresh window for
 * the current patient. The category menus, the Ctrl+Shift keys and the toolbar button all end in
 * open. open either builds the window or brings the existing one forward with the new filter.
 */
#include "letters/LetterCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "core/WindowFit.h"
#include "letters/LetterNaming.h"
#include "letters/LetterWindow.h"
#include "letters/TemplateWindow.h"
#include "records/RecordCommands.h"

#include <QAction>
#include <QCloseEvent>

namespace letters {

namespace {

// Room enough to write a letter, where the screen has it.
constexpr QSize kWritingSize(960, 640);

} // namespace

LetterCommands::LetterCommands(OpenRecord& record, RecordCommands& commands, std::function<bool()> openRule)
    : QObject(record.mainWindow())
    , m_record(record)
    , m_commands(commands)
    , m_openRule(std::move(openRule))
{
    struct Category {
        const char* command;
        const char* pattern;
    };
    static const Category kCategories[] = {
        {"mnuL_B", "BIO*"}, {"mnuL_E", "ECHO*"}, {"mnuL_C", "CER*"}, {"mnuL_L", "LTR*"},
        {"mnuL_G", "GEN*"}, {"mnuL_R", "RES*"},  {"mnuL_I", "INFO*"}, {"mnuL_S", "SEC*"},
    };
    for (const Category& c : kCategories) {
        const QString pattern = QString::fromLatin1(c.pattern);
        const bool certificates = QLatin1String(c.command) == QLatin1String("mnuL_C");
        connectCommand(record.command(QString::fromLatin1(c.command)), this, [this, pattern, certificates] {
            // The certificates need the leave dates: the calendar is shown first.
            if (certificates)
                if (QAction* calendar = m_record.command(QStringLiteral("mnu_Ordo_CAL")); calendar && calendar->isEnabled())
                    calendar->trigger();
            open(pattern);
        });
    }
    // Each of these ten keys gets the filter shortcutFilter gives it, computed once when the
    // command is connected.
    for (QChar key : QStringLiteral("BCEGILMORS")) {
        const LetterFilter filter = shortcutFilter(key);
        connectCommand(record.command(QStringLiteral("CtrlShift+") + key), this,
                       [this, filter] { open(filter.pattern, filter.mask); });
    }
    // Ctrl+Shift+1 runs the 12-week ultrasound report program, as its menu command does.
    connectCommand(record.command(QStringLiteral("CtrlShift+1")), this, [this] {
        if (QAction* report = m_record.command(QStringLiteral("mnu_CR_ECHO12SA")); report && report->isEnabled())
            report->trigger();
        if (m_window && m_window->isVisible())
            m_window->applyFilter({}, {});
    });
    for (const char* name : {"mnuL_modeles", "mnu_COURRIER"})
        connectCommand(record.command(QString::fromLatin1(name)), this, [this] { openTemplates(); });
    connectCommand(record.command(QStringLiteral("Toolbar2/Courrier")), this, [this] {
        // Without a rule the toolbar button always opens the window; with a rule, a false result
        // leaves everything as it is.
        if (!m_openRule || m_openRule())
            open({});
    });
}

LetterWindow* LetterCommands::window() const
{
    return m_window;
}

TemplateWindow* LetterCommands::templateWindow() const
{
    return m_templates;
}

void LetterCommands::open(const QString& pattern, const QString& mask)
{
    if (!m_window) {
        m_window = new LetterWindow(m_record);
        // Deleted on close, so the QPointer goes null and the next command builds the window
        // again.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->openDossier = [this] {
            if (QAction* a = m_record.command(QStringLiteral("mnuDOSSIER")))
                a->trigger();
        };
        m_window->openCalendar = [this] {
            if (QAction* a = m_record.command(QStringLiteral("mnu_Ordo_CAL")))
                a->trigger();
        };
        m_window->manageTemplates = [this](const QString& filter, bool modal) { openTemplates(filter, modal); };
        // Closing or discarding the letter window brings the main window back.
        connect(m_window, &QObject::destroyed, this, [this] { m_record.showMainWindow(); });
        // A replaced record discards the window, because its letters belong to the previous
        // patient.
        connect(&m_record.record(), &model::PregnancyRecord::replaced, m_window, &QObject::deleteLater);
        // A first opening with no pattern lists every .rtf template.
        m_window->applyFilter(pattern.isEmpty() ? QStringLiteral("*.rtf") : pattern, {});
        // The window is at least 960 by 640, or larger when its own size hint is, and is placed
        // over the main window.
        windowfit::fitOnScreen(m_window, m_window->sizeHint().expandedTo(kWritingSize), m_record.mainWindow(),
                               windowfit::Placement::OverOwner);
        m_window->show();
        m_window->openForPatient();
        // The mask goes in after openForPatient has run, and only when one was given.
        if (!mask.isEmpty())
            m_window->applyFilter({}, mask);
        // The address questions belong to the main window, which comes back in front when they
        // close: the letters are what the user asked for.
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window->show();
    m_window->raise();
    // An existing window receives the pattern and mask as given, empty ones included.
    m_window->applyFilter(pattern, mask);
}

void LetterCommands::openTemplates(const QString& mask, bool modal)
{
    // Remembered so that sizing and openWindow happen only for a new window.
    const bool created = !m_templates;
    if (created) {
        m_templates = new TemplateWindow(m_record);
        m_templates->setAttribute(Qt::WA_DeleteOnClose);
        // Editing from the template window opens the letter window with that text in its filter
        // box.
        m_templates->editLetter = [this](const QString& filter) { open({}, filter); };
        connect(&m_record.record(), &model::PregnancyRecord::replaced, m_templates, &QObject::deleteLater);
        // Over the letter window, which it replaces for editing, or over the main window.
        const QSize wanted = m_window ? m_window->size() : m_templates->sizeHint().expandedTo(kWritingSize);
        windowfit::fitOnScreen(m_templates, wanted, m_window ? static_cast<QWidget*>(m_window) : m_record.mainWindow(),
                               windowfit::Placement::OverOwner);
    }
    // Modality is set on every call before show, so a modal request from the letter window does
    // not carry over to a later plain opening.
    m_templates->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    m_templates->show();
    if (created)
        m_templates->openWindow();
    if (!mask.isEmpty())
        m_templates->setMask(mask);
    // In front, also of the window the address questions gave the focus back to.
    m_templates->raise();
    m_templates->activateWindow();
}

} // namespace letters
