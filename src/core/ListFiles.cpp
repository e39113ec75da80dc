#include "core/ListFiles.h"

#include "core/Windows1252.h"
#include "platform/FileChecks.h"
#include "platform/WholeFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>

namespace listfiles {

namespace {

bool isSorted(const QComboBox* list)
{
    return list->property("sorted").toBool();
}

int compareEntries(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// The first row whose entry is not before the text (afterEqual: not before nor equal to it), in
// a sorted list.
int boundOf(const QComboBox* list, const QString& text, bool afterEqual)
{
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int order = compareEntries(list->itemText(middle), text);
        if (order < 0 || (afterEqual && order == 0))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void addEntry(QComboBox* list, const QString& entry)
{
    // In a sorted list, after every entry equal to it without regard to case.
    list->insertItem(isSorted(list) ? boundOf(list, entry, true) : list->count(), entry);
}

} // namespace

void holdLongList(QComboBox* list)
{
    if (!list)
        return;
    list->setModel(new QStringListModel(list));
    if (auto* view = qobject_cast<QListView*>(list->view()))
        view->setUniformItemSizes(true);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

int firstStartingWith(const QComboBox* list, const QString& text)
{
    if (!list || text.isEmpty())
        return -1;
    if (!isSorted(list))
        return list->findText(text, Qt::MatchStartsWith);
    // Entries that begin with the text follow one another from the first one not before it.
    const int at = boundOf(list, text, false);
    return at < list->count() && list->itemText(at).startsWith(text, Qt::CaseInsensitive) ? at : -1;
}

bool load(QComboBox* list, const QString& path)
{
    if (!list)
        return false;
    const QString typed = list->currentText();
    const QSignalBlocker block(list);
    list->clear();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        list->setEditText(typed);
        return true;
    }
    // Never a FIFO or a device: the read would wait for a writer.
    const auto bytes = filechecks::readRegularFile(path);
    if (!bytes) {
        list->setEditText(typed);
        return false;
    }
    const QString text = windows1252::decode(*bytes);
    QStringList entries;
    // Line ends are CR LF, LF or a lone CR.
    const QChar* const end = text.constEnd();
    for (const QChar* begin = text.constBegin(); begin < end;) {
        const QChar* stop = begin;
        while (stop < end && *stop != u'\n' && *stop != u'\r')
            ++stop;
        if (const QStringView entry = QStringView(begin, stop).trimmed(); !entry.isEmpty())
            entries << entry.toString();
        begin = stop + 1;
    }
    // The order one sorted insertion after another gives (after every entry equal without
    // regard to case), in one sort and one insertion of the whole list. The file this program
    // wrote is in that order already: one pass tells it.
    const auto before = [](const QString& a, const QString& b) { return compareEntries(a, b) < 0; };
    if (isSorted(list) && !std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
    if (auto* strings = qobject_cast<QStringListModel*>(list->model()))
        strings->setStringList(entries);
    else
        list->addItems(entries);
    list->setEditText(typed);
    return true;
}

bool save(const QComboBox* list, const QString& path)
{
    if (!list)
        return false;
    QStringList entries;
    if (const auto* strings = qobject_cast<const QStringListModel*>(list->model())) {
        entries = strings->stringList();
    } else {
        entries.reserve(list->count());
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
    }
    qsizetype length = 0;
    for (const QString& entry : std::as_const(entries))
        length += entry.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString& entry : std::as_const(entries)) {
        if (!entry.isEmpty()) {
            text += entry;
            text += QLatin1String("\r\n");
        }
    }
    const QByteArray bytes = windows1252::encode(text);
    // A list the file already holds as it stands is not replaced: closing the program then costs
    // no new file and no flush to disk. A file that may not be written is still refused below.
    if (filechecks::writeRefusal(path).isEmpty()) {
        const std::optional<QByteArray> current = filechecks::readRegularFile(path);
        if (current && *current == bytes)
            return true;
    }
    return wholefile::write(path, bytes).isEmpty();
}

void addTypedEntry(QComboBox* list)
{
    if (!list)
        return;
    const QString typed = list->currentText().toUpper();
    list->setEditText(typed);
    if (typed.isEmpty())
        return;
    const bool sorted = isSorted(list);
    // Entries equal to it in capitals are among those equal to it without regard to case.
    const int from = sorted ? boundOf(list, typed, false) : 0;
    const int to = sorted ? boundOf(list, typed, true) : list->count();
    for (int i = from; i < to; ++i)
        if (list->itemText(i).toUpper() == typed)
            return;
    const QSignalBlocker block(list);
    addEntry(list, typed);
    list->setEditText(typed);
}

} // namespace listfiles
