#pragma once
// Export of the calculation as an HPRIM-like text file (.HPM): a header of patient lines,
// then a plain-text report. Windows-1252 bytes, every line ending with CR LF.
#include "reports/ReportSnapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

// The 52 lines (51 when the serum likelihood ratio is not a number).
QStringList hprimLines(const ReportSnapshot& s);
QByteArray hprimFile(const ReportSnapshot& s);

// File name proposed by the save dialog: the record name with the extension ".HPM".
QString hprimProposedFileName(const QString& recordName);
// The path chosen in the save dialog, given the default extension "HPM" when it has none.
QString hprimPathWithDefaultExtension(const QString& chosenPath);

} // namespace reports
