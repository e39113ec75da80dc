#pragma once
// The registry tab's associations: ".t21" with the program itself and ".rtf" with a light
// rich-text editor, through the desktop's file association. A system-wide association of
// ".t21", made by the installed package, is left alone: no per-user copy is written over it.
#include <QString>

namespace tools {

enum class AssociationOutcome {
    Associated,  // the per-user association was written
    SystemWide,  // an installed package already associates it: nothing written
    NoProgram,   // no program to associate with
    Failed,      // a file could not be written or a desktop tool failed
};

struct AssociationResult {
    AssociationOutcome outcome = AssociationOutcome::Failed;
    QString path; // the system-wide desktop entry, or the program associated
};

// ".t21" with `programPath` under "Fichier Trisomie 21".
AssociationResult associateRecordFiles(const QString& programPath);
// ".rtf" with `editorPath` under "Document RTF".
AssociationResult associateRtfFiles(const QString& editorPath);

// The message shown for an outcome ("T21" or "RTF" names the extension).
QString associationMessage(const QString& extensionName, const AssociationResult& result);

} // namespace tools
