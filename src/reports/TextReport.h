#pragma once
// The twelve-line summary of the risks offered for the clipboard.
#include "reports/ReportSnapshot.h"

#include <QString>
#include <QStringList>

namespace reports {

QStringList textReportLines(const ReportSnapshot& s);
// The lines joined by CR LF, with no line break after the last one.
QString textReport(const ReportSnapshot& s);

} // namespace reports
