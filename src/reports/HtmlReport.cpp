/*
 * Builds the two HTML sheets, one for after the nuchal measure and one for after the triple test.
 * Each sheet is a list of lines that crlfFile() joins, and each gets a file name made from the
 * record name. Text taken from the record (name, age, risks, LCC, gestational age label) passes
 * through htmlEscaped(); dates and numbers are formatted by textforms. The first sheet stops early
 * when the ultrasound was not entered. The second stops early when the serum result is missing,
 * and in that case it closes its table and body itself. Both sheets end with htmlAdviceLines()
 * given a heading and a risk denominator.
 */
#include "reports/HtmlReport.h"

#include "calendar/GestationalDates.h"
#include "model/TextForms.h"
#include "reports/ReportAdvice.h"
#include "reports/ReportForms.h"
#include "model/AdviceRules.h"
#include "model/RiskTexts.h"

#include <optional>

namespace reports {

namespace {

// Only the first sheet uses this long date form; the second sheet uses dateText().
QString longDate(const QDate& d)
{
    return textforms::formatDate(d, QStringLiteral("dddd dd mmmm yyyy"));
}

QString history(const ReportSnapshot& s)
{
    return s.atcd_T21_Oui ? QStringLiteral("OUI") : QStringLiteral("NON");
}

// The value is rounded to two decimals before it is printed, so 2.4567 prints as 2.46.
QString rounded2(double v)
{
    return textforms::printForm(textforms::roundHalfEven(v, 2));
}

// Percent of 1/N; none when N is 0 (the line cannot be formed).
std::optional<QString> percentOfDenominator(double n)
{
    // This guard keeps 1/0 out of the percentage. A denominator of 250 gives percentText(0.004); a
    // denominator of 0 drops the whole row.
    if (n == 0)
        return std::nullopt;
    return percentText(1 / n);
}

// RV_MS read as a number, rounded to 2 decimals, in print form; none for "?" or any non-number.
std::optional<QString> serumRatioText(const QString& rvMs)
{
    const auto v = textforms::parseNumber(rvMs);
    if (!v)
        return std::nullopt;
    return rounded2(*v);
}

} // namespace

namespace {
// These rows are shared by both sheets. The "not entered" row has no closing </TR>, like the other
// rows here. The two headings are handed to htmlAdviceLines() as its opening line.
const QString kUltrasoundNotEntered =
    QStringLiteral("<TR><TD>LCC et Nuque</TD><TD>non renseign&eacute;es</TD>");
const QString kHistoricalBefore =
    QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre est inféreur à 250 (0,4%)</h3>");
const QString kHistoricalAfter =
    QStringLiteral("<H3>L'amniocentèse est recommandée si le chiffre final est inférieur a 250</H3></CENTER>");
} // namespace

// The first sheet: the date, birth date, age, history and age risk at term with its percentage,
// then the first-trimester ultrasound block and the advice built on the nuchal risk.
QStringList htmlBeforeTripleTestLines(const ReportSnapshot& s)
{
    const QString age = htmlEscaped(s.Age);
    const QString cn = textforms::printFormSingle(s.measuredNuchal);
    const QString rrCn = htmlEscaped(s.rr_CN);
    // The start of pregnancy is estimated from the ultrasound, and every later date on this sheet
    // is derived from it.
    const QDate ddg = s.ultrasoundStartOfPregnancy;
    using textforms::dateText;

    QStringList lines{
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<TITLE>Calcul du Risque int&eacute;gr&eacute; de TRISOMIE</TITLE>"),
        QStringLiteral("</HEAD><body>"),
        QStringLiteral("<HR><CENTER><H1>Calcul du Risque Intégré de Trisomie 21 </H1>"),
        QStringLiteral("<H2>") + htmlEscaped(s.recordName) + QStringLiteral("</H2></CENTER>"),
        QStringLiteral("<HR>"),
        QStringLiteral("<TABLE align=center width=80%>"),
        QStringLiteral("<TR><td colspan=2><HR></td></tr>"),
        QStringLiteral("<TR><TD  width=50%>Date</TD>     <TD><b>") + longDate(s.DT_DATE) + QStringLiteral("</b></TD>"),
        QStringLiteral("<TR><td colspan=2><HR></td></tr>"),
        QStringLiteral("<TR><TD>Date de Naissance</TD>   <TD>") + longDate(s.dt_DDN) + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=gold><TD>Age</TD>    <TD>") + age + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>Ant&eacute;c&eacute;dent direct de TRISOMIE 21</TD> <TD>") + history(s) + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=silver><TD>Risque de Trisomie pour une femme de ") + age + QStringLiteral("</TD> <TD><B>")
            + htmlEscaped(s.rr_AGE) + QStringLiteral("</B> (") + percentText(s.ageRiskAtTerm) + QStringLiteral("%)</TD>"),
        QStringLiteral("<TR><td colspan=2><HR></td></tr>"),
        QStringLiteral("<TR><td>ECHOGRAPHIE</TD><td>PREMIER TRIMESTRE</td>"),
        QStringLiteral("<TR><td colspan=2><HR></td></tr>"),
    };
    // With no ultrasound there is no nuchal risk, so the table closes at once and the advice is
    // given a denominator of 0.
    if (!s.ultrasoundEntered) {
        lines << kUltrasoundNotEntered
              << QStringLiteral("</TABLE>") << QStringLiteral("<HR><CENTER>")
              << htmlAdviceLines(kHistoricalBefore, 0)
              << QStringLiteral("<HR><CENTER>") << QStringLiteral("</BODY></HTML>");
        return lines;
    }
    // The triple test date is ddg plus three months, shown with the earliest and latest days from
    // calendar::tripleTestWindow(). The morphology scan date is ddg plus 20 weeks, that is 140
    // days.
    lines << QStringList{
        QStringLiteral("<TR><TD>Longueur Cr&acirc;nio-Caudale</TD> <TD>") + htmlEscaped(s.LCC) + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=gold><TD>Mesure de la Nuque</TD><TD>") + cn + QStringLiteral("mm</TD>"),
        QStringLiteral("<TR><TD>Age gestationnel</TD>    <TD>") + htmlEscaped(s.label_sa_cn) + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>Date de début de grossesse</TD>    <TD>") + longDate(ddg) + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>Nuque M&eacute;diane</TD>    <TD>") + textforms::printFormSingle(s.medianNuchal) + QStringLiteral("mm</TD>"),
        QStringLiteral("<TR><TD>Multiple de la M&eacute;diane</TD>  <TD>") + rounded2(s.mom) + QStringLiteral(" MoM soit RV = ")
            + rounded2(s.nuchalLikelihoodRatio) + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=silver><TD>Risque a ") + age + QStringLiteral(" pour une nuque qui fait ") + cn
            + QStringLiteral(" mm </TD><TD><B>") + rrCn + QStringLiteral(" (") + percentText(s.nuchalRiskAtTerm)
            + QStringLiteral("%) </B></TD>"),
        QStringLiteral("<TR><td colspan=2><HR></td></tr>"),
        QStringLiteral("<TR><TD>Date du Triplo Test</TD><TD>") + dateText(textforms::addMonths(ddg, 3))
            + QStringLiteral(" (au plus tôt le ") + dateText(calendar::tripleTestWindow(ddg).first)
            + QStringLiteral(", au plus tard le ") + dateText(calendar::tripleTestWindow(ddg).last) + QStringLiteral(")</TD>"),
        QStringLiteral("<TR><TD>Date de la Morphologie</TD><TD>A partir du ") + dateText(ddg.addDays(20 * 7)) + QStringLiteral("</TD>"),
        QStringLiteral("</TABLE>"),
        QStringLiteral("<HR><CENTER>"),
        QStringLiteral("<H3>Réévaluation du Risque Après Mesure de la Nuque = ") + rrCn + QStringLiteral("</H3>"),
    };
    // The advice denominator comes from the nuchal risk at term through risktexts::denominator().
    lines << htmlAdviceLines(kHistoricalBefore,
                             risktexts::denominator(s.nuchalRiskAtTerm))
          << QStringLiteral("<HR><CENTER>") << QStringLiteral("</BODY></HTML>");
    return lines;
}

// The second sheet: the age risk and the nuchal risk, each at term, at the ultrasound and at the
// triple test. Then come the laboratory result and up to three integrated risks, a closing heading
// and the advice.
QStringList htmlAfterTripleTestLines(const ReportSnapshot& s)
{
    const QString age = htmlEscaped(s.Age);
    const QString cn = textforms::printFormSingle(s.measuredNuchal);
    using textforms::dateText;

    // In silverRisk only the risk text is bold. In silverNuchal the bold also covers the
    // percentage, with a space before "(".
    const auto silverRisk = [](const QString& riskText, double probability) {
        return QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>") + htmlEscaped(riskText) + QStringLiteral("</B> (")
               + percentText(probability) + QStringLiteral("%)</TD>");
    };
    const auto silverNuchal = [](const QString& riskText, double probability) {
        return QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>") + htmlEscaped(riskText) + QStringLiteral(" (")
               + percentText(probability) + QStringLiteral("%) </B></TD>");
    };

    QStringList lines{
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<TITLE>Calcul du Risque int&eacute;gr&eacute; de TRISOMIE</TITLE>"),
        QStringLiteral("</HEAD><body>"),
        QStringLiteral("<CENTER><H1>Calcul du Risque Intégré de Trisomie 21</H1>"),
        QStringLiteral("<H2>") + htmlEscaped(s.recordName) + QStringLiteral("</H2></CENTER>"),
        QString(),
        QStringLiteral("<TABLE align=center width=80%>"),
        QStringLiteral("<TR><TD  width=50%>Date</TD>     <TD><b>") + dateText(s.DT_DATE) + QStringLiteral("</b></TD>"),
        QStringLiteral("<TR><TD>Date de Naissance</TD>   <TD>") + dateText(s.dt_DDN) + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=gold><TD>Age</TD>    <TD>") + age + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>Ant&eacute;c&eacute;dent direct de TRISOMIE 21</TD> <TD>") + history(s) + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD bgcolor=silver>Risque de Trisomie pour une femme de ") + age + QStringLiteral("</TD><TD></TD>"),
        silverRisk(s.rr_AGE, s.ageRiskAtTerm),
        silverRisk(s.rr_age_1, s.ageRiskAtUltrasound),
        silverRisk(s.rr_age_2, s.ageRiskAtTripleTest),
        QStringLiteral("<TR><td></td><td></td></tr>"),
        QStringLiteral("<TR bgcolor=gold><td>ECHOGRAPHIE</TD><td>PREMIER TRIMESTRE</td>"),
    };
    // Unlike the first sheet, a missing ultrasound does not end this one: after the row and a
    // spacer, the serum part still follows.
    if (!s.ultrasoundEntered)
        lines << kUltrasoundNotEntered
              << QStringLiteral("<TR><td></td><td></td></tr>");
    else
        lines << QStringList{
        QStringLiteral("<TR><TD>Longueur Cr&acirc;nio-Caudale</TD> <TD>") + htmlEscaped(s.LCC) + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>Nuque M&eacute;diane</TD>    <TD>") + textforms::printFormSingle(s.medianNuchal) + QStringLiteral("mm</TD>"),
        QStringLiteral("<TR><TD>Age gestationnel</TD>    <TD>") + htmlEscaped(s.label_sa_cn) + QStringLiteral("</TD>"),
        QStringLiteral("<TR><TD>(Date de début de grossesse d'après la mesure)</TD>    <TD>") + dateText(s.ultrasoundStartOfPregnancy)
            + QStringLiteral("</TD>"),
        QStringLiteral("<TR bgcolor=gold><TD>Mesure de la Nuque</TD><TD>") + cn + QStringLiteral("mm</TD>"),
        QStringLiteral("<TR><TD>Multiple de la M&eacute;diane</TD>  <TD>") + rounded2(s.mom) + QStringLiteral(" MoM</TD>"),
        QStringLiteral("<TR><TD>Rapport de Vraisemblance</TD> <TD><B>") + textforms::roundedText(s.nuchalLikelihoodRatio, 2)
            + QStringLiteral("</B></TD>"),
        QStringLiteral("<TR><TD bgcolor=silver>Risque a ") + age + QStringLiteral(" d'une mesure de nuque de ") + cn
            + QStringLiteral(" mm (") + textforms::printForm(s.mom) + QStringLiteral("MoM) </TD><TD></TD>"),
        silverNuchal(s.rr_CN, s.nuchalRiskAtTerm),
        silverNuchal(s.rr_cn_1, s.nuchalRiskAtUltrasound),
        silverNuchal(s.rr_cn_2, s.nuchalRiskAtTripleTest),
        QStringLiteral("<TR><td></td><td></td></tr>"),
    };
    // The missing-result reason fills both the laboratory cell and the integrated risk cell. The
    // advice still receives adviceDenominator(s).
    if (const QString missing = missingSerumResult(s); !missing.isEmpty()) {
        // No laboratory's result: neither the slider's default nor an integrated risk built on it.
        lines << QStringLiteral("<TR bgcolor=gold><TD>TriploTest calcul&eacute; par le laboratoire</TD><TD>")
                     + missing + QStringLiteral("</TD>")
              << QStringLiteral("<TR><td></td><td></td></tr>")
              << QStringLiteral("<TR><TD bgcolor=silver>RISQUE INTEGRE DE TRISOMIE</TD><TD>") + missing
                     + QStringLiteral("</TD>")
              << QStringLiteral("</tr></TABLE>") << QStringLiteral("<CENTER>")
              << htmlAdviceLines(kHistoricalAfter, adviceDenominator(s)) << QStringLiteral("</BODY></HTML>");
        return lines;
    }
    // The laboratory risk is shown as "1/" followed by rr_MS, with serumRisk as its percentage.
    lines << QStringLiteral("<TR bgcolor=gold><TD>TriploTest calcul&eacute; par le laboratoire</TD><TD>1/") + htmlEscaped(s.rr_MS)
                 + QStringLiteral("(") + percentText(s.serumRisk) + QStringLiteral("%)</TD>");
    // The likelihood ratio row appears only when RV_MS reads as a number.
    if (const auto rv = serumRatioText(s.RV_MS))
        lines << QStringLiteral("<TR><TD>Rapport de vraisemblance</TD><TD>") + *rv + QStringLiteral("</TD>");
    lines << QStringLiteral("<TR><td></td><td></td></tr>")
          << QStringLiteral("<TR><TD bgcolor=silver>") + htmlEscaped(integratedCaption(QStringLiteral("RISQUE INTEGRE DE TRISOMIE")))
                 + QStringLiteral("</TD><TD></TD>");

    // Unlike silverRisk, there is no space before "(" and the percentage sits inside the bold.
    const auto integrated = [](const QString& riskText, const QString& percent) {
        return QStringLiteral("<TR><TD bgcolor=silver></TD><TD><B>") + htmlEscaped(riskText) + QStringLiteral("(") + percent
               + QStringLiteral("%)</B></TD>");
    };
    // Each integrated row is written only when its denominator is not 0. A denominator of 300, for
    // example, shows percentText(1/300).
    if (const auto p = percentOfDenominator(s.integratedDenominator))
        lines << integrated(s.rr_RI, *p);
    if (const auto p = percentOfDenominator(s.integratedDenominatorAtUltrasound))
        lines << integrated(s.rr_ri_1, *p);
    // The result is kept in a variable because the choice of closing heading below depends on
    // whether this row was formed.
    const auto atTripleTest = percentOfDenominator(s.integratedDenominatorAtTripleTest);
    if (atTripleTest)
        lines << integrated(s.rr_ri_2, *atTripleTest);

    lines << QStringLiteral("</tr></TABLE>") << QStringLiteral("<CENTER>");
    // Under the Pathway2018 advice rules the heading shows the laboratory's combined risk.
    // Otherwise it shows the integrated risk at the triple test, but only when that row was
    // written; if not, there is no heading.
    if (risktexts::adviceRules() == risktexts::AdviceRules::Pathway2018)
        lines << QStringLiteral("<H3>RISQUE COMBINE DU LABORATOIRE POUR CETTE PATIENTE : 1/") + htmlEscaped(s.rr_MS)
                     + QStringLiteral("</H3>");
    else if (atTripleTest)
        lines << QStringLiteral("<H3>RISQUE INTEGRE POUR CETTE PATIENTE : ") + htmlEscaped(s.rr_ri_2) + QStringLiteral("</H3>");
    // The advice and the end of the document follow every branch that reaches this point.
    lines << htmlAdviceLines(kHistoricalAfter, adviceDenominator(s)) << QStringLiteral("</BODY></HTML>");
    return lines;
}

QByteArray htmlBeforeTripleTest(const ReportSnapshot& s)
{
    return crlfFile(htmlBeforeTripleTestLines(s));
}

QByteArray htmlAfterTripleTest(const ReportSnapshot& s)
{
    return crlfFile(htmlAfterTripleTestLines(s));
}

// The name is the record name's fileStem() followed by "_POST_NUQUE.HTML"; the second sheet uses
// "_POST_TRIPLO.HTML". A batch run writes both files into the same folder.
QString htmlBeforeTripleTestFileName(const QString& recordName)
{
    return fileStem(recordName) + QStringLiteral("_POST_NUQUE.HTML");
}

QString htmlAfterTripleTestFileName(const QString& recordName)
{
    return fileStem(recordName) + QStringLiteral("_POST_TRIPLO.HTML");
}

} // namespace reports
