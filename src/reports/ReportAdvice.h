#pragma once
// The advice lines of the reports with the 2018 pathway chosen ("Conseil affiché"); with the
// historical advice the reports keep their own fixed lines and these give nothing.
#include "reports/ReportSnapshot.h"

#include <QStringList>

namespace reports {

// The risk the advice follows: with the 2018 pathway the laboratory's risk as entered; else the
// integrated risk at the triple test, else at term; the nuchal risk at term when the serum
// markers are not done or not entered. 0 when none is computed.
long long adviceDenominator(const ReportSnapshot& s);
// The HTML lines replacing `historicalLine` (kept as it is with the historical advice): the
// pathway's advice for 1/n (when n is known) and its thresholds, closing what the historical
// line closes.
QStringList htmlAdviceLines(const QString& historicalLine, long long n);
// The text report's advice line, with the 2018 pathway only.
QStringList textAdviceLines(const ReportSnapshot& s);
// The caption of an integrated risk: with the 2018 pathway, followed by the note that it is
// the 2009 method and advises nothing.
QString integratedCaption(const QString& caption);

} // namespace reports
