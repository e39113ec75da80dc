/*
 * Holds the guided entry's four questions and the reading of their answers as plain functions,
 * with no widget. Each step pairs a question builder, which fills the title, the prompt and the
 * proposed answer, with a reader that returns either the value taken or, when the answer is
 * refused, the text proposed when the question is asked again. The readers' limits for length and
 * translucency come from the caller. The last function reads a pasted birth date the same way as
 * step 1's answer.
 */
#include "risk/GuidedEntryAnswers.h"

#include "model/TextForms.h"

namespace guidedentry {

namespace {

// Windows line breaks, placed between the lines of each prompt text.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

Question birthDateQuestion(const QDate& current)
{
    // The proposed answer is the birth date already shown, written by textforms::dateText.
    return {QStringLiteral("ETAPE 1 =>DATE DE NAISSANCE DE LA MERE"),
            QStringLiteral("Entrez la date de naissance de la mère") + kCrLf + kCrLf + QStringLiteral("ATTENTION au FORMAT => JJ/MM/AAAA"),
            textforms::dateText(current)};
}

Reading<QDate> readBirthDate(const QString& answer)
{
    // The answer is trimmed before parsing, so spaces typed around the date do not make it fail.
    if (const auto date = textforms::parseDate(answer.trimmed()))
        return {*date, {}};
    return {std::nullopt, QStringLiteral("Entrez une DATE au format JJ/MM/AAAA !!!")};
}

Question crlQuestion(const QString& ageText, const QString& ageRiskText)
{
    return {QStringLiteral("ETAPE 2: =>SAISIE DE LA L.C.C ?"),
            QStringLiteral("Entrez la longueur crânio-caudale de l'embryon (en MM)") + kCrLf + kCrLf
                + QStringLiteral("- Chez cette mère de ") + ageText + kCrLf
                + QStringLiteral("- Dont le risque naturel de T21 est de ") + ageRiskText,
            QStringLiteral("55")};
}

Reading<int> readCrl(const QString& answer, int minimum, int maximum)
{
    // The range is checked on the number before rounding. With a minimum of 45, for example, 44.6
    // is refused even though it would round to 45.
    const auto n = textforms::parseNumber(answer);
    if (n && *n >= minimum && *n <= maximum)
        return {int(textforms::roundHalfEven(*n)), {}};
    return {std::nullopt, QStringLiteral("Entrez un ENTIER entre %1 et %2 mm !!!").arg(minimum).arg(maximum)};
}

Question nuchalQuestion(const QString& crlText, const QString& ageText, double medianNuchal)
{
    return {QStringLiteral("ETAPE 3: =>SAISIE DE LA CLARTE NUQUALE ?"),
            QStringLiteral("Entrez la mesure de la nuque foetale") + kCrLf + QStringLiteral("(au 10° de MM Ex. 1,5)") + kCrLf + kCrLf
                + QStringLiteral("- Pour l'embryon de ") + crlText + QStringLiteral(" de cette mère de ") + ageText + kCrLf + kCrLf
                + QStringLiteral("=> ATTENTION au séparateur décimal 1,5 (virgule) et pas 1.5 (point)"),
            textforms::singleText(medianNuchal)};
}

// The returned value is in tenths. If parseNumber reads 1.5, tenths is 15, and 15 is taken when it
// lies within the limits. A number that cannot be parsed gets its own refusal, which repeats the
// typed answer.
Reading<int> readNuchalTenths(const QString& answer, int minimumTenths, int maximumTenths)
{
    const auto n = textforms::parseNumber(answer);
    if (!n)
        return {std::nullopt, QStringLiteral("Format Incorrect du Nombre (POINT DECIMAL NON ACCEPTE)=> ") + answer};
    const double tenths = *n * 10;
    // The limits are compared with the tenths before rounding, and the refusal shows them back in
    // millimetres by dividing by 10.
    if (tenths < minimumTenths || tenths > maximumTenths)
        return {std::nullopt, QStringLiteral("Entrez un NOMBRE entre ") + textforms::singleText(minimumTenths / 10.0)
                                  + QStringLiteral(" et ") + textforms::singleText(maximumTenths / 10.0) + QStringLiteral(" mm!!!")};
    return {int(textforms::roundHalfEven(tenths)), {}};
}

Question serumQuestion(double likelihoodRatio, const QString& nuchalText, const QString& crlText)
{
    return {QStringLiteral("ETAPE 4: => SAISIE DU TEST SEROLOGIQUE"),
            QStringLiteral("Entrez le Quotient du TRIPLOTEST") + kCrLf + kCrLf
                + QStringLiteral("Qu'il va falloir diviser par le LikeLihood ratio de ") + textforms::roundedText(likelihoodRatio, 2)
                + QStringLiteral(" obtenu après mesure d'une nuque de ") + nuchalText + QStringLiteral(" pour une LCC de ") + crlText
                + kCrLf + kCrLf + QStringLiteral("=> Ex. Si 1/1000 Entrez 1000)"),
            QStringLiteral("1000")};
}

Reading<int> readSerum(const QString& answer)
{
    // The laboratory's risk is entered as its denominator, so only whole numbers from 1 to 10000
    // inclusive are taken.
    const auto n = textforms::parseWhole(answer);
    if (n && *n >= 1 && *n <= 10000)
        return {int(*n), {}};
    return {std::nullopt, QStringLiteral("Entrez un ENTIER entre 1 et 10000 !!!")};
}

std::optional<QDate> pastedBirthDate(const QString& clipboardText)
{
    // A blank clipboard gives no date without calling the parser. Any other text is trimmed and
    // parsed like step 1's answer.
    if (clipboardText.trimmed().isEmpty())
        return std::nullopt;
    return textforms::parseDate(clipboardText.trimmed());
}

} // namespace guidedentry
