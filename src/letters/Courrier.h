#pragma once
#include "model/IniText.h"
// The letter engine of the open record: collects the macro values (Lire_CHAMPS), fills a
// document's RTF source with them (Remplir_MODELE) and converts a Clinora template in place
// (Convertir_CLINORA). The RTF source of a document is what the RTF writer gives for it.
//
// The medical-record values come from the record file's sections (what the medical record
// window loads), the leave dates from the calendar's own computation.
#include "letters/MacroTable.h"

#include <QByteArray>

#include <optional>

class OpenRecord;
class QTextDocument;

namespace letters {

// Everything but the street and town questions: the settings, the application INI file, the
// record file's sections at `recordFile` (defaults when empty) and the leave dates.
LetterSources collectSources(const PregnancySnapshot& patient, const QString& statusSA, const model::IniText& record,
                             const QString& appIniFile, const QDateTime& now);

class Courrier {
public:
    explicit Courrier(OpenRecord& record) : m_record(record) {}

    // Collects the values for the open patient; an empty street or town is asked for once in
    // the life of this window's engine (a question the user cancelled is not asked again at the
    // next template), and an answer is also put into the main window's field.
    void Lire_CHAMPS();
    const QList<Macro>& macros() const { return m_macros; }

    // Collects the values, then fills `source`.
    QByteArray fill(QByteArray source);
    // Replaces the document by its filled RTF source.
    void Remplir_MODELE(QTextDocument& document);
    // Converts the Clinora fields of the document's RTF source.
    static void Convertir_CLINORA(QTextDocument& document);

private:
    QString askAddress(const QString& current, const char* field, const QString& prompt,
                       std::optional<QString>& answered);

    OpenRecord& m_record;
    QList<Macro> m_macros;
    // The answers given (empty when cancelled); none until asked.
    std::optional<QString> m_streetAnswer;
    std::optional<QString> m_townAnswer;
};

} // namespace letters
