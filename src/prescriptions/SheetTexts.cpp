/*
 * Computes sample and examination dates from the start of pregnancy and formats the sheet lines.
 * An invalid start date gives an invalid date, never a shifted one.
 */
#include "prescriptions/SheetTexts.h"

#include "model/TextForms.h"
#include "platform/Clock.h"

namespace prescriptions {

QDate triploSampleDate(const QDate& ddg)
{
    return ddg.isValid() ? textforms::addMonths(ddg, 3) : QDate();
}

QDate diabetesSampleDate(const QDate& ddg)
{
    return ddg.isValid() ? textforms::addMonths(ddg, 5) : QDate();
}

QDate morphoDate(const QDate& ddg)
{
    // Twenty weeks, counted as 140 days from the given day.
    return ddg.isValid() ? ddg.addDays(20 * 7) : QDate();
}

QString morphoDateLabel(const QDate& ddg)
{
    return QStringLiteral(" A PARTIR DU ") + textforms::dateText(morphoDate(ddg)) + QStringLiteral(" ");
}

QString patientLine(const QString& title, const QString& surname, const QString& firstName,
                    const QDate& birthDate, CommaStyle style)
{
    // The two styles differ only by a blank before the comma, for example " , née le " for the
    // diabetes sheet.
    const QString comma = style == CommaStyle::BlankBefore ? QStringLiteral(" , née le ") : QStringLiteral(", née le ");
    return title + QLatin1Char(' ') + surname + QLatin1Char(' ') + firstName + comma + textforms::dateText(birthDate);
}

QString placeAndDate(const QString& place, const QString& date)
{
    // No separator is added: an empty place gives a line that begins " le ".
    return place + QStringLiteral(" le ") + date;
}

QString signingDateText()
{
    return textforms::dateText(clock_service::today());
}

} // namespace prescriptions
