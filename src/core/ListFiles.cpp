#include "core/ListFiles.h"

#include "core/Windows1252.h"
#include "platform/WholeFile.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace listfiles {

namespace {

void addEntry(QComboBox* list, const QString& entry)
{
    const bool sorted = list->property("sorted").toBool();
    if (!sorted) {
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
    if (path.isEmpty() || !QFile::exists(path)) {
        list->setEditText(typed);
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = windows1252::decode(f.readAll());
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (!line.isEmpty())
            addEntry(list, line);
    }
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
    return wholefile::write(path, windows1252::encode(text)).isEmpty();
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
