#pragma once
// The dates and lines the request sheets compute from the open pregnancy.
#include <QDate>
#include <QString>

namespace prescriptions {

// Start of pregnancy + 3 months: the triple test's sample date (month-end rule).
QDate triploSampleDate(const QDate& ddg);
// Start of pregnancy + 5 months: the glucose test's sample date (month-end rule).
QDate diabetesSampleDate(const QDate& ddg);
// Start of pregnancy + 20 weeks: the morphology ultrasound from that day.
QDate morphoDate(const QDate& ddg);
// " A PARTIR DU dd/mm/yyyy ", the morphology sheet's date label.
QString morphoDateLabel(const QDate& ddg);

enum class CommaStyle {
    Plain,       // ", née le "
    BlankBefore  // " , née le " (the diabetes sheet)
};
// Title, surname, first name and birth date: "Mme MARTIN Hélène, née le 20/05/1979".
QString patientLine(const QString& title, const QString& surname, const QString& firstName,
                    const QDate& birthDate, CommaStyle style = CommaStyle::Plain);

// Place + " le " + date text.
QString placeAndDate(const QString& place, const QString& date);
// The date a sheet is signed with: the day it is printed (today), dd/mm/yyyy.
QString signingDateText();

} // namespace prescriptions
