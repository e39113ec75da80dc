#pragma once
// Batch reports: the practice's other software and scripts get the reports of a record file
// without a window, a question or a display.
//
//   velmarine --report FICHE.t21            the clipboard text report on standard output
//   velmarine --html FICHE.t21 DOSSIER      both HTML sheets written into DOSSIER
//   velmarine --hprim FICHE.t21 SORTIE.HPM  the HPRIM file written at SORTIE.HPM
//
// The record is loaded into the main window's risk frames (never shown) by the window's own
// load, so the reports are those the window would give. Nothing is written but the report: not the
// record, not the settings, not the history. Messages the load would show go to standard error
// and the run goes on, as the window does. Nothing is asked: an existing output is replaced
// (unless it is read-only, a symbolic link or not a regular file), the HPRIM path is used as
// given, and a record without a name is named after its file. An output whose name differs only
// in case from an existing file is refused (exit code 3, nothing written). What is printed
// (messages, paths, the text report) has its terminal control characters turned into "?".
// Exit codes: see ExitCode.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <utility>

namespace batch {

class BatchRecord;

enum class Kind { Text, Html, Hprim };

struct Request {
    Kind kind = Kind::Text;
    QString record; // the .t21 file
    QString output; // Html: the folder; Hprim: the file; Text: empty
    bool operator==(const Request&) const = default;
};

// Exit codes of a batch run.
enum ExitCode : int {
    Success = 0,
    RecordUnreadable = 1, // missing, not a file, or unreadable
    BadArguments = 2,
    OutputFailed = 3,     // the report could not be written
};

// True when the command line (program name first) asks for a batch report.
bool requested(const QStringList& arguments);
// The request of a batch command line (program name first); nullopt with `error` set when the
// arguments are not one option followed by exactly its values.
std::optional<Request> parse(const QStringList& arguments, QString* error);
QString usage();

// Why a record file cannot be used; empty when it can be read. The name is found without
// regard to case, as every record path is.
QString recordProblem(const QString& path);

// Loads the record and writes its report. Needs a QApplication. The text report goes to `out`
// as UTF-8 with CR LF between lines and after the last one; the HTML paths written are listed
// on `out`, one per line. Messages go to `err`.
int run(const Request& request, std::FILE* out, std::FILE* err);

// The whole batch run from the program's arguments: no display is needed (the offscreen
// platform unless one is forced), then parse() and run().
int main(int argc, char** argv);

// What the other batch commands (the letters) share with the reports.
// "velmarine: " and the text made safe for a terminal, on one line of `err`.
void fail(std::FILE* err, const QString& text);
// Why an output must not be written at `path` (a file of the same name but for case exists);
// empty when it may.
QString caseClash(const QString& path);
// Writes the output in one step; false, with the reason on `err`, when it cannot.
bool writeOutput(const QString& path, const QByteArray& bytes, std::FILE* err);
// Writes every output or none: each is checked first, and when one fails those written before
// it get their earlier content back (or are removed when they were new).
bool writeAllOrNothing(const QList<std::pair<QString, QByteArray>>& outputs, std::FILE* err);
// Loads the record file at `path` (found without regard to case) into `record` the way the
// main window does: the defaults of a blank record, then the record, each field's rules running.
// Questions are answered as by Escape and messages go to `err` meanwhile.
void loadRecord(BatchRecord& record, const QString& path, std::FILE* err);
// Installs the quiet toolkit message handler and the offscreen platform when none is forced;
// call before the QApplication is made.
void prepareWithoutDisplay();

} // namespace batch
