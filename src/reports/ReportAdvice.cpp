/*
 * Picks the risk denominator that the shown advice follows, and builds the advice lines for the
 * HTML sheets, the text report and the integrated-risk caption. Each function first checks which
 * advice rule set is active. Only under Pathway2018 does it add anything. Otherwise it returns the
 * historical line, no lines, or the caption unchanged. textAdviceLines takes its denominator from
 * adviceDenominator, while htmlAdviceLines takes n from its caller.
 */
#include "reports/ReportAdvice.h"

#include "reports/ReportForms.h"
#include "model/AdviceRules.h"

#include <cmath>

namespace reports {

using risktexts::AdviceRules;

long long adviceDenominator(const ReportSnapshot& s)
{
    // The 2018 pathway follows the laboratory's combined risk as entered: it already holds the
    // nuchal translucency, which the integrated risk would count a second time.
    if (risktexts::adviceRules() == AdviceRules::Pathway2018 && !s.markersNotDone && s.laboratoryDenominator > 0)
        return s.laboratoryDenominator;
    // The integrated risk counts only when the markers were done and a term denominator exists.
    // The value at the triple test wins when it is positive. llround rounds half away from zero,
    // so 250.5 gives 251.
    if (!s.markersNotDone && s.integratedDenominator > 0)
        return std::llround(s.integratedDenominatorAtTripleTest > 0 ? s.integratedDenominatorAtTripleTest
                                                                    : s.integratedDenominator);
    // This is the fallback when the markers are not done or no integrated risk is computed.
    return risktexts::denominator(s.nuchalRiskAtTerm);
}

QStringList htmlAdviceLines(const QString& historicalLine, long long n)
{
    if (risktexts::adviceRules() != AdviceRules::Pathway2018)
        return {historicalLine};
    QStringList lines;
    // When n is 0 or below, only the thresholds line is produced.
    if (n > 0)
        lines << QStringLiteral("<H3>") + htmlEscaped(risktexts::pathwayAdvice(n)) + QStringLiteral("</H3>");
    lines << QStringLiteral("<H3>") + htmlEscaped(risktexts::pathwayRuleText()) + QStringLiteral("</H3>");
    const QString centreEnd = QStringLiteral("</CENTER>");
    // If the replaced line closed a centred block, the last new line closes it instead, so the
    // sheet's markup stays balanced.
    if (historicalLine.endsWith(centreEnd))
        lines.last() += centreEnd;
    return lines;
}

QStringList textAdviceLines(const ReportSnapshot& s)
{
    if (risktexts::adviceRules() != AdviceRules::Pathway2018)
        return {};
    const long long n = adviceDenominator(s);
    // With no usable denominator, the text report still states the pathway's thresholds.
    if (n <= 0)
        return {risktexts::pathwayRuleText()};
    return {QStringLiteral("Conseil : ") + risktexts::pathwayAdvice(n), risktexts::pathwayRuleText()};
}

QString integratedCaption(const QString& caption)
{
    if (risktexts::adviceRules() != AdviceRules::Pathway2018)
        return caption;
    return caption + QStringLiteral(" (") + risktexts::integratedMethodNote() + QStringLiteral(")");
}

} // namespace reports
