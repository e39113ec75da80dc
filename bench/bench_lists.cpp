// Times the list files and long values a shared work folder can hold: 50,000 first names loaded
// into the sorted first-name list, the risk panel shown with them, the list opened and a letter
// typed in it; 40,000 laboratories written as the LABOS section of the application INI file;
// the load of a record whose DOSSIER value is 1 MB long.
// Prints the median of each measure in milliseconds.
#include "BenchSupport.h"
#include "StubHost.h"
#include "core/ListFiles.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/ScriptedPrompts.h"
#include "records/RecordReader.h"
#include "risk/RiskPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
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

// The panel built and shown as at start-up, its first-name list read from the file (none when
// the path is empty).
double showPanel(const QString& prenoms)
{
    bench::StubHost host;
    RiskPanel panel(host);
    panel.applyDefaults();
    const double ms = timeMs([&] {
        if (!prenoms.isEmpty())
            listfiles::load(panel.widgets().Prenom, prenoms);
        panel.show();
        QApplication::processEvents();
    });
    return ms;
}

void typeKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Opens the first-name list of a shown panel and types letters in it, as the keyboard does.
void timeTyping(const QString& prenoms, std::vector<double>& open, std::vector<double>& keys)
{
    bench::StubHost host;
    RiskPanel panel(host);
    panel.applyDefaults();
    QComboBox* prenom = panel.widgets().Prenom;
    listfiles::load(prenom, prenoms);
    panel.show();
    QApplication::processEvents();
    open.push_back(timeMs([&] {
        prenom->showPopup();
        QApplication::processEvents();
    }));
    QWidget* list = prenom->view();
    for (const QChar c : QStringLiteral("MARTINE")) {
        keys.push_back(timeMs([&] { typeKey(list, c.unicode(), QString(c)); }));
        keys.push_back(timeMs([&] { typeKey(list, Qt::Key_Backspace, {}); }));
        typeKey(list, c.unicode(), QString(c));
    }
    prenom->hidePopup();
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
    clock_service::setFixed(QDateTime(QDate(2010, 6, 15), QTime(9, 0)));
    prompts::ScriptedPromptGuard prompts;
    std::vector<double> shownWith, shownWithout, open, keys;
    showPanel({}); // the fonts and styles loaded once
    for (int i = 0; i < runs; ++i) {
        shownWithout.push_back(showPanel({}));
        shownWith.push_back(showPanel(prenoms));
        timeTyping(prenoms, open, keys);
    }

    std::printf("load 50,000 first names (sorted list): median %.1f ms over %d (%d entries)\n", median(load), runs, loaded);
    std::printf("risk panel shown with 50,000 first names: median %.1f ms, without the list %.1f ms: the list adds %.1f ms (aim under 100)\n",
                median(shownWith), median(shownWithout), median(shownWith) - median(shownWithout));
    std::printf("first-name list opened: median %.1f ms; a letter typed or erased in it: median %.1f ms, slowest %.1f ms (aim under 50)\n",
                median(open), median(keys), *std::max_element(keys.begin(), keys.end()));
    std::printf("write 40,000 laboratories (one INI write): median %.1f ms over %d\n", median(labWrite), runs);
    std::printf("load a record with a 1 MB value:       median %.1f ms over %d\n", median(longLoad), runs);
    return 0;
}
