/*
 * Runs the --letter command. run checks the three arguments, reads the template and makes sure it
 * starts as RTF, checks the record, and makes sure the output is neither input and does not clash
 * by case. It then loads the record as the batch reports do, collects the macro values without
 * asking anything, fills the template's own bytes and writes the output. Each failure writes its
 * message to err and returns one of the batch exit codes. main prepares a display-less run before
 * it builds the QApplication that run needs.
 */
#include "letters/BatchLetter.h"

#include "letters/Courrier.h"
#include "letters/MacroFill.h"
#include "platform/Clock.h"
#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/Paths.h"
#include "reports/BatchRecord.h"
#include "reports/BatchReports.h"

#include <QApplication>
#include <QFileInfo>

namespace batchletter {

namespace {

const QString kOption = QStringLiteral("--letter");

// The same file under another name (a link, another case of an existing name).
bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so a new output file never counts
    // as the same file as anything.
    const QString left = QFileInfo(paths::resolveCase(a)).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(paths::resolveCase(b)).canonicalFilePath();
}

} // namespace

bool requested(const QStringList& arguments)
{
    // mid(1) skips the program name, so the option is found anywhere after it.
    return arguments.mid(1).contains(kOption);
}

int run(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    Q_UNUSED(out);
    const QStringList values = arguments.mid(2);
    // The command line must be exactly the program name, --letter and three values; an empty
    // value, or --letter given again among them, is a usage error.
    if (arguments.size() != 5 || arguments.at(1) != kOption || values.contains(QString()) || values.contains(kOption)) {
        batch::fail(err, QStringLiteral("--letter attend un modèle .rtf, un fichier .t21 et un fichier de sortie"));
        std::fputs("Usage :\n  velmarine --letter MODELE.rtf FICHE.t21 SORTIE.rtf\n", err);
        return batch::BadArguments;
    }
    const QString templatePath = paths::resolveCase(values.at(0));
    const QString recordPath = values.at(1);
    const QString output = values.at(2);

    QString error;
    const std::optional<QByteArray> source = filechecks::readRegularFile(templatePath, &error);
    if (!source) {
        batch::fail(err, QStringLiteral("modèle illisible : ") + error);
        return batch::RecordUnreadable;
    }
    // Blanks may come before the "{\rtf" opening; anything else ends the run before the record is
    // even checked.
    if (!source->trimmed().startsWith("{\\rtf")) {
        batch::fail(err, QStringLiteral("ce n'est pas un fichier RTF : ") + values.at(0));
        return batch::RecordUnreadable;
    }
    if (const QString problem = batch::recordProblem(recordPath); !problem.isEmpty()) {
        batch::fail(err, problem);
        return batch::RecordUnreadable;
    }
    // The output never takes the place of the template or the record.
    if (sameFile(output, templatePath) || sameFile(output, recordPath)) {
        batch::fail(err, QStringLiteral("la sortie serait le modèle ou la fiche : ") + output);
        return batch::OutputFailed;
    }
    if (const QString clash = batch::caseClash(output); !clash.isEmpty()) {
        batch::fail(err, clash);
        return batch::OutputFailed;
    }

    const QString record = paths::resolveCase(recordPath);
    batch::BatchRecord loaded;
    batch::loadRecord(loaded, record, err);
    const letters::LetterSources sources = letters::collectSources(
        loaded.snapshot(), loaded.statusPanel(QStringLiteral("SA")), loaded.record().view(),
        paths::join(paths::programFolder(), QStringLiteral("velmarine.ini")), clock_service::now());
    // The copy of the template's bytes is what gets filled, so everything around the macros stays
    // exactly as it was read.
    QByteArray letter = *source;
    letters::fillSource(letter, letters::allMacros(sources));
    // A run killed while writing left its temporary copy beside the output: it goes now.
    filewrites::removeLeftTemporaries(output);
    return batch::writeOutput(output, letter, err) ? batch::Success : batch::OutputFailed;
}

int main(int argc, char** argv)
{
    batch::prepareWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmarine"));
    return run(QApplication::arguments(), stdout, stderr);
}

} // namespace batchletter
