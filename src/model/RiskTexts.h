#pragma once
// Texts, colour bands and arithmetic of the risk frames, without widgets: risk denominators,
// "1/N" texts, gestational-age tags, the nuchal labels, the serum integration and the advice
// of the status bar.
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace risktexts {

// ---- Denominators -------------------------------------------------------------------------

// 1 / probability rounded half-even, never below 1: a risk at or above certainty reads "1/1".
// 0 when the probability is not above 0 (no risk to show).
long long denominator(double probability);
// A denominator obtained by division (serum denominator / likelihood ratio, or a denominator
// at term / gestational factor): rounded half-even, never below 1.
long long dividedDenominator(double value);

// "1/N a terme"
QString atTermText(long long n);
// "a 12,3 S.A = 1/269"; the integrated rows write a capital "A".
enum class Row { AgeOrNuchal, Integrated };
QString atWeeksText(const QString& weeksTag, long long n, Row row);

// ---- Colour bands -------------------------------------------------------------------------

enum class Band { Red, Orange, Green };
// Age risk: 0-249 red, 250-750 orange, other green.
Band ageBand(long long n);
// Nuchal and integrated risks: 0-250 red, 251-800 orange, other green.
Band nuchalBand(long long n);
// Serum likelihood ratio rounded to 2 decimals: 0-0.99 green, exactly 1 orange, other red.
Band ratioBand(double roundedRatio);

// ---- Gestational ages ---------------------------------------------------------------------

// Weeks.days or decimal weeks as shown and held in tags: "12,3", "12", "17,1".
QString weeksTag(double weeks);
// Whole weeks of a tag, rounded half-even ("12,3" -> 12, "12,6" -> 13); nullopt when the tag
// is not a number.
std::optional<int> tagWeeks(const QString& tag);
// Number of a tag (nullopt when it is not a number).
std::optional<double> tagNumber(const QString& tag);

// What a row "at <weeks> S.A" does with the gestational-age tag it is computed from: an empty
// tag empties the row, a tag that is 0 or not a number leaves it as it is, any other tag gives
// the whole weeks (rounded) to compute the row with.
struct WeeksRow {
    enum class Kind { Clear, Keep, Compute };
    Kind kind = Kind::Keep;
    int16_t weeks = 0;
};
WeeksRow weeksRow(const QString& tag);

struct TripleTestAge {
    int16_t days = 0;    // days of amenorrhoea on the day of the test
    float weeks = 0;     // decimal weeks, one decimal
    QString tag;         // "17,1"
    QString caption;     // "17,1 S.A" or "Hors Normes: 14 < SA < 17"
};
// Gestational age on the triple-test date from the start of pregnancy (accepted 13 to 18 weeks).
TripleTestAge tripleTestAge(const QDate& startOfPregnancy, const QDate& testDate);

// Expected delivery date: start of pregnancy plus 9 calendar months, as dd/mm/yyyy.
QString deliveryDateText(const QDate& startOfPregnancy);

// ---- Nuchal translucency ------------------------------------------------------------------

// "Nuque Médiane d'un Embryon de 55 mm = 1,5 mm"
QString medianText(int crlMm, float medianMm);
// "- MoM     = 1 (Mesure Rapportée a la Médiane)"
QString momText(double mom);
// "- DELTA = -0,5 (Différence avec la Médiane)"
QString deltaText(float delta);
// "- Rapport de vraisemblance : (LR) = 0,22"
QString likelihoodRatioText(double lr);
// "1,5 mm", "55 mm"
QString millimetresText(double mm);
// "84 j."
QString daysText(long long days);

// Crown-rump lengths accepted by the CRL change, mm.
inline constexpr int kSmallestCrl = 45;
inline constexpr int kLargestCrl = 84;

// MoM floored at 0.78 and likelihood ratio capped at 1000.
inline constexpr double kMomFloor = 0.78;
inline constexpr double kLikelihoodRatioCap = 1000.0;
// Increment of every risk after a previous pregnancy with trisomy 21 (single precision).
inline constexpr float kHistoryIncrement = 0.0075f;

// Probability held with at most `decimals` decimals (rounded half-even).
double heldProbability(double p, int decimals);

// ---- Serum integration --------------------------------------------------------------------

struct SerumEntry {
    enum class Kind { Accepted, TooLarge, Negative };
    Kind kind = Kind::Accepted;
    long long n = 1;          // the laboratory's N to compute with (1 for non-numbers, 0, negatives)
    QString rewrittenText;    // what the field shows afterwards
};
// Reads the text of the serum field: non-numbers and 0 count as 1, a negative number is
// refused (replaced by 1), a number above 10000 stops the integration.
SerumEntry readSerumEntry(const QString& text);

struct SerumResult {
    double serumRisk = 0;            // 1/N rounded to 12 decimals + history increment
    int32_t serumDenominator = 0;    // 1 / serum risk, rounded
    int32_t integratedTerm = 0;      // serum denominator / likelihood ratio, never below 1
};
SerumResult integrateSerum(long long n, float historyIncrement, double likelihoodRatio);

// Serum likelihood ratio shown in RV_MS: serum risk / age risk at the triple test, rounded to 2
// decimals ("0,3", "3,02"), or "?" when the age risk at the triple test is not above 0.
QString serumRatioText(double serumRisk, double ageRiskTripleTest);
// The band of that text ("?" counts as 0).
Band serumRatioBand(const QString& ratioText);

// ---- Advice of the integrated risk --------------------------------------------------------

// Traffic-light level of a band: red 2, orange 1, green 0.
int feuxLevel(Band b);
// Advice written in panel MSG for the rows at term and at the ultrasound.
QString integratedAdvice(Band b);
// Advice for the row at the triple test: only the orange band writes one.
std::optional<QString> tripleTestAdvice(Band b);

// ---- Fixed texts --------------------------------------------------------------------------

inline const QString kTooOldText = QStringLiteral("L'AGE DOIT ETRE DE 45 ANS AU PLUS");
inline const QString kTooOldTitle = QStringLiteral("MERE TROP AGEE");
inline const QString kTooYoungText = QStringLiteral("L'AGE DOIT ETRE DE 20 ANS AU MOINS");
inline const QString kTooYoungTitle = QStringLiteral("MERE TROP JEUNE");
inline const QString kCrlTooSmall = QStringLiteral("RECONVOQUER => L'Embryon doit mesurer PLUS DE 45 mm!!!");
inline const QString kCrlTooLarge = QStringLiteral("TROP TARD => L'Embryon doit mesurer MOINS DE 84 MM!!!");
inline const QString kSerumTooSmallText = QStringLiteral("Un risque inférieur a 1 n'est pas géré par ce programme");
inline const QString kSerumTooSmallTitle = QStringLiteral("Nombre trop petit");
inline const QString kTripleOutOfRange = QStringLiteral("Hors Normes: 14 < SA < 17");

} // namespace risktexts
