#pragma once
// Which rules the advice of the integrated risk follows: the program's historical advice
// (2009 rules: amniocentesis up to 1/250, referral ultrasound up to 1/800) or the French
// screening pathway of the order of 14 December 2018 (cell-free DNA from 1/1000 to 1/51, fetal
// karyotype from 1/50). The colour bands are the same with both.
#include "model/RiskTexts.h"

#include <optional>
#include <QString>

namespace risktexts {

enum class AdviceRules { Historical, Pathway2018 };

// The per-user setting CONSEIL_AFFICHE ("Conseil affiché"): "PARCOURS_2018" for the 2018
// pathway, anything else (or nothing) for the historical advice.
AdviceRules adviceRules();
bool setAdviceRules(AdviceRules rules);

// The 2018 pathway's advice for a risk 1/N: below 1/1000 nothing more, 1/1000 to 1/51 the
// cell-free DNA test, from 1/50 the fetal karyotype.
QString pathwayAdvice(long long n);
// The pathway's thresholds in one line, for the reports.
QString pathwayRuleText();
// With the 2018 pathway the integrated risk (the nuchal ratio applied to the laboratory's risk,
// which already holds the nuchal translucency) is shown as the 2009 method computes it and
// advises nothing: the words that say so beside it.
QString integratedMethodNote();

// The advice shown for a row at term or at the ultrasound, of band `b` and denominator `n`.
QString shownAdvice(Band b, long long n);
// The advice of the row at the triple test: historically only the orange band writes one; the
// 2018 pathway always writes its band's, the risk at the laboratory's test being the one it uses.
std::optional<QString> shownTripleTestAdvice(Band b, long long n);

// The notice shown once per session with the 2018 pathway when a serum result is entered.
QString combinedRiskNotice();
QString combinedRiskNoticeTitle();

} // namespace risktexts
