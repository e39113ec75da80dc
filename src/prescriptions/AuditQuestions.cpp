/*
 * Returns the fixed French texts of the AUDIT sheet, building fresh lists on each call and storing
 * nothing. The questionnaire pairs them by index: header entry c, question r - 1 and choice c - 1
 * of question r fill the grid cell at row r, column c.
 */
#include "prescriptions/AuditQuestions.h"

namespace prescriptions {

QString auditTitle()
{
    // The trailing space is part of the caption, which is used for both the window and its band.
    return QStringLiteral("Questionnaire AUDIT sur la consommation d'Alcool ");
}

QStringList auditHeaderRow()
{
    // Six entries, one per grid column: index 0 heads the questions, and indexes 1 to 5 head the
    // scores 0 to 4.
    return {QStringLiteral("QUESTIONS"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4")};
}

QStringList auditQuestions()
{
    // Ten entries; index i holds question i + 1, so row r of the grid reads questions.at(r - 1).
    return {
        QStringLiteral("1. Quelle est la fréquence de votre consommationd 'alcool?"),
        QStringLiteral("2. Combien de verres contenant de l'alcool consommez-vous un jour typique où vous buvez?"),
        QStringLiteral("3. Avec quelle fréquence buvez-vous six verres ou davantage lors d'une occasion particulière?"),
        QStringLiteral("4. Au cours de l'année écoulée, combien de fois avez-vous constaté que vous n'étiez plus capable de vous "
                       "arrêter de boire une fois que vous aviez commencé?"),
        QStringLiteral("5. Au cours de l'année écoulée, combien de fois votre consommation d'alcool vous a-t-elle empêché de faire ce "
                       "qui était normalement attendu de vous?"),
        QStringLiteral("6. Au cours de l'année écoulée, combien de fois avez-vous eu besoin d'un premier verre pour pouvoir démarrer "
                       "après avoir beaucoup bu la veille?"),
        QStringLiteral("7. Au cours de l'année écoulée, combien de fois avez-vous eu un sentiment de culpabilité ou des remords après "
                       "avoir bu?"),
        QStringLiteral("8. Au cours de l'année écoulée, combien de fois avez-vous été incapable de vous rappeler ce qui s'était passé "
                       "la soirée précédente parce que vous aviez bu?"),
        QStringLiteral("9. Avez-vous été blessé par quelqu'un d'autre, ou quelqu'un d'autre a-t-il été blessé parce que vous aviez bu?"),
        QStringLiteral("10. Un parent, un ami, un médecin ou un autre soignant s'est-il inquiété de votre consommation d'alcool ou "
                       "a-t-il suggéré que vous la réduisiez?"),
    };
}

QStringList auditChoices(int number)
{
    // Question 1 asks how often the person drinks, question 2 how many glasses, each on its own
    // scale.
    if (number == 1)
        return {QStringLiteral("Jamais"), QStringLiteral("1 fois par mois ou moins"), QStringLiteral("2 à 4 fois par mois"),
                QStringLiteral("2 à 3 fois par semaine"), QStringLiteral("Au moins 4 fois par semaine")};
    if (number == 2)
        return {QStringLiteral("1 ou 2"), QStringLiteral("3 ou 4"), QStringLiteral("5 ou 6"), QStringLiteral("7 à 9"),
                QStringLiteral("10 ou plus")};
    // Questions 3 to 8 share one frequency scale.
    if (number >= 3 && number <= 8)
        return {QStringLiteral("Jamais"), QStringLiteral("Moins d'une fois par mois"), QStringLiteral("Une fois par mois"),
                QStringLiteral("Une fois par semaine"), QStringLiteral("Tous les jours ou presque")};
    // The empty strings keep five entries, so that choice i stays under score i: Non at 0 and the
    // two yes answers at 2 and 4.
    if (number == 9 || number == 10)
        return {QStringLiteral("Non"), QString(), QStringLiteral("Oui, mais pas au cours de l'année écoulée"), QString(),
                QStringLiteral("Oui, au cours de l'année")};
    // Any other number (0, a negative one, or 11 and above) yields an empty list, so value() on it
    // gives empty choices.
    return {};
}

} // namespace prescriptions
