/*
 * Builds the clipboard summary from the snapshot: a header, reference date, history, age risk,
 * ultrasound lines, then the serum and integrated risks between rules, followed by the pathway
 * advice when that rule set is active. textReport flattens each line with oneLine and joins the
 * lines with CR LF.
 */
#include "reports/TextReport.h"

#include "model/TextForms.h"
#include "reports/ReportAdvice.h"
#include "reports/ReportForms.h"

namespace reports {

namespace {

// Trailing blanks in the age text are removed so the parenthesis closes on the value, e.g. "35  "
// becomes "(35)".
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

const QString kStars = QString(24, QLatin1Char('*'));
const QString kRule = QString(47, QLatin1Char('='));

} // namespace

QStringList textReportLines(const ReportSnapshot& s)
{
    const QString lr = textforms::roundedText(s.nuchalLikelihoodRatio, 2);
    QStringList lines{
        kStars,
        QStringLiteral("Calcul du risque combiné"),
        kStars,
        QStringLiteral("Date de référence : ") + textforms::dateText(s.DT_DATE),
        QStringLiteral("Antécédent de Trisomie : ") + (s.atcd_T21_Oui ? QStringLiteral("Oui") : QStringLiteral("Non")),
        QStringLiteral("Risque lié a l'âge (") + withoutTrailingBlanks(s.Age) + QStringLiteral(") : ") + s.rr_AGE,
    };
    // Without ultrasound values, two placeholder lines take the same places, so the lines after
    // them keep their positions.
    if (s.ultrasoundEntered)
        lines << QStringLiteral("» LCC : ") + s.LCC + QStringLiteral("» CN :") + s.CN + QStringLiteral("» LR : ") + lr
              << QStringLiteral("Risque lié a la Nuque : ") + s.rr_CN;
    else // the report keeps its lines
        lines << QStringLiteral("» LCC et CN : non renseignées") << QStringLiteral("Risque lié a la Nuque : ") + kNotEntered;
    // missing is computed once. With markers not done, the serum line is that text alone. With a
    // result, it reads "1/" plus rr_MS. Otherwise it carries the not-entered text. The integrated
    // line uses the same placeholder, so it never shows a value without a serum result.
    const QString missing = missingSerumResult(s);
    lines << (s.markersNotDone   ? kMarkersNotDone
              : missing.isEmpty() ? QStringLiteral("Risque du Triplo-Test : 1/") + s.rr_MS
                                  : QStringLiteral("Risque du Triplo-Test : ") + missing)
          << kRule
          << integratedCaption(QStringLiteral("Risque Intégré")) + QStringLiteral(" : ") + (missing.isEmpty() ? s.rr_RI : missing)
          << kRule;
    // These are the advice lines; there are none under the historical rules.
    return lines << textAdviceLines(s);
}

QString textReport(const ReportSnapshot& s)
{
    QStringList lines = textReportLines(s);
    for (QString& line : lines)
        line = oneLine(line); // a value holding a line break stays on its line
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace reports
