#pragma once
// Runs the real program on a script (velmarine --script) inside a test sandbox and gives back
// its log, so that end-to-end tests read the prompts and dumps of a whole session.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

class Sandbox;

struct SessionResult {
    int exitCode = -1;
    QStringList log;   // the --log lines
    QString errors;    // standard error
    // Lines of the log starting with `prefix` ("prompt message", "dump rr_AGE").
    QStringList linesStartingWith(const QString& prefix) const;
    // The first dump line of a control, or an empty text.
    QString dump(const QString& name) const;
    // A field of a dump line: field(dump("rr_AGE"), "text") -> 1/384 a terme
    static QString field(const QString& dumpLine, const QString& key);
    // A field of a control's first dump line: dumped("rr_AGE", "text") -> 1/384 a terme
    QString dumped(const QString& name, const QString& key) const { return field(dump(name), key); }
};

// Runs the program with `script` (lines joined by newlines). `now` fixes the clock
// ("dd/MM/yyyy hh:mm:ss"); `extraArgs` go after the script options.
SessionResult runSession(const Sandbox& sandbox, const QString& script, const QString& now = QStringLiteral("15/06/2009 10:00:00"),
                         const QStringList& extraArgs = {}, const QProcessEnvironment& extraEnv = {});

// The environment of a sandboxed program run (program folder, settings, lock, recorded desktop).
QProcessEnvironment sandboxEnvironment(const Sandbox& sandbox, const QString& now);

// A batch run of the program (--report, --letter...) in the sandbox with no display of any kind:
// no platform plugin, no display, the temporary and runtime folders and the working folder
// inside the sandbox, so that any file it writes shows in the sandbox's tree.
struct BatchRun {
    int exitCode = -1; // -1 when the program crashed or did not end within two minutes
    QByteArray out;
    QString err;       // "timeout" when it did not end
};
BatchRun runBatch(const Sandbox& sandbox, const QStringList& args, const QString& now);

} // namespace testsupport
