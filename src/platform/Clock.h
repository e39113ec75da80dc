#pragma once
// "Today" and "now" for the whole program; tests and scripted sessions fix them.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace clock_service {

QDateTime now();
QDate today();
// Fixes the clock at `t` (it does not advance); an invalid value returns to the system clock.
void setFixed(const QDateTime& t);
// The fixed time in use, or an invalid value when the system clock runs.
QDateTime fixed();
// Reads "dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm" or "dd/MM/yyyy" (midnight); invalid otherwise.
// The environment variable VELMARINE_FAKE_NOW, in this form, fixes the clock at first use.
QDateTime parseFixed(const QString& text);

} // namespace clock_service
