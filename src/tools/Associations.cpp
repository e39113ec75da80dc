/*
 * Each public function returns an outcome and a path, and associationMessage turns that result
 * into French text. For ".t21", an existing system-wide association is returned untouched.
 * Otherwise both extensions go through one helper, which reports NoProgram for an empty path
 * before calling the desktop association.
 */
#include "tools/Associations.h"

#include "platform/FileAssociation.h"

namespace tools {

namespace {

AssociationResult associateWith(const QString& ext, const QString& program, const QString& description)
{
    if (program.isEmpty())
        return {AssociationOutcome::NoProgram, {}};
    // The outcome depends only on this call's success flag.
    const bool done = fileassoc::associate(ext, program, description);
    // The program path is carried even on failure, though the Failed message does not print it.
    return {done ? AssociationOutcome::Associated : AssociationOutcome::Failed, program};
}

} // namespace

AssociationResult associateRecordFiles(const QString& programPath)
{
    // A non-empty answer is the installed desktop entry, and that path is reported instead of a
    // program.
    const QString installed = fileassoc::systemWideAssociation(QStringLiteral("t21"));
    if (!installed.isEmpty())
        return {AssociationOutcome::SystemWide, installed};
    return associateWith(QStringLiteral("t21"), programPath, QStringLiteral("Fichier Trisomie 21"));
}

AssociationResult associateRtfFiles(const QString& editorPath)
{
    return associateWith(QStringLiteral("rtf"), editorPath, QStringLiteral("Document RTF"));
}

QString associationMessage(const QString& extensionName, const AssociationResult& result)
{
    switch (result.outcome) {
    case AssociationOutcome::Associated:
        return QStringLiteral("L'extension %1 est associée à :\r\n%2").arg(extensionName, result.path);
    case AssociationOutcome::SystemWide:
        return QStringLiteral("L'extension %1 est déjà associée par le programme installé :\r\n%2")
            .arg(extensionName, result.path);
    case AssociationOutcome::NoProgram:
        return QStringLiteral("Aucun programme trouvé pour ouvrir les fichiers %1").arg(extensionName);
    case AssociationOutcome::Failed:
        // Failed, and any value outside the enum, falls through to the failure text below.
        break;
    }
    return QStringLiteral("L'association de l'extension %1 a échoué").arg(extensionName);
}

} // namespace tools
