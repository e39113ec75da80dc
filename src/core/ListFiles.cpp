#include "core/ListFiles.h"

#include "core/Windows1252.h"
#include "platform/FileChecks.h"
#include "platform/WholeFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace listfiles {

namespace {

bool isSorted(const QComboBox* list)
{
    return list->property("sorted").toBool();
}

void addEntry(QComboBox* list, const QString& entry)
{
    if (!isSorted(list)) {
        list->addItem(entry);
        return;
    }
    int at = 0;
    while (at < list->count() && QString::compare(list->itemText(at), entry, Qt::CaseInsensitive) <= 0)
        ++at;
    list->insertItem(at, entry);
}

} // namespace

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
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Line ends are CR LF, LF or a lone CR.
        for (const QStringView piece : line.split(u'\r')) {
            const QStringView entry = piece.trimmed();
            if (!entry.isEmpty())
                entries << entry.toString();
        }
    }
    // The order one sorted insertion after another gives (after every entry equal without
    // regard to case), in one sort and one insertion of the whole list.
    if (isSorted(list))
        std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    list->addItems(entries);
    list->setEditText(typed);
    return true;
}

bool save(const QComboBox* list, const QString& path)
{
    if (!list)
        return false;
    QString text;
    for (int i = 0; i < list->count(); ++i) {
        const QString entry = list->itemText(i);
        if (!entry.isEmpty())
            text += entry + QStringLiteral("\r\n");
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
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).toUpper() == typed)
            return;
    const QSignalBlocker block(list);
    addEntry(list, typed);
    list->setEditText(typed);
}

} // namespace listfiles
