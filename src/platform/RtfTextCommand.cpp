/*
 * Prints the plain text of an RTF file from the command line. `run` checks the arguments, reads
 * the whole file and refuses content that does not start with "{\rtf" once surrounding whitespace
 * is trimmed. It then writes the reader's plain text, passed through `terminaltext::safe`, as
 * UTF-8 to the output stream. Messages go to the error stream, and the return value is the process
 * exit code. `main` builds the `QGuiApplication` that `run` needs, on the offscreen platform
 * unless one is already chosen.
 */
#include "platform/RtfTextCommand.h"

#include "platform/Paths.h"
#include "platform/RtfReader.h"
#include "platform/TerminalText.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace rtftext {

namespace {

const QString kOption = QStringLiteral("--rtf-text");

void say(std::FILE* stream, const QString& text)
{
    // Each message is flushed at once, so text on the output stream and the error stream keeps the
    // order in which it was written.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// A path from the command line, as a message shows it: on one line, no terminal control.
QString shown(const QString& path)
{
    return terminaltext::safe(path).replace(u'\n', u'?');
}

} // namespace

bool requested(const QStringList& arguments)
{
    // The program name is skipped, and the option may stand anywhere here, while `run` accepts it
    // only as the first argument of exactly two.
    return arguments.mid(1).contains(kOption);
}

int run(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    if (arguments.size() != 3 || arguments.at(1) != kOption) {
        say(err, QStringLiteral("velmarine: usage : velmarine --rtf-text FICHIER.rtf\n"));
        return 2;
    }
    const QString path = paths::resolveCase(arguments.at(2));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // Messages show the argument as typed, not the resolved path.
        say(err, QStringLiteral("velmarine: fichier illisible : %1\n").arg(shown(arguments.at(2))));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        say(err, QStringLiteral("velmarine: fichier illisible : %1 (%2)\n")
                     .arg(shown(arguments.at(2)), file.errorString()));
        return 1;
    }
    // Only RTF is read as RTF: another file's bytes would go to the terminal as they are.
    if (!bytes.trimmed().startsWith("{\\rtf")) {
        say(err, QStringLiteral("velmarine: ce n'est pas un fichier RTF : %1\n").arg(shown(arguments.at(2))));
        return 1;
    }
    say(out, terminaltext::safe(rtf::plainText(bytes)) + QLatin1Char('\n'));
    // Any failed write to `out`, including the flush in `say`, gives exit code 3.
    return std::ferror(out) ? 3 : 0;
}

int main(int argc, char** argv)
{
    // An empty or unset variable is replaced; a platform the user already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return run(QGuiApplication::arguments(), stdout, stderr);
}

} // namespace rtftext
