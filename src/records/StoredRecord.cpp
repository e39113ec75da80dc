/*
 * Maps each saved key to a StoredRecord member and writes a record through that map. storedKeys
 * builds the ordered table once, on its first call. storedValues walks the table and then appends
 * the two older T21 copies. writeRecord fills in a missing modification date and hands the whole
 * list to the INI writer in one call, so all the keys go in one replace of the file.
 */
#include "records/StoredRecord.h"

#include "model/TextForms.h"
#include "platform/Clock.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/LockFiles.h"
#include "records/RecordKeys.h"

namespace records {

const std::vector<StoredKey>& storedKeys()
{
    using R = StoredRecord;
    namespace k = keys;
    // The table holds the addresses of the section and key names, not copies of them. Its order is
    // the order of writing.
    static const std::vector<StoredKey> table = {
        {&k::IDENTITE, &k::TITRE, &R::titre},
        {&k::IDENTITE, &k::NOM, &R::nom},
        {&k::IDENTITE, &k::PRENOM, &R::prenom},
        {&k::IDENTITE, &k::DateNaissance, &R::dateNaissance},
        {&k::IDENTITE, &k::RUE, &R::rue},
        {&k::IDENTITE, &k::VILLE, &R::ville},
        {&k::T21, &k::DateModification, &R::dateModification},
        {&k::T21, &k::AgeCalendaire, &R::ageCalendaire},
        {&k::T21, &k::CODE, &R::code},
        {&k::T21, &k::RecordName, &R::recordName},
        {&k::T21, &k::DateReference, &R::dateReference},
        {&k::T21, &k::DateDR, &R::dateDR},
        {&k::T21, &k::CR, &R::cyclesReguliers},
        {&k::T21, &k::DDG, &R::ddg},
        {&k::T21, &k::DatePresumeeAccouchement, &R::datePresumeeAccouchement},
        {&k::T21, &k::DateTriploTest, &R::dateTriploTest},
        {&k::DOSSIER, &k::GESTE, &R::geste},
        {&k::DOSSIER, &k::PARE, &R::pare},
        {&k::DOSSIER, &k::NOMBRE, &R::nombreFoetus},
        {&k::DOSSIER, &k::ATCD_T21, &R::atcdT21},
        {&k::LABO, &k::NOM, &R::labo},
        {&k::T21, &k::LongueurCC, &R::longueurCC},
        {&k::T21, &k::NuqueMediane, &R::nuqueMediane},
        {&k::T21, &k::NuqueMesuree, &R::nuqueMesuree},
        {&k::T21, &k::MultipleMediane, &R::multipleMediane},
        {&k::T21, &k::RapportVraisemblance, &R::rapportVraisemblance},
        {&k::T21, &k::RisqueNuque, &R::risqueNuque},
        {&k::T21, &k::MarqueursNonFaits, &R::marqueursNonFaits},
        {&k::T21, &k::SeroTest, &R::seroTest},
        {&k::T21, &k::RisqueCombine, &R::risqueCombine},
        {&k::T21, &k::AFP, &R::afp},
        {&k::T21, &k::HCG, &R::hcg},
        {&k::T21, &k::UE3, &R::ue3},
        {&k::AFFICHAGE, &k::SERO, &R::sero},
        {&k::AFFICHAGE, &k::MARQUEURS, &R::marqueurs},
    };
    return table;
}

QList<api_Profiles::IniValue> storedValues(const StoredRecord& record)
{
    QList<api_Profiles::IniValue> entries;
    // The two extra slots are for the T21 copies of the street and town appended below.
    entries.reserve(int(storedKeys().size()) + 2);
    for (const StoredKey& k : storedKeys())
        entries.append({*k.section, *k.key, record.*k.member});
    entries.append({keys::T21, keys::RUE, record.rue});
    entries.append({keys::T21, keys::VILLE, record.ville});
    return entries;
}

bool writeRecord(const QString& path, const StoredRecord& record, QString* error)
{
    // This is a copy, so filling in the date leaves the caller's record unchanged.
    StoredRecord values = record;
    if (values.dateModification.isEmpty())
        values.dateModification = textforms::dateTimeText(clock_service::now());
    // One replace of the file for all the keys, in the order of the table.
    const QList<api_Profiles::IniValue> entries = storedValues(values);
    lockfiles::forgetProblem();
    if (!api_Profiles::writeIniValues(entries, path)) {
        if (error) {
            *error = filewrites::notWrittenText(path, api_Profiles::lastError());
            // A lock problem is added on its own line after the not-written text.
            if (!lockfiles::problem().isEmpty())
                *error += QStringLiteral("\r\n") + lockfiles::problem();
        }
        return false;
    }
    return true;
}

} // namespace records
