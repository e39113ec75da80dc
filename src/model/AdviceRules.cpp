/*
 * Reads and writes the per-user advice setting and picks, on each call, between the 2018 pathway's
 * advice and the historical band advice from RiskTexts. Every shown-advice function reads the
 * setting again, so a change applies from the next call without any reload.
 */
#include "model/AdviceRules.h"

#include "platform/Settings.h"

namespace risktexts {

namespace {
const QString kKey = QStringLiteral("CONSEIL_AFFICHE");
const QString kPathway = QStringLiteral("PARCOURS_2018");
const QString kHistorical = QStringLiteral("HISTORIQUE");
} // namespace

AdviceRules adviceRules()
{
    // The stored text is trimmed and compared case-insensitively, so " parcours_2018 " selects the
    // pathway; every other value selects the historical rules.
    return ApiRegKey::read(kKey).trimmed().compare(kPathway, Qt::CaseInsensitive) == 0 ? AdviceRules::Pathway2018
                                                                                          : AdviceRules::Historical;
}

bool setAdviceRules(AdviceRules rules)
{
    // Only the two fixed words are ever written; the result is whatever the settings write
    // reports.
    return ApiRegKey::write(kKey, rules == AdviceRules::Pathway2018 ? kPathway : kHistorical);
}

QString pathwayAdvice(long long n)
{
    // Inclusive thresholds on the denominator: 50 gives the karyotype, 51 and 1000 give cell-free
    // DNA, 1001 gives no further test; a denominator of 0 or below also lands here.
    if (n <= 50)
        return QStringLiteral("Caryotype foetal à proposer (ADNlc possible d'abord)");
    if (n <= 1000)
        return QStringLiteral("ADNlc T21 à proposer");
    return QStringLiteral("Pas de test complémentaire proposé par ce risque");
}

QString pathwayRuleText()
{
    return QStringLiteral("Parcours 2018 : ADNlc T21 proposé de 1/1000 à 1/51, caryotype foetal à partir de 1/50");
}

QString integratedMethodNote()
{
    return QStringLiteral("méthode de 2009, sans conseil : le conseil suit le risque du laboratoire");
}

QString shownAdvice(Band b, long long n)
{
    return adviceRules() == AdviceRules::Pathway2018 ? pathwayAdvice(n) : integratedAdvice(b);
}

std::optional<QString> shownTripleTestAdvice(Band b, long long n)
{
    if (adviceRules() == AdviceRules::Pathway2018)
        return pathwayAdvice(n);
    return tripleTestAdvice(b);
}

QString combinedRiskNotice()
{
    return QStringLiteral("Le risque combiné du premier trimestre rendu par le laboratoire inclut déjà la clarté nucale :\r\n"
                          "il ne doit pas être multiplié une seconde fois par le rapport de vraisemblance de la nuque.");
}

QString combinedRiskNoticeTitle()
{
    return QStringLiteral("RISQUE COMBINE DU LABORATOIRE");
}

} // namespace risktexts
