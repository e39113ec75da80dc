/*
 * Reads the prescriber's name or address from settings, one key per line, or asks for it.
 * storedOrAskedPrescriberLine uses the stored value and prompts only when that value is empty.
 * askPrescriberLine always writes the answer back. An empty answer therefore stays stored as
 * empty, and the next call asks again.
 */
#include "calendar/Prescriber.h"

#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

namespace calendar {

namespace {

QString settingKey(PrescriberLine line)
{
    return line == PrescriberLine::Name ? QStringLiteral("MEDECIN_NOM") : QStringLiteral("MEDECIN_ADR");
}

} // namespace

QString storedPrescriberLine(PrescriberLine line)
{
    return api_Profiles::stripNul(ApiRegKey::read(settingKey(line)));
}

QString askPrescriberLine(PrescriberLine line, const QString& proposed)
{
    const bool name = line == PrescriberLine::Name;
    const QString answer = prompts::inputBox(
        name ? QStringLiteral("Entrez le Nom du médecin prescripteur") : QStringLiteral("Entrez l'adresse du médecin prescripteur"),
        name ? QStringLiteral("SAISIE DU NOM DU MEDECIN") : QStringLiteral("SAISIE DE L'ADRESSE DU MEDECIN"), proposed);
    ApiRegKey::write(settingKey(line), answer);
    return answer;
}

QString storedOrAskedPrescriberLine(PrescriberLine line, const QString& proposed)
{
    const QString stored = storedPrescriberLine(line);
    return stored.isEmpty() ? askPrescriberLine(line, proposed) : stored;
}

QString defaultPrescriberAddress()
{
    return QStringLiteral("Paris");
}

} // namespace calendar
