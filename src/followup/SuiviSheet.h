#pragma once
// The follow-up sheet as plain values: what each frame shows, the FICHE SUIVI section it is
// stored as, and the values read back from it. The window wires its controls to these values.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace followup {

// Option captions, in index order (the "&" of a caption is not part of these texts).
extern const QStringList kGrossesseOptions; // GO
extern const QStringList kAmnioOptions;     // AO
extern const QStringList kSuitesOptions;    // AOO
extern const QStringList kCaryoOptions;     // CO
extern const QStringList kEchoOptions;      // EO
extern const QStringList kIssueOptions;     // IO
extern const QStringList kEnfantOptions;    // NO
extern const QStringList kSexeOptions;      // NS

// Everything the sheet shows, as it stands. Defaults are those of a new sheet.
struct SuiviFields {
    QString dossierTag = QStringLiteral("OK");
    bool perdue = true;                                      // c_perdue
    QString grossesseTag = QStringLiteral("Spontanée");
    bool GC = false;                                         // twins
    std::array<bool, 4> GO{true, false, false, false};
    QString amnioTag = QStringLiteral("Non");
    std::array<bool, 3> AO{false, true, false};
    QString suitesTag = QStringLiteral("Sans complication");
    std::array<bool, 3> AOO{false, false, true};
    QString caryoTag = QStringLiteral("Faux");
    bool caryoShown = false;                                 // frameCARYO shown
    std::array<bool, 11> CO{};
    QString CT;
    QString echoTag = QStringLiteral("Absents");
    bool EC = true;                                          // "RAS"
    std::array<bool, 3> EO{};
    QString ET;
    QString issueTag = QStringLiteral("A terme");
    std::array<bool, 2> IC{true, false};                     // "A terme", "Cesarienne"
    std::array<bool, 4> IO{};
    QString ISA;
    QString enfantTag = QStringLiteral("Bonne santé");
    bool NC = true;                                          // "Normal"
    std::array<bool, 3> NO{};
    QString NT;
    QString sexeTag;
    std::array<bool, 5> NS{true, false, false, false, false};
    QString NPrenom;
    QString Npoids;
    QString note;                                            // txtNOTE, lines joined by "\r\n"
    QDate delivery;                                          // Dt_Date
    QString lieu;                                            // LIEU
};

struct IniPair {
    QString key, value;
};

// The comment is stored under COMMENTAIRE with its lines joined by bars, and exactly under
// this key when it holds a bar of its own (BarLines).
extern const QString kExactCommentKey;

// The names of the sixteen value keys, in order.
const QStringList& valueKeyNames();
// The sixteen stored values, in the order of valueKeyNames().
QStringList storedValues(const SuiviFields& f);
// Every key of the FICHE SUIVI section in the order a save writes them: NOMBRE, "1".."16",
// ACCOUCHEMENT_DATE, ACCOUCHEMENT_LIEU, the sixteen values, then the exact comment.
QList<IniPair> sectionValues(const SuiviFields& f);

// What a stored section gives back, step by step; an absent part leaves its field as it is.
// An option string of another length than the group's is ignored (the karyotype takes up to
// eleven characters, as many as there are).
struct SuiviRestore {
    std::optional<bool> perdue;
    std::optional<bool> GC;
    QList<bool> GO;   // empty: unchanged
    QList<bool> AO;
    QList<bool> AOO;
    QList<bool> CO;
    QString CT;
    std::optional<bool> EC;
    QList<bool> EO;
    QString ET;
    std::optional<std::array<bool, 2>> IC;
    QList<bool> IO;
    QString ISA;
    std::optional<bool> NC;
    QList<bool> NO;
    QString NT;
    QString Npoids;
    QList<bool> NS;
    QString note;
    QString NPrenom;
};
// `values` holds the sixteen values read under the key names of the section, in order
// (missing ones empty); `exactNote` the value of kExactCommentKey.
SuiviRestore restoreFrom(const QStringList& values, const QString& exactNote = {});

// The captions the window shows from the open record.
struct SuiviHeader {
    QString nom;  // NOM: "<record name> {<birth date>}"
    QString sero; // Sero: "<age> = <rr_AGE> | Marqueurs = 1/<rr_MS> | Labo = <labo>"
    QString ecn;  // ECN: "Nuque = <CN> (<rr_CN>)"
};
SuiviHeader header(const QString& recordName, const QDate& birth, const QString& age, const QString& rrAge,
                   const QString& rrMs, const QString& labo, const QString& cn, const QString& rrCn);

// The plain-text summary (texteSUIVI), CR LF line ends.
QString texteSUIVI(const SuiviFields& f, const SuiviHeader& h);
// The HTML page of the sheet; `statusMessage` is the main window's MSG panel. Texts typed on the
// sheet are escaped.
QString htmlPage(const SuiviFields& f, const SuiviHeader& h, const QString& statusMessage);
// "<record name>(suivi).htm"
QString htmlFileName(const QString& recordName);

} // namespace followup
