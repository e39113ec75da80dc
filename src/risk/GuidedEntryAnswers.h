#pragma once
// The guided entry's questions and how it reads their answers, without widgets: each step
// either takes a value or gives the text proposed when the question is asked again.
#include <QDate>
#include <QString>
#include <optional>

namespace guidedentry {

// One answer read: the value taken, or the proposed answer of the question asked again.
template <typename T>
struct Reading {
    std::optional<T> value;
    QString askAgainWith;
};

struct Question {
    QString title;
    QString prompt;
    QString proposed;
};

// Step 1: the mother's birth date.
Question birthDateQuestion(const QDate& current);
Reading<QDate> readBirthDate(const QString& answer);

// Step 2: the crown-rump length in whole millimetres, within the slider's limits.
Question crlQuestion(const QString& ageText, const QString& ageRiskText);
Reading<int> readCrl(const QString& answer, int minimum, int maximum);

// Step 3: the nuchal translucency in millimetres, one decimal; the value is in tenths of a
// millimetre (the slider's unit), within the slider's limits.
Question nuchalQuestion(const QString& crlText, const QString& ageText, double medianNuchal);
Reading<int> readNuchalTenths(const QString& answer, int minimumTenths, int maximumTenths);

// Step 4: the laboratory's risk as its denominator (1/1000 is entered 1000), 1 to 10000.
Question serumQuestion(double likelihoodRatio, const QString& nuchalText, const QString& crlText);
Reading<int> readSerum(const QString& answer);

// The birth date pasted from the clipboard: the clipboard's text read as a date.
std::optional<QDate> pastedBirthDate(const QString& clipboardText);

} // namespace guidedentry
