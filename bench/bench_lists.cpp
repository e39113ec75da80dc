// Times the list files and long values a shared work folder can hold: 50,000 first names loaded
// into the sorted first-name list, 40,000 laboratories written as the LABOS section of the
// application INI file, and the load of a record whose DOSSIER value is 1 MB long.
// Prints the median of each measure in milliseconds.
#include "BenchSupport.h"
#include "core/ListFiles.h"
#include "platform/Ini.h"
#include "records/RecordReader.h"

#include <QApplication>
#include <QComboBox>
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

constexpr int kFirstNames = 50000;
constexpr int kLaboratories = 40000;
constexpr int kLongValueBytes = 1 << 20;

// A name of letters from a number, in no sorted order.
QByteArray someName(int i)
{
    QByteArray name;
    unsigned n = unsigned(i) * 2654435761u;
    for (int k = 0; k < 7; ++k, n /= 26)
        name += char('A' + n % 26);
    return name + QByteArray::number(i);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir root;

    QByteArray names;
    for (int i = 0; i < kFirstNames; ++i)
        names += someName(i) + "\r\n";
    const QString prenoms = root.filePath("PRENOMS.TXT");
    if (!writeFile(prenoms, names))
        return 1;

    QList<api_Profiles::IniValue> labos{{"LABOS", "NOMBRE", QString()}};
    for (int i = 0; i < kLaboratories; ++i)
        labos.append({"LABOS", QString::number(i + 1), QString::fromLatin1(someName(i))});
    labos.append({"LABOS", "NOMBRE", QString::number(kLaboratories)});

    const QString record = root.filePath("LONG.T21");
    if (!writeFile(record, "[T21]\r\nDOSSIER=" + QByteArray(kLongValueBytes, 'X') + "\r\nCODE=2009 1G1P\r\n"))
        return 1;

    std::vector<double> load, labWrite, longLoad;
    int loaded = 0;
    for (int i = 0; i < runs; ++i) {
        QComboBox list;
        list.setEditable(true);
        list.setProperty("sorted", true);
        load.push_back(timeMs([&] { listfiles::load(&list, prenoms); }));
        loaded = list.count();
        const QString ini = root.filePath(QStringLiteral("velmarine%1.ini").arg(i));
        labWrite.push_back(timeMs([&] { api_Profiles::writeIniValues(labos, ini); }));
        longLoad.push_back(timeMs([&] { records::readRecord(record); }));
    }
    std::printf("load 50,000 first names (sorted list): median %.1f ms over %d (%d entries)\n", median(load), runs, loaded);
    std::printf("write 40,000 laboratories (one INI write): median %.1f ms over %d\n", median(labWrite), runs);
    std::printf("load a record with a 1 MB value:       median %.1f ms over %d\n", median(longLoad), runs);
    return 0;
}
