#pragma once
// The two files of the configuration folder that every save updates: historique.ini (last save
// day of each record) and statistiques.ini (the measured nuchal translucencies, each record
// counted once under its record name). The record name is taken through records::safeName, so
// that a name holding "[", "]", "=", a leading ";" or a line break stays one section and one key.
#include <QDate>
#include <QString>

namespace records {

// historique.ini: [record name] Date = today's date text. False (with `error`) when the record
// name is missing or the file could not be written.
bool recordHistory(const QString& configFolder, const QString& recordName, const QDate& today,
                   QString* error = nullptr);

enum class Counting { Counted, AlreadyCounted, Failed };

// statistiques.ini: when DOSSIERS/record name is not there yet, writes it as "nt/crl" (1,5/55)
// and updates CN: TOTAL += nt, NOMBRE += 1 (NOMBRE is one more than the records counted, from a
// default of "1"), MOYENNE = the mean of the counted translucencies including this one, MIN and
// MAX. The whole read-modify-write runs under a lock of its own, so that program copies sharing
// the work folder count every record once and keep TOTAL and NOMBRE consistent. A stored CN
// value that is not a number is left alone (and reported); the others are still updated.
Counting recordStatistics(const QString& configFolder, const QString& recordName, double measuredNt,
                          long long crl, QString* error = nullptr);

// The files and the statistics lock, in the configuration folder.
QString historyFile(const QString& configFolder);
QString statisticsFile(const QString& configFolder);
QString statisticsLockFile(const QString& configFolder);

} // namespace records
