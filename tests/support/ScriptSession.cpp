/*
 * Runs the built program as a child process inside a Sandbox and collects what it leaves behind.
 * runSession handles scripted sessions and reads their log file; runBatch handles headless batch
 * runs and captures their standard output. Both start from sandboxEnvironment, which points the
 * program's home, settings, data, lock, desktop record and print folders into the sandbox, and can
 * fix the clock. SessionResult then searches the log: dump finds a control's first dump line, and
 * field extracts one key from it, quoted or bare.
 */
#include "ScriptSession.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

QStringList SessionResult::linesStartingWith(const QString& prefix) const
{
    QStringList out;
    for (const QString& l : log)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

QString SessionResult::dump(const QString& name) const
{
    // The trailing space keeps "rr_AGE" from matching a dump line of "rr_AGE2".
    const QString prefix = QStringLiteral("dump ") + name + QLatin1Char(' ');
    for (const QString& l : log)
        if (l.startsWith(prefix))
            return l;
    return {};
}

QString SessionResult::field(const QString& dumpLine, const QString& key)
{
    // key="escaped value" or key=value
    const QString quotedPattern = QStringLiteral(" %1=\"((?:[^\"\\\\]|\\\\.)*)\"").arg(QRegularExpression::escape(key));
    // The quoted form is tried first. Inside the quotes a backslash escapes any single character,
    // so text="a \"b\"" captures a \"b\", which unescapes to a "b". The leading space keeps "text"
    // from matching inside "mytext".
    const QRegularExpressionMatch q = QRegularExpression(quotedPattern).match(dumpLine);
    if (q.hasMatch()) {
        QString v = q.captured(1);
        // Turns the captured escapes back into a plain quote and a plain backslash.
        v.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        v.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return v;
    }
    // A bare value runs to the next whitespace and may be empty. A missing key also gives an empty
    // text, the same as an empty value.
    const QRegularExpressionMatch plain = QRegularExpression(QStringLiteral(" %1=(\\S*)").arg(QRegularExpression::escape(key))).match(dumpLine);
    return plain.hasMatch() ? plain.captured(1) : QString();
}

QProcessEnvironment sandboxEnvironment(const Sandbox& sandbox, const QString& now)
{
    // Starts from the test process's own environment, so variables not overridden below are
    // inherited.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets windows open with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMARINE_HOME"), sandbox.programFolder());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox.configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), sandbox.path(QStringLiteral("data")));
    env.insert(QStringLiteral("VELMARINE_LOCK_DIR"), sandbox.path(QStringLiteral("run")));
    env.insert(QStringLiteral("VELMARINE_RECORD_DESKTOP"), sandbox.path(QStringLiteral("desktop.log")));
    env.insert(QStringLiteral("VELMARINE_PRINT_DIR"), sandbox.path(QStringLiteral("prints")));
    // An empty now leaves VELMARINE_FAKE_NOW out of the environment.
    if (!now.isEmpty())
        env.insert(QStringLiteral("VELMARINE_FAKE_NOW"), now);
    return env;
}

SessionResult runSession(const Sandbox& sandbox, const QString& script, const QString& now,
                         const QStringList& extraArgs, const QProcessEnvironment& extraEnv)
{
    // The counter numbers the script and log files, so successive sessions in one sandbox each get
    // their own pair.
    static int counter = 0;
    const QString scriptPath = sandbox.path(QStringLiteral("session-%1.txt").arg(++counter));
    const QString logPath = sandbox.path(QStringLiteral("session-%1.log").arg(counter));
    writeBytes(scriptPath, script.toUtf8());
    QProcessEnvironment env = sandboxEnvironment(sandbox, now);
    // extraEnv wins over the sandbox variables of the same name.
    for (const QString& key : extraEnv.keys())
        env.insert(key, extraEnv.value(key));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(testsupport::programPath(),
                  QStringList{QStringLiteral("--script"), scriptPath, QStringLiteral("--log"), logPath} + extraArgs);
    SessionResult result;
    // Waits two minutes. On timeout it kills the process and waits again before reading, and
    // errors begins with "timeout" followed by any standard error text.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.errors = QStringLiteral("timeout");
    }
    // A crash or a kill gives -1 instead of an exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors += QString::fromUtf8(process.readAllStandardError());
    // A missing log reads as empty bytes, so log becomes an empty list.
    const QString log = QString::fromUtf8(readBytes(logPath));
    // SkipEmptyParts drops blank lines, including the empty entry after the final newline.
    result.log = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

BatchRun runBatch(const Sandbox& sandbox, const QStringList& args, const QString& now)
{
    QProcessEnvironment env = sandboxEnvironment(sandbox, now);
    // Removes the platform and display variables, so the batch run has no display of any kind.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("TMPDIR"), sandbox.path(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox.path(QStringLiteral("xdg-runtime")));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(sandbox.path(QStringLiteral("cwd")));
    process.start(testsupport::programPath(), args);
    BatchRun r;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        r.err = QStringLiteral("timeout");
        // On timeout, out stays empty, exitCode stays -1 and standard error is not read.
        return r;
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

} // namespace testsupport
