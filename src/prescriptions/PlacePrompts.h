#pragma once
// The questions that change the place-and-date line: the place (stored as LOCALITE of the
// header file), then the date to print.
#include <QString>

#include <optional>

namespace prescriptions {

// "Entrez la localité" proposing the stored place; the answer is written as LOCALITE.
// Nothing (and nothing written) when the answer is empty or cancelled.
std::optional<QString> askPlace(const QString& configFolder);

struct PlaceAndDate {
    QString place;
    QString date; // the confirmed text, as typed
};
// The place, then "Confirmez la date" proposing `proposedDate`; LOCALITE is written once both
// are answered. Nothing when either answer is empty or cancelled.
std::optional<PlaceAndDate> askPlaceAndDate(const QString& configFolder, const QString& proposedDate);

} // namespace prescriptions
