#pragma once
// The size and date columns of the file dialogs in French whatever the system's language (Qt
// writes them in the system's, "178 bytes", "14 Dec 2026").
#include <QDateTime>
#include <QIdentityProxyModel>

namespace frenchfiles {

QString sizeText(qint64 bytes);            // "178 octets", "1,21 Kio"
QString dateText(const QDateTime& moment); // "14/12/2026 00:18"

// Put between a file dialog and its file system model (QFileDialog::setProxyModel).
class Columns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace frenchfiles
