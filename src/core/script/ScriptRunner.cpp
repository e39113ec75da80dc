/*
 * Replays a script through the event loop. open reads the whole script, opens the log, and queues
 * at once the answer lines that come before any other command. start schedules step, which runs
 * one line per zero-delay timer turn and schedules itself again until the lines run out or one
 * fails. runLine splits a line into a verb, an object name resolved by findObject, and an
 * argument, then hands the action to the widget driver or the dump. fail logs the line number and
 * ends the process with code 2; finish gives the exit code of a run that ended normally.
 */
#include "core/script/ScriptRunner.h"

#include "core/script/ObjectLookup.h"
#include "core/script/WidgetDriver.h"
#include "core/script/WidgetDump.h"

#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

ScriptRunner::ScriptRunner()
{
    // Every prompt the scripted service shows is logged; a prompt with no queued answer fails the
    // run, naming its problem, kind and title.
    m_prompts.onPrompt = [this](const prompts::PromptRecord& r) { log(prompts::logLine(r)); };
    m_prompts.onUnanswered = [this](const prompts::PromptRecord& r) {
        fail(QStringLiteral("%1 (%2 \"%3\")").arg(r.problem, r.kind, r.title));
    };
}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::open(const QString& scriptPath, const QString& logPath)
{
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("script illisible: %1").arg(scriptPath);
        return false;
    }
    // Splits on any of the three line-break conventions, so line numbers in errors match the
    // script whatever system saved it; a final line break leaves an empty last line, which step
    // skips.
    m_lines = QString::fromUtf8(script.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (logPath.isEmpty()) {
        m_log = std::make_unique<QTextStream>(stdout);
    } else {
        m_logFile = std::make_unique<QFile>(logPath);
        if (!m_logFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("journal impossible à écrire: %1").arg(logPath);
            return false;
        }
        m_log = std::make_unique<QTextStream>(m_logFile.get());
    }
    // The log is UTF-8 whatever the locale, including when it goes to standard output.
    m_log->setEncoding(QStringConverter::Utf8);
    queueLeadingAnswers();
    return true;
}

void ScriptRunner::queueLeadingAnswers()
{
    // Start-up asks its questions before the event loop runs: the answers written before the
    // first other line are queued at once.
    while (m_next < m_lines.size()) {
        const QString line = m_lines.at(m_next).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && !line.startsWith(QStringLiteral("answer ")))
            break;
        m_current = m_next + 1;
        if (line.startsWith(QStringLiteral("answer ")))
            runLine(line);
        ++m_next;
    }
}

void ScriptRunner::start()
{
    // Zero delay: the first line runs only once the event loop is turning.
    QTimer::singleShot(0, this, &ScriptRunner::step);
}

void ScriptRunner::step()
{
    if (m_failed)
        return;
    // After the last line, "end" is logged and the event loop exits with 0; the program's own code
    // then reaches finish.
    if (m_next >= m_lines.size()) {
        log(QStringLiteral("end"));
        QApplication::exit(0);
        return;
    }
    m_current = m_next + 1;
    // The index advances before the line runs, so m_current names the running line while m_next
    // already points at the next one.
    const QString line = m_lines.at(m_next++).trimmed();
    // Blank lines and lines starting with # take a turn without any action.
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
        runLine(line);
    // After a failure nothing more is scheduled.
    if (!m_failed)
        QTimer::singleShot(0, this, &ScriptRunner::step);
}

void ScriptRunner::runLine(const QString& line)
{
    // The verb is the text before the first space. Example: "set sb_LCC 12" gives verb "set" and
    // rest "sb_LCC 12", then name "sb_LCC" and argument "12"; "quit" alone gives an empty rest.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString verb = space < 0 ? line : line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1);
    if (verb == QStringLiteral("answer")) {
        m_prompts.queue(rest);
        return;
    }
    if (verb == QStringLiteral("quit")) {
        // Closing the window named Form1 lets its own close handling run; the loop is exited
        // directly only when no such window exists.
        QWidget* main = qobject_cast<QWidget*>(scripting::findObject(QStringLiteral("Form1")));
        if (main)
            main->close();
        else
            QApplication::exit(0);
        return;
    }
    if (verb == QStringLiteral("grab")) {
        // The whole screen as a PNG file (documentation screenshots).
        QScreen* screen = QGuiApplication::primaryScreen();
        // A missing path, no primary screen or a failed write all fail the line.
        if (rest.isEmpty() || !screen || !screen->grabWindow(0).save(rest, "PNG"))
            fail(QStringLiteral("capture non écrite: %1").arg(rest));
        else
            log(QStringLiteral("grab %1").arg(rest));
        return;
    }
    // The other verbs name an object first.
    const qsizetype nameEnd = rest.indexOf(QLatin1Char(' '));
    const QString name = nameEnd < 0 ? rest : rest.left(nameEnd);
    const QString argument = nameEnd < 0 ? QString() : rest.mid(nameEnd + 1);
    if (name.isEmpty()) {
        fail(QStringLiteral("ligne incomplète"));
        return;
    }
    QObject* target = scripting::findObject(name);
    if (!target) {
        fail(QStringLiteral("aucun objet nommé %1").arg(name));
        return;
    }
    // Each driver call returns an empty text on success. dump only writes to the log; an unknown
    // verb becomes an error. drop splits its argument as a command line, so a quoted path with
    // spaces stays one file.
    QString error;
    if (verb == QStringLiteral("set"))
        error = scripting::setValue(target, argument);
    else if (verb == QStringLiteral("click"))
        error = scripting::click(target);
    else if (verb == QStringLiteral("dblclick"))
        error = scripting::doubleClick(target);
    else if (verb == QStringLiteral("rclick"))
        error = scripting::rightClick(target);
    else if (verb == QStringLiteral("drop"))
        error = scripting::dropFiles(target, QProcess::splitCommand(argument));
    else if (verb == QStringLiteral("key"))
        error = scripting::sendKeys(target, argument);
    else if (verb == QStringLiteral("dump"))
        log(scripting::dumpLine(name, target));
    else
        error = QStringLiteral("commande inconnue: %1").arg(verb);
    if (!error.isEmpty())
        fail(QStringLiteral("%1 %2: %3").arg(verb, name, error));
}

void ScriptRunner::fail(const QString& message)
{
    if (m_failed)
        return;
    m_failed = true;
    const QString text = QStringLiteral("error line %1: %2").arg(m_current).arg(message);
    log(text);
    std::fprintf(stderr, "velmarine: %s\n", qPrintable(text));
    // A failed session ends at once, wherever the event loop is (modal windows included).
    if (m_log)
        m_log->flush();
    std::fflush(nullptr);
    // _Exit skips destructors and exit handlers, which is why the log and every C stream are
    // flushed just before.
    std::_Exit(2);
}

int ScriptRunner::finish(int programCode)
{
    if (m_log)
        m_log->flush();
    // A recorded failure overrides the program's own code with 2.
    return m_failed ? 2 : programCode;
}

void ScriptRunner::log(const QString& line)
{
    if (!m_log)
        return;
    *m_log << line << '\n';
    // Flushed after each line, so the log holds everything written so far even if the process ends
    // abruptly.
    m_log->flush();
}
