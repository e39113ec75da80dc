#pragma once
// The two printable HTML result sheets: after the first-trimester ultrasound (before the
// serum test) and after the serum test. Windows-1252 bytes, every line ending with CR LF.
#include "reports/ReportSnapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

// Sheet lines as text (field values already escaped for HTML).
QStringList htmlBeforeTripleTestLines(const ReportSnapshot& s);
QStringList htmlAfterTripleTestLines(const ReportSnapshot& s);

// The files' bytes.
QByteArray htmlBeforeTripleTest(const ReportSnapshot& s);
QByteArray htmlAfterTripleTest(const ReportSnapshot& s);

// File names in the patient folder: record name + "_POST_NUQUE.HTML" / "_POST_TRIPLO.HTML".
QString htmlBeforeTripleTestFileName(const QString& recordName);
QString htmlAfterTripleTestFileName(const QString& recordName);

} // namespace reports
