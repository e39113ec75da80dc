// Times a record save and load when the configuration folder's history and statistics already
// hold 20,000 records, and the open dialog's listing and search over 20,000 record files.
// Prints the median of each measure in milliseconds.
#include "BenchSupport.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "model/PregnancyRecord.h"
#include "records/PatientFolder.h"
#include "records/RecordList.h"
#include "records/RecordReader.h"
#include "records/SaveLogs.h"
#include "records/StoredRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using bench::median;
using bench::timeMs;
using bench::writeFile;

namespace {

// Number of records placed in the history, the statistics and the work folder.
constexpr int kRecords = 20000;

// Sixteen surnames and eight first names, picked with i % 16 and (i / 3) % 8.
const char* const kSurnames[] = {"DUPONT", "MARTIN", "DURAND", "LEFEVRE", "MOREAU", "LAURENT", "SIMON", "MICHEL",
                                 "GARCIA", "DAVID", "BERTRAND", "ROUX", "VINCENT", "FOURNIER", "MOREL", "GIRARD"};
const char* const kFirstNames[] = {"MARIE", "JEANNE", "ANNE", "LEA", "CLAIRE", "SOPHIE", "JULIE", "EMMA"};

// Builds a record name that is unique for each i, since the surname and i / 16 together determine
// i. For example, i = 0 gives "DUPONT0 MARIE 2000 1G1P". For i = 17: MARTIN, 17 / 16 = 1, (17 / 3)
// % 8 = 5 gives SOPHIE, 2000 + 7 = 2007, and 1 + 17 % 4 = 2, so the name is "MARTIN1 SOPHIE 2007
// 2G1P".
QString someRecordName(int i)
{
    return QStringLiteral("%1%2 %3 %4 %5G1P")
        .arg(QString::fromLatin1(kSurnames[i % 16]))
        .arg(i / 16)
        .arg(QString::fromLatin1(kFirstNames[(i / 3) % 8]))
        .arg(2000 + i % 10)
        .arg(1 + i % 4);
}

// A full record whose values are all strings, with decimals written with a comma. nom and prenom
// are the first and second space-separated words of the name, so "BENCH3 MARIE 2009 1G1P" gives
// BENCH3 and MARIE.
records::StoredRecord sampleRecord(const QString& name)
{
    records::StoredRecord r;
    r.titre = "Mme";
    r.nom = name.section(' ', 0, 0);
    r.prenom = name.section(' ', 1, 1);
    r.dateNaissance = "12/03/1980";
    r.rue = "1 rue des Lilas";
    r.ville = "75001 PARIS";
    r.ageCalendaire = "29 ans";
    r.code = "2009 1G1P ";
    r.recordName = name;
    r.dateReference = "04/05/2009";
    r.dateDR = "16/02/2009";
    r.cyclesReguliers = "1";
    r.ddg = "02/03/2009";
    r.datePresumeeAccouchement = "23/11/2009";
    r.dateTriploTest = "08/06/2009";
    r.geste = r.pare = r.nombreFoetus = "1";
    r.atcdT21 = "Faux";
    r.labo = "LABO CENTRAL";
    r.longueurCC = "55";
    r.nuqueMediane = "1,6";
    r.nuqueMesuree = "1,5";
    r.multipleMediane = "0,9375";
    r.rapportVraisemblance = "0,52";
    r.risqueNuque = "1/1500";
    r.marqueursNonFaits = "0";
    r.seroTest = "1000";
    r.risqueCombine = "1/2000";
    r.afp = r.hcg = r.ue3 = "1";
    r.sero = "Faux";
    r.marqueurs = "0";
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An optional first argument sets the number of runs, at least 1; the default is 21.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    QTemporaryDir root;
    const QString work = root.path();
    const QString config = work + "/CONFIG";
    const QString data = work + "/DATA";
    QDir(work).mkpath("CONFIG");

    // 20,000 records already in the history and the statistics, and as files in the work folder.
    QByteArray history, counted;
    // Sum of the 1.5 measurements, 30,000 in all, written as TOTAL in the statistics file.
    double total = 0;
    for (int i = 0; i < kRecords; ++i) {
        // Converted to Windows-1252 bytes before going into the INI text written below.
        const QByteArray name = api_Profiles::toWindows1252(someRecordName(i));
        // One history section per record, each with a single Date key.
        history += '[' + name + "]\r\nDate=15/09/2009\r\n";
        counted += name + "=1,5/55\r\n";
        total += 1.5;
        // Each record file holds only a [T21] header; only its name matters to the listing and to
        // the lookup during the first save.
        if (!writeFile(work + '/' + someRecordName(i) + ".T21", "[T21]\r\n"))
            return 1;
    }
    writeFile(records::historyFile(config), history);
    // Writes a DOSSIERS section with one entry per record, then a CN section with the total, a
    // count of kRecords + 1, and the mean, minimum and maximum.
    writeFile(records::statisticsFile(config),
              "[DOSSIERS]\r\n" + counted + "[CN]\r\nTOTAL=" + QByteArray::number(total) + "\r\nNOMBRE="
                  + QByteArray::number(kRecords + 1) + "\r\nMOYENNE=1,5\r\nMIN=0,5\r\nMAX=4\r\n");

    std::vector<double> firstSave, save, record, logs, folder, load, listing, keystroke;
    for (int i = 0; i < runs; ++i) {
        // A new name each run, so the first save below always creates its file rather than
        // rewriting one.
        const QString name = QStringLiteral("BENCH%1 MARIE 2009 1G1P").arg(i);
        const QString path = work + '/' + name + ".T21";
        auto stored = sampleRecord(name);
        // Changes one value, so the timed save writes a record that differs from the file on disk.
        stored.seroTest = QStringLiteral("350"); // the later save writes an edited record
        // Set inside the timed save, so its three parts are recorded alongside the save's total.
        double r = 0, l = 0, f = 0;
        // The first save of a record creates its file (the name is looked up without regard to
        // case among the 20,000 files); every later save rewrites it.
        firstSave.push_back(timeMs([&] { records::writeRecord(path, sampleRecord(name)); }));
        save.push_back(timeMs([&] {
            // The one save: the open record in memory, edited, written whole.
            r = timeMs([&] {
                // Loads the file just created, applies the edited values and writes it back whole.
                model::PregnancyRecord open;
                open.loadFile(path);
                open.setValues(records::storedValues(stored));
                open.writeTo(path);
            });
            l = timeMs([&] {
                // Both logs are updated under the same name, with the date from clock_service.
                records::recordHistory(config, name, clock_service::today());
                records::recordStatistics(config, name, 1.5, 55);
            });
            f = timeMs([&] {
                // Receives the DATA path, which this benchmark never creates itself.
                records::runPatientFolderStep(data, stored.nom, stored.prenom, QDate(1980, 3, 12), clock_service::now());
            });
        }));
        record.push_back(r);
        logs.push_back(l);
        folder.push_back(f);
        // Reads back the record that was just saved.
        load.push_back(timeMs([&] { records::readRecord(path); }));
    }

    QStringList names;
    // Runs at least 3 times; with the default 21 runs that is 10 listings.
    for (int i = 0; i < std::max(3, runs / 2); ++i)
        listing.push_back(timeMs([&] { names = records::listRecords(work); }));
    // Successive prefixes, as if typing "dupont1" and then "marie"; each one is filtered over the
    // full listing.
    const QStringList typed = {"d", "du", "dup", "dupo", "dupon", "dupont", "dupont1", "m", "ma", "mar", "mart", "marie"};
    // With 21 runs that is 4 passes over the 12 texts, giving 48 timings.
    for (int i = 0; i < std::max(1, runs / 5); ++i) {
        for (const QString& text : typed)
            keystroke.push_back(timeMs([&] { records::filterRecords(names, text); }));
    }

    // names.size() is cast to long long to match %lld.
    std::printf("records in history/statistics/work folder: %d (%lld files listed)\n", kRecords,
                static_cast<long long>(names.size()));
    std::printf("first save of a new record file:  median %.1f ms over %d\n", median(firstSave), runs);
    std::printf("save (record + history + statistics + patient folder): median %.1f ms over %d\n", median(save), runs);
    std::printf("  record file (35 keys):       median %.1f ms\n", median(record));
    std::printf("  history + statistics:        median %.1f ms\n", median(logs));
    std::printf("  patient folder + index:      median %.1f ms\n", median(folder));
    std::printf("load (readRecord):             median %.1f ms over %d\n", median(load), runs);
    // The vector size is printed with %zu, the format for size_t.
    std::printf("list 20,000 record files:      median %.1f ms over %zu\n", median(listing), listing.size());
    std::printf("search keystroke (filter):     median %.2f ms over %zu\n", median(keystroke), keystroke.size());
    return 0;
}
