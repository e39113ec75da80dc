/*
 * Serves the current date and time, replaced by a fixed value when one is set. The fixed value
 * lives in one function-local static. It is filled from VELMARINE_FAKE_NOW on the first call of
 * now, today, setFixed or fixed, so setFixed overrides the variable. An invalid fixed value sends
 * now() back to the system clock.
 */
#include "platform/Clock.h"

#include <QtGlobal>

namespace clock_service {

namespace {

QDateTime& fixedTime()
{
    // Read once, at the first use of the clock.
    static QDateTime value = [] {
        const QString text = qEnvironmentVariable("VELMARINE_FAKE_NOW");
        if (text.isEmpty())
            return QDateTime();
        const QDateTime parsed = parseFixed(text);
        if (!parsed.isValid())
            qWarning("VELMARINE_FAKE_NOW: \"%s\" is not dd/MM/yyyy [hh:mm[:ss]]; using the system clock",
                     qPrintable(text));
        return parsed;
    }();
    return value;
}

} // namespace

QDateTime parseFixed(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Formats are tried from the longest down; a date alone becomes the start of that day.
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm"}) {
        const QDateTime t = QDateTime::fromString(trimmed, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    const QDate d = QDate::fromString(trimmed, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.startOfDay() : QDateTime();
}

QDateTime now()
{
    const QDateTime& t = fixedTime();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime& t)
{
    fixedTime() = t;
}

QDateTime fixed()
{
    return fixedTime();
}

} // namespace clock_service
