/*
 * Rewrites the size and date cells of a file dialog's file-system model through the default
 * QLocale; every other cell and role comes from the source model.
 */
#include "platform/FrenchFileColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace frenchfiles {

namespace {
enum Column { Name, Size, Type, Modified };
}

QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes);
}

QString dateText(const QDateTime& moment)
{
    return QLocale().toString(moment, QStringLiteral("dd/MM/yyyy HH:mm"));
}

QVariant Columns::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // The display text of any other column, any other role, or a source that is not a
    // QFileSystemModel passes through unchanged.
    if (role != Qt::DisplayRole || !files || (index.column() != Size && index.column() != Modified))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    // Folders show an empty size cell.
    if (index.column() == Size)
        return info.isDir() ? QString() : sizeText(info.size());
    return dateText(info.lastModified());
}

} // namespace frenchfiles
