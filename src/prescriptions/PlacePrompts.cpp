/*
 * Asks for the place, and optionally the date, that are printed on the place-and-date line. The
 * place answer is made storable and written as LOCALITE. An empty or cancelled answer ends the
 * exchange with nothing written.
 */
#include "prescriptions/PlacePrompts.h"

#include "core/IdentityInput.h"
#include "platform/Prompts.h"
#include "prescriptions/HeaderFile.h"

namespace prescriptions {

namespace {

QString inputPlace(const QString& configFolder)
{
    // As the header file can store it (see the header lines).
    return identityinput::storable(
        prompts::inputBox(QStringLiteral("Entrez la localité"), QStringLiteral("ENTETE"), readPlace(configFolder)));
}

} // namespace

std::optional<QString> askPlace(const QString& configFolder)
{
    const QString place = inputPlace(configFolder);
    // An empty answer here means a cancel, and nothing is written.
    if (place.isEmpty())
        return std::nullopt;
    writePlace(configFolder, place);
    return place;
}

std::optional<PlaceAndDate> askPlaceAndDate(const QString& configFolder, const QString& proposedDate)
{
    const QString place = inputPlace(configFolder);
    if (place.isEmpty())
        return std::nullopt;
    const QString date = prompts::inputBox(QStringLiteral("Confirmez la date"), QStringLiteral("DATE"), proposedDate);
    if (date.isEmpty())
        return std::nullopt;
    // LOCALITE is written only after the date is confirmed, so cancelling at the date keeps the
    // old place.
    writePlace(configFolder, place);
    return PlaceAndDate{place, date};
}

} // namespace prescriptions
