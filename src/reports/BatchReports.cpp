#include "reports/BatchReports.h"

#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"
#include "records/RecordBinding.h"
#include "records/RecordFileKind.h"
#include "reports/BatchPrompts.h"
#include "reports/BatchRecord.h"
#include "reports/HprimReport.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"
#include "risk/RiskPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace batch {

namespace {

struct Option {
    const char* name;
    Kind kind;
    int values;
    const char* expects;
};

const Option kOptions[] = {
    {"--report", Kind::Text, 1, "--report attend un fichier .t21"},
    {"--html", Kind::Html, 2, "--html attend un fichier .t21 et un dossier"},
    {"--hprim", Kind::Hprim, 2, "--hprim attend un fichier .t21 et un fichier .HPM"},
};

const Option* optionNamed(const QString& argument)
{
    for (const Option& o : kOptions)
        if (argument == QLatin1String(o.name))
            return &o;
    return nullptr;
}

void say(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}


// Lines, each made safe for a terminal, each ended by `lineEnd`.
QString printableLines(const QStringList& lines, const QString& lineEnd)
{
    QString text;
    for (const QString& line : lines)
        text += reports::terminalSafe(line) + lineEnd;
    return text;
}


// Puts a prompt service in place for a scope and the previous one back after.
class PromptsInstalled {
public:
    explicit PromptsInstalled(prompts::PromptService* s) : m_previous(prompts::installed()) { prompts::install(s); }
    ~PromptsInstalled() { prompts::install(m_previous); }
    PromptsInstalled(const PromptsInstalled&) = delete;
    PromptsInstalled& operator=(const PromptsInstalled&) = delete;

private:
    prompts::PromptService* m_previous;
};

// The values of the risk frames after loading the record; a record without a name is named
// after its file (the window would ask for one).
ReportSnapshot loadSnapshot(const QString& path, std::FILE* err)
{
    BatchRecord record;
    loadRecord(record, path, err);
    ReportSnapshot s = record.snapshot();
    if (s.recordName.isEmpty())
        s.recordName = QFileInfo(path).completeBaseName();
    return s;
}

// Standard error carries the batch's own messages only: the toolkit's notes about the missing
// display (no runtime folder, a window that cannot be raised) would bury them.
QtMessageHandler g_toolkitHandler = nullptr;

void keepToolkitNotesQuiet(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (g_toolkitHandler)
        g_toolkitHandler(type, context, text);
    else
        say(stderr, text + QLatin1Char('\n'));
}

} // namespace

// A message on one line: the paths and values in it come from outside (file names, the record).
void fail(std::FILE* err, const QString& text)
{
    say(err, QStringLiteral("velmarine: ") + reports::terminalSafe(text) + QLatin1Char('\n'));
}

// A file whose name differs from the output's only in case: on the desktop file systems the
// outputs go to, that is the same file, and replacing it silently would lose it.
QString caseClash(const QString& path)
{
    const QFileInfo exact(path);
    if (exact.exists() || exact.isSymLink())
        return {};
    const QString existing = paths::resolveCase(path);
    if (existing == path)
        return {};
    return QStringLiteral("un fichier du même nom à la casse près existe déjà : %1 (demandé : %2)").arg(existing, path);
}

bool writeOutput(const QString& path, const QByteArray& bytes, std::FILE* err)
{
    const QString reason = wholefile::write(path, bytes);
    if (reason.isEmpty())
        return true;
    fail(err, QStringLiteral("impossible d'écrire %1 : %2").arg(path, reason));
    return false;
}

bool writeAllOrNothing(const QList<std::pair<QString, QByteArray>>& outputs, std::FILE* err)
{
    // Every output is checked before the first is written, and a later failure puts back what
    // the earlier ones replaced (or removes what they created).
    for (const auto& [path, bytes] : outputs) {
        if (const QString refusal = filechecks::writeRefusal(path); !refusal.isEmpty()) {
            fail(err, QStringLiteral("impossible d'écrire %1 : %2").arg(path, refusal));
            return false;
        }
    }
    QList<std::pair<QString, std::optional<QByteArray>>> written;
    for (const auto& [path, bytes] : outputs) {
        const std::optional<QByteArray> earlier = QFileInfo::exists(path) ? filechecks::readRegularFile(path) : std::nullopt;
        if (!writeOutput(path, bytes, err)) {
            for (const auto& [done, before] : written) {
                if (before)
                    wholefile::write(done, *before);
                else
                    QFile::remove(done);
            }
            return false;
        }
        written.append({path, earlier});
    }
    return true;
}

// The defaults of a blank record first, then the record, each field's rules running as it is
// set. The frames have no record path and no naming, so their rules write no file.
void loadRecord(BatchRecord& record, const QString& path, std::FILE* err)
{
    reports::StandardErrorPrompts quiet(err);
    const PromptsInstalled installed(&quiet);
    // As the window loads: the typing rules' boxes wait while the fields are filled.
    record.panel().setLoading(true);
    const QString defaultsError = record.panel().applyDefaults();
    if (!defaultsError.isEmpty())
        fail(err, QStringLiteral("SUB VALEUR DEFAUT : ") + defaultsError);
    record.record().loadFile(path);
    const records::LoadedRecord loaded = records::readRecord(record.record().bytes(), records::loadContext(record.panel()));
    const QString loadError = records::applyRecord(record.panel(), record, loaded);
    record.panel().setLoading(false);
    if (!loadError.isEmpty())
        fail(err, QStringLiteral("CHARGER VALEURS : ") + loadError);
}

void prepareWithoutDisplay()
{
    // No display is needed: the window is never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_toolkitHandler = qInstallMessageHandler(keepToolkitNotesQuiet);
}

bool requested(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i)
        if (optionNamed(arguments.at(i)))
            return true;
    return false;
}

std::optional<Request> parse(const QStringList& arguments, QString* error)
{
    auto refuse = [error](const QString& why) -> std::optional<Request> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const Option* option = arguments.size() > 1 ? optionNamed(arguments.at(1)) : nullptr;
    if (!option)
        return refuse(arguments.size() > 1 ? QStringLiteral("argument inattendu : ") + arguments.at(1)
                                            : QStringLiteral("aucune option"));
    const QStringList values = arguments.mid(2, option->values);
    if (values.size() < option->values)
        return refuse(QString::fromUtf8(option->expects));
    for (const QString& v : values)
        if (v.isEmpty() || optionNamed(v))
            return refuse(QString::fromUtf8(option->expects));
    if (arguments.size() > 2 + option->values)
        return refuse(QStringLiteral("argument inattendu : ") + arguments.at(2 + option->values));
    Request r;
    r.kind = option->kind;
    r.record = values.at(0);
    r.output = values.value(1);
    return r;
}

QString usage()
{
    return QStringLiteral("Usage :\n"
                          "  velmarine --report FICHE.t21            rapport texte sur la sortie standard\n"
                          "  velmarine --html FICHE.t21 DOSSIER      les deux feuilles HTML dans DOSSIER\n"
                          "  velmarine --hprim FICHE.t21 SORTIE.HPM  le fichier HPRIM SORTIE.HPM\n");
}

QString recordProblem(const QString& path)
{
    const QString found = paths::resolveCase(path);
    const QFileInfo info(found);
    if (!info.exists())
        return QStringLiteral("fiche introuvable : ") + path;
    if (!info.isFile())
        return QStringLiteral("ce n'est pas un fichier : ") + path;
    // Read without ever waiting: a FIFO put there since the check is refused, not waited on.
    QString error;
    const std::optional<QByteArray> bytes = filechecks::readRegularFile(found, &error);
    if (!bytes)
        return QStringLiteral("fiche illisible : ") + error;
    if (!records::isRecordContent(*bytes))
        return QStringLiteral("ce n'est pas une fiche T21 : ") + path;
    return {};
}

int run(const Request& request, std::FILE* out, std::FILE* err)
{
    const QString problem = recordProblem(request.record);
    if (!problem.isEmpty()) {
        fail(err, problem);
        return RecordUnreadable;
    }
    if (request.kind == Kind::Html && !QFileInfo(request.output).isDir()) {
        fail(err, QStringLiteral("dossier introuvable : ") + request.output);
        return OutputFailed;
    }

    reports::StandardErrorPrompts quiet(err);
    const PromptsInstalled installed(&quiet);
    const ReportSnapshot s = loadSnapshot(paths::resolveCase(request.record), err);

    switch (request.kind) {
    case Kind::Text:
        say(out, printableLines(reports::textReport(s).split(QStringLiteral("\r\n")), QStringLiteral("\r\n")));
        return std::ferror(out) ? OutputFailed : Success;
    case Kind::Html: {
        const QString before = QDir(request.output).filePath(reports::htmlBeforeTripleTestFileName(s.recordName));
        const QString after = QDir(request.output).filePath(reports::htmlAfterTripleTestFileName(s.recordName));
        for (const QString& path : {before, after}) {
            if (const QString clash = caseClash(path); !clash.isEmpty()) {
                fail(err, clash);
                return OutputFailed;
            }
        }
        if (!writeAllOrNothing({{before, reports::htmlBeforeTripleTest(s)}, {after, reports::htmlAfterTripleTest(s)}}, err))
            return OutputFailed;
        say(out, printableLines({before, after}, QStringLiteral("\n")));
        return Success;
    }
    case Kind::Hprim:
        if (const QString clash = caseClash(request.output); !clash.isEmpty()) {
            fail(err, clash);
            return OutputFailed;
        }
        return writeOutput(request.output, reports::hprimFile(s), err) ? Success : OutputFailed;
    }
    return Success;
}

int main(int argc, char** argv)
{
    prepareWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmarine"));
    QString error;
    const std::optional<Request> request = parse(QApplication::arguments(), &error);
    if (!request) {
        fail(stderr, error);
        say(stderr, usage());
        return BadArguments;
    }
    return run(*request, stdout, stderr);
}

} // namespace batch
