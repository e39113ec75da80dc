/*
 * Builds the HPRIM export as a list of lines, which crlfFile() then joins. The lines start with a
 * header block: the program name, the record name, five blank lines, the birth and measure dates,
 * the laboratories and the status message. The report follows with the age risk, then the
 * ultrasound block, then the laboratory and integrated risks. A missing serum result ends the list
 * early.
 */
#include "reports/HprimReport.h"

#include "reports/ReportAdvice.h"

#include "model/TextForms.h"
#include "reports/ReportForms.h"

#include <QFileInfo>

namespace reports {

QStringList hprimLines(const ReportSnapshot& s)
{
    using textforms::dateText;
    using textforms::printForm;
    using textforms::printFormSingle;
    using textforms::roundHalfEven;

    // Each section is framed by a 60-character rule of "=" or "-".
    const QString equals = QString(60, QLatin1Char('='));
    const QString hyphens = QString(60, QLatin1Char('-'));
    const QString birth = dateText(s.dt_DDN);
    const QString measured = dateText(s.DT_DATE);
    const QString cn = printFormSingle(s.measuredNuchal);
    // The same prefix serves both age risks, rr_AGE and rr_age_1; nuchalRisk does the same for
    // rr_CN and rr_cn_1.
    const QString ageRisk = QStringLiteral("RISQUE DE TRISOMIE A ") + s.Age + QStringLiteral(" : ");
    const QString nuchalRisk = QStringLiteral("RISQUE DE TRISOMIE A ") + s.Age + QStringLiteral(" AVEC UNE NUQUE DE ") + cn
                               + QStringLiteral(" mm : ");
    const QString integrated = QStringLiteral("Incluant l'âge, les antécédents, la nuque et les marqueurs : ");

    QStringList lines{
        QStringLiteral("VELMARINE"),
        s.recordName,
        QString(), QString(), QString(), QString(), QString(),
        birth,
        QString(),
        measured,
        QString(),
        s.listLABOS,
        s.statusMSG,
        equals,
        QStringLiteral("Calcul du risque de Trisomie 21 pour :"),
        QString(),
        s.recordName,
        QString(),
        equals,
        QStringLiteral("Date de Référence = ") + measured,
        QStringLiteral("Date de Naissance = ") + birth,
        QStringLiteral("Age = ") + s.Age,
        QStringLiteral("Antécédent direct de TRISOMIE 21 = ") + (s.atcd_T21_Oui ? QStringLiteral("OUI") : QStringLiteral("NON")),
        QString(),
        ageRisk + s.rr_AGE,
        ageRisk + s.rr_age_1,
        QString(),
        hyphens,
    };
    // Without an ultrasound, three lines take the place of the fourteen in the measured block.
    if (!s.ultrasoundEntered)
        lines << QStringLiteral("Longueur Crânio-Caudale et Nuque : ") + QStringLiteral("non renseignées") << QString() << hyphens;
    else
        lines << QStringList{
        QStringLiteral("Longueur Crânio-Caudale = ") + s.LCC,
        QStringLiteral("Estimations d'après la Longueur de l'embryon"),
        QStringLiteral("-Age gestationnel = ") + printFormSingle(s.ultrasoundGestationalAge),
        QStringLiteral("-Date de conception = ") + dateText(s.ultrasoundStartOfPregnancy),
        QStringLiteral("-Nuque Médiane attendue = ") + printFormSingle(s.medianNuchal) + QStringLiteral("mm"),
        QStringLiteral("Nuque Mesurée = ") + cn + QStringLiteral("mm"),
        QStringLiteral("Estimations d'après l'épaisseur de la nuque"),
        QStringLiteral("-Multiple de la Médiane = ") + printForm(roundHalfEven(s.mom, 2)),
        QStringLiteral("-Rapport de Vraisemblance de la Nuque Mesurée = ") + printForm(roundHalfEven(s.nuchalLikelihoodRatio, 2)),
        QString(),
        nuchalRisk + s.rr_CN,
        nuchalRisk + s.rr_cn_1,
        QString(),
        hyphens,
    };
    // When markersNotDone is set the reason stands alone; otherwise it is prefixed with
    // "TriploTest : ". It is written twice: once where the laboratory result would go and once
    // under the integrated risk heading.
    if (const QString why = missingSerumResult(s); !why.isEmpty()) {
        // No laboratory's result: neither the slider's default nor an integrated risk built on it.
        const QString missing = s.markersNotDone ? why : QStringLiteral("TriploTest : ") + why;
        lines << missing << QString() << equals << QStringLiteral("RISQUE INTEGRE POUR CETTE PATIENTE") << QString()
              << missing << QString() << equals;
        return lines;
    }
    lines << QStringLiteral("TriploTest calculé par le laboratoire = 1/") + s.rr_MS;
    // This line is added only when RV_MS reads as a number, so the line count drops by one for "?"
    // or other text.
    if (const auto rv = textforms::parseNumber(s.RV_MS))
        lines << QStringLiteral("-Rapport de vraisemblance du Triplo-Test par rapport a l'âge= ") + printForm(roundHalfEven(*rv, 2));
    lines << QString()
          << equals
          << integratedCaption(QStringLiteral("RISQUE INTEGRE POUR CETTE PATIENTE"))
          << QString()
          << integrated + s.rr_RI
          << integrated + s.rr_ri_1
          << QString()
          << equals;
    return lines;
}

QByteArray hprimFile(const ReportSnapshot& s)
{
    return crlfFile(hprimLines(s));
}

QString hprimProposedFileName(const QString& recordName)
{
    return fileStem(recordName) + QStringLiteral(".HPM");
}

QString hprimPathWithDefaultExtension(const QString& chosenPath)
{
    // An empty path (a cancelled dialog) stays empty, and a path that already has a suffix is
    // kept. "rapport" becomes "rapport.HPM", while "rapport.txt" stays as it is.
    if (chosenPath.isEmpty() || !QFileInfo(chosenPath).suffix().isEmpty())
        return chosenPath;
    return chosenPath + QStringLiteral(".HPM");
}

} // namespace reports
