/*
 * Converts a follow-up sheet between its fields, the values stored in an INI-like section, a
 * plain-text report and an HTML page. A stored value is either free text or a group
 * "tag|boxes|options", where boxes and options are strings of "0" or "1", one character per box or
 * caption. storedValues() writes the values in the order of valueKeyNames(), and restoreFrom()
 * reads them back by position from 1, leaving out missing or ill-sized parts. texteSUIVI() and
 * htmlPage() show the selected captions of the option lists below, taken by index, so each list
 * must have at least as many entries as its option array.
 */
#include "followup/SuiviSheet.h"

#include "followup/BarLines.h"

#include "model/TextForms.h"

namespace followup {

// Captions are indexed like the option strings: selected() takes caption i for option i, so
// reordering a list changes what stored options mean.
const QStringList kGrossesseOptions{QStringLiteral("Spontanée"), QStringLiteral("FIV"), QStringLiteral("ICSI"),
                                    QStringLiteral("IA")};
const QStringList kAmnioOptions{QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Refus")};
const QStringList kSuitesOptions{QStringLiteral("Suite inconnue"), QStringLiteral("Perte foetale"),
                                 QStringLiteral("Suites sans complications")};
// Eleven captions, the longest caryotype option string restoreFrom() reads.
const QStringList kCaryoOptions{QStringLiteral("46,XX"),       QStringLiteral("46,XY"),
                                QStringLiteral("46,XX+21"),    QStringLiteral("46,XY+21"),
                                QStringLiteral("Trisomie 18"), QStringLiteral("Trisomie 13"),
                                QStringLiteral("Klinefelter XXY"), QStringLiteral("Turner X0"),
                                QStringLiteral("Inconnu ???"), QStringLiteral("Echec de culture"),
                                QStringLiteral("Autre...")};
const QStringList kEchoOptions{QStringLiteral("RCIU"), QStringLiteral("DFTN"), QStringLiteral("Autre...")};
const QStringList kIssueOptions{QStringLiteral("IMG"), QStringLiteral("Acc Premat"), QStringLiteral("Avort. Spont"),
                                QStringLiteral("MFIU")};
const QStringList kEnfantOptions{QStringLiteral("DCD"), QStringLiteral("Anomalie du Caryotype post natal"),
                                 QStringLiteral("Autre...")};
const QStringList kSexeOptions{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("M+M"), QStringLiteral("F+F"),
                               QStringLiteral("M+F")};

namespace {

// Separates the parts of a group; in the text report each "|" of the header's line becomes a new
// indented line.
const QString kBar = QStringLiteral("|");
const QString CRLF = QStringLiteral("\r\n");
const QString IND = QStringLiteral("    » ");

QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// One character per option, "1" for a selected one; `count` options from the first.
template <std::size_t N>
QString optionString(const std::array<bool, N>& options, std::size_t count = N)
{
    // A count below N leaves the later options out; the grossesse group writes only three of its
    // four.
    QString s;
    for (std::size_t i = 0; i < count; ++i)
        s += flag(options[i]);
    return s;
}

QString group(const QString& tag, const QString& boxes, const QString& options)
{
    // The bars stay even when a part is empty: tag "T" gives "T|1|" without options and "T||010"
    // without boxes. restoreFrom() relies on the options always being the third part.
    return tag + kBar + boxes + kBar + options;
}

// Option string of exactly `length` characters ("1" selects); empty when the length differs.
QList<bool> options(const QString& part, int length)
{
    // A wrong length gives an empty list rather than a partial one, so a string of another length
    // selects nothing.
    QList<bool> result;
    if (part.size() != length)
        return result;
    for (QChar c : part)
        result.append(c == QLatin1Char('1'));
    return result;
}

// A stored check-box number: "0" clears, any other number ticks (a text that is no number is 0).
bool boxValue(const QString& part)
{
    return part.trimmed().toInt() != 0;
}

// The comment with its line breaks (CR LF, CR or LF) as CR LF.
QString crlfLines(QString text)
{
    // CR LF goes first; otherwise its CR and its LF would each become a break. "a\r\nb" gives
    // "a\nb", then "a\r\nb", not "a\r\n\r\nb".
    text.replace(CRLF, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), CRLF);
}

template <std::size_t N>
QStringList selected(const std::array<bool, N>& options, const QStringList& captions)
{
    // Captions of the selected options, in option order; captions must have at least N entries, or
    // at() goes out of range.
    QStringList result;
    for (std::size_t i = 0; i < N; ++i)
        if (options[i])
            result.append(captions.at(int(i)));
    return result;
}

} // namespace

// The key of the comment's exact copy, stored beside the numbered values.
const QString kExactCommentKey = QStringLiteral("COMMENTAIRE TEXTE");

const QStringList& valueKeyNames()
{
    // The order fixes the positions: storedValues() returns its sixteen values in this order,
    // sectionValues() numbers the keys from it, and restoreFrom() reads position i+1 as name i.
    static const QStringList names{
        QStringLiteral("DOSSIER"),           QStringLiteral("GROSSESSE"),
        QStringLiteral("AMNIOCENTESE"),      QStringLiteral("SUITES AMNIOCENTESE"),
        QStringLiteral("CARYOTYPE"),         QStringLiteral("CARYOTYPE AUTRE"),
        QStringLiteral("SIGNES ECHO"),       QStringLiteral("SIGNES ECHO AUTRE"),
        QStringLiteral("ISSUE DE GROSSESSE"), QStringLiteral("ISSUE DE GROSSESSE SA"),
        QStringLiteral("NOUVEAUNE"),         QStringLiteral("NOUVEAUNE AUTRE"),
        QStringLiteral("NOUVEAUNE POIDS"),   QStringLiteral("NOUVEAUNE SEXE"),
        QStringLiteral("COMMENTAIRE"),       QStringLiteral("NOUVEAUNE PRENOM")};
    return names;
}

QStringList storedValues(const SuiviFields& f)
{
    // The comment is stored twice: joined here among the values, and whole under kExactCommentKey.
    // restoreFrom() hands both to barlines::text().
    const QString note = barlines::joined(f.note);
    return {
        group(f.dossierTag, flag(f.perdue), {}),
        // "IA" has no character: its choice shows only in the tag.
        group(f.grossesseTag, flag(f.GC), optionString(f.GO, 3)),
        group(f.amnioTag, {}, optionString(f.AO)),
        group(f.suitesTag, {}, optionString(f.AOO)),
        group(f.caryoTag, {}, optionString(f.CO)),
        f.CT,
        group(f.echoTag, flag(f.EC), optionString(f.EO)),
        f.ET,
        group(f.issueTag, flag(f.IC[0]) + flag(f.IC[1]), optionString(f.IO)),
        f.ISA,
        group(f.enfantTag, flag(f.NC), optionString(f.NO)),
        f.NT,
        f.Npoids,
        group(f.sexeTag, {}, optionString(f.NS)),
        note,
        f.NPrenom,
    };
}

QList<IniPair> sectionValues(const SuiviFields& f)
{
    QList<IniPair> result;
    const QStringList& names = valueKeyNames();
    // NOMBRE and the keys "1" to "16" describe the section's layout before the values themselves
    // follow.
    result.append({QStringLiteral("NOMBRE"), QString::number(names.size())});
    for (int i = 0; i < names.size(); ++i)
        result.append({QString::number(i + 1), names.at(i)});
    result.append({QStringLiteral("ACCOUCHEMENT_DATE"), textforms::dateText(f.delivery)});
    result.append({QStringLiteral("ACCOUCHEMENT_LIEU"), f.lieu});
    const QStringList values = storedValues(f);
    for (int i = 0; i < names.size(); ++i)
        result.append({names.at(i), values.at(i)});
    result.append({kExactCommentKey, barlines::exact(f.note)});
    return result;
}

SuiviRestore restoreFrom(const QStringList& values, const QString& exactNote)
{
    SuiviRestore r;
    // Positions start at 1. value() gives an empty string beyond the end, so a short list leaves
    // the later fields as SuiviRestore has them.
    auto parts = [&values](int position) { return values.value(position - 1).split(kBar); };
    auto value = [&values](int position) { return values.value(position - 1); };

    QStringList p = parts(1);
    // An empty or bar-less value splits into one part, so the box is set only when a second part
    // exists.
    if (p.size() > 1)
        r.perdue = boxValue(p.at(1));
    p = parts(2);
    if (p.size() > 1)
        r.GC = boxValue(p.at(1));
    r.GO = options(p.value(2), 3);
    // "IA" has no character of its own: three unselected options under the tag of "IA" (its
    // index, or its caption) stand for it.
    const QString grossesseTag = p.value(0).trimmed();
    // "3||000" and "IA||000" both give four options, the fourth selected; "3||010" keeps its
    // three.
    if (r.GO.size() == 3 && !r.GO.contains(true)
        && (grossesseTag == QStringLiteral("3") || grossesseTag == kGrossesseOptions.at(3)))
        r.GO.append(true);
    r.AO = options(parts(3).value(2), 3);
    r.AOO = options(parts(4).value(2), 3);
    // Any length up to eleven is read, so a shorter string sets only its first options; a longer
    // one sets none.
    const QString caryo = parts(5).value(2);
    if (caryo.size() <= 11)
        for (QChar c : caryo)
            r.CO.append(c == QLatin1Char('1'));
    r.CT = value(6);
    p = parts(7);
    if (p.size() > 1)
        r.EC = boxValue(p.at(1));
    r.EO = options(p.value(2), 3);
    r.ET = value(8);
    p = parts(9);
    // Two characters, one per box: "T|10|0100" ticks the first box and clears the second.
    if (p.value(1).size() == 2)
        r.IC = std::array<bool, 2>{boxValue(p.at(1).left(1)), boxValue(p.at(1).mid(1))};
    // Four characters here, against three for most groups and five for the sexe group.
    r.IO = options(p.value(2), 4);
    r.ISA = value(10);
    p = parts(11);
    if (p.size() > 1)
        r.NC = boxValue(p.at(1));
    r.NO = options(p.value(2), 3);
    r.NT = value(12);
    r.Npoids = value(13);
    r.NS = options(parts(14).value(2), 5);
    r.note = barlines::text(value(15), exactNote);
    r.NPrenom = value(16);
    return r;
}

SuiviHeader header(const QString& recordName, const QDate& birth, const QString& age, const QString& rrAge,
                   const QString& rrMs, const QString& labo, const QString& cn, const QString& rrCn)
{
    SuiviHeader h;
    // Example: record "Nom " born on a given date gives "Nom {date}" with the date written by
    // textforms::dateText.
    h.nom = recordName.trimmed() + QStringLiteral(" {") + textforms::dateText(birth) + QStringLiteral("}");
    // A result or measure not entered yet reads so, never as an empty ratio.
    const QString markers = rrMs.isEmpty() ? QStringLiteral("non renseignés") : QStringLiteral("1/") + rrMs;
    h.sero = age.trimmed() + QStringLiteral(" = ") + rrAge + QStringLiteral(" | Marqueurs = ") + markers +
             QStringLiteral(" | Labo = ") + labo;
    // "Nuque = 2,1 (1/900)" when a measure is entered.
    h.ecn = cn.isEmpty() ? QStringLiteral("Nuque = non renseignée")
                         : QStringLiteral("Nuque = ") + cn + QStringLiteral(" (") + rrCn + QStringLiteral(")");
    return h;
}

QString texteSUIVI(const SuiviFields& f, const SuiviHeader& h)
{
    // The header's sero line splits at each bar: "35 = x | Marqueurs = y" gives one indented line
    // per part.
    QString t = h.nom.toUpper() + CRLF + QString(50, QLatin1Char('=')) + CRLF + QStringLiteral("TRIPLOTEST") + CRLF +
                IND + QString(h.sero).replace(kBar, CRLF + IND) + CRLF;
    // A sheet marked as lost to follow-up shows only the header and that mark.
    if (f.perdue)
        return t + CRLF + IND + QStringLiteral("PERDUE DE VUE") + CRLF;

    t += CRLF + QStringLiteral("GROSSESSE") + CRLF + IND +
         (f.GC ? QStringLiteral("Gemellaire") : QStringLiteral("Monofoetale"));
    for (const QString& c : selected(f.GO, kGrossesseOptions))
        t += CRLF + IND + c + CRLF;

    t += CRLF + QStringLiteral("AMNIOCENTESE") + CRLF;
    for (const QString& c : selected(f.AO, kAmnioOptions))
        t += IND + c + CRLF;

    if (f.caryoShown) {
        t += CRLF + QStringLiteral("CARYOTYPE") + CRLF;
        for (const QString& c : selected(f.CO, kCaryoOptions))
            t += IND + c;
    }
    // The caryotype free text follows, written even when the caryotype part is not shown.
    t += QLatin1Char(' ') + f.CT + CRLF;

    t += CRLF + QStringLiteral("SIGNES ECHOGRAPHIQUES") + CRLF + IND +
         (f.EC ? QStringLiteral("RAS") : QStringLiteral("Anomalies"));
    for (const QString& c : selected(f.EO, kEchoOptions))
        t += QLatin1Char(' ') + c;
    t += QLatin1Char(' ') + f.ET + CRLF + IND + h.ecn + CRLF;

    // The first of the two boxes prints "A terme"; the second chooses between "Cesarienne" and
    // "Voie Basse" below.
    t += CRLF + QStringLiteral("ISSUE DE GROSSESSE") + CRLF + IND + (f.IC[0] ? QStringLiteral("A terme") : QString());
    for (const QString& c : selected(f.IO, kIssueOptions))
        t += CRLF + IND + c;
    t += CRLF + IND + f.ISA + QLatin1Char(' ') + (f.IC[1] ? QStringLiteral("Cesarienne") : QStringLiteral("Voie Basse")) +
         CRLF;

    t += CRLF + QStringLiteral("ENFANT A LA NAISSANCE") + CRLF + IND +
         (f.NC ? QStringLiteral("Normal") : QStringLiteral("Anormal"));
    for (const QString& c : selected(f.NO, kEnfantOptions))
        t += QLatin1Char(' ') + c;
    // One "Sexe = " line per selected option; the first name follows once after them.
    for (const QString& c : selected(f.NS, kSexeOptions))
        t += CRLF + IND + QStringLiteral("Sexe = ") + c;
    t += QStringLiteral(" (") + f.NPrenom + QStringLiteral(")");

    t += CRLF + IND + QStringLiteral("Poids = ") + f.Npoids + CRLF + IND + QStringLiteral("Date = ") +
         textforms::dateText(f.delivery) + QStringLiteral("(") + f.lieu + QStringLiteral(")") + CRLF;
    // The comment closes the report, its breaks made CR LF so the text keeps its lines on any
    // platform's line ends.
    t += CRLF + QStringLiteral("COMMENTAIRE") + CRLF + IND + crlfLines(f.note);
    return t;
}

QString htmlPage(const SuiviFields& f, const SuiviHeader& h, const QString& statusMessage)
{
    // Escaping comes before CR LF turns into <BR>, so the tag itself is not escaped: "a<b\nc"
    // gives "a&lt;b<BR>c".
    auto esc = [](const QString& s) { return crlfLines(s).toHtmlEscaped().replace(CRLF, QStringLiteral("<BR>")); };
    // Captions go unescaped; they come from the fixed lists above.
    auto cells = [](const QStringList& captions) {
        QString s;
        for (const QString& c : captions)
            s += QStringLiteral("<TD>") + c + QStringLiteral("</TD>");
        return s;
    };
    QString p = QStringLiteral("<HTML><HEAD><TITLE>VELMARINE</TITLE></HEAD><BODY>\r\n");
    p += QStringLiteral("<H1>") + esc(h.nom) + QStringLiteral("</H1><HR>\r\n");
    p += QStringLiteral("<TABLE BORDER=2 WIDTH=80% ALIGN=CENTER cellspacing=10 cellpading=10 bgcolor=white>\r\n");
    p += QStringLiteral("<TR><TH WIDTH = 25% bgcolor=silver>Triplotest</TH><TD colspan=4>") + esc(h.sero) +
         QStringLiteral("</TD></TR>\r\n");
    // As in the text report, a lost sheet shows only the header row and the mark.
    if (f.perdue) {
        p += QStringLiteral("<TR><TH>PERDUE DE VUE</TH></TR>\r\n");
    } else {
        p += QStringLiteral("<TR><TH bgcolor=silver>GROSSESSE</TH><TD>") +
             (f.GC ? QStringLiteral("Gemellaire") : QStringLiteral("Monofoetale")) + QStringLiteral("</TD>") +
             cells(selected(f.GO, kGrossesseOptions)) + QStringLiteral("</TR>\r\n");
        p += QStringLiteral("<TR><TH bgcolor=silver>AMNIOCENTESE</TH>") + cells(selected(f.AO, kAmnioOptions)) +
             QStringLiteral("</TR>\r\n");
        if (f.caryoShown)
            p += QStringLiteral("<TR><TH bgcolor=silver>Caryotype</TH>") + cells(selected(f.CO, kCaryoOptions));
        p += QStringLiteral("</TR>\r\n");
        p += QStringLiteral("<TR><TH bgcolor=silver>Signes Echographiques</TH><TD>") +
             (f.EC ? QStringLiteral("RAS") : QStringLiteral("Anomalies")) + QStringLiteral("</TD>") +
             cells(selected(f.EO, kEchoOptions)) + QStringLiteral("<TD>") + esc(f.ET) + QStringLiteral("</TD></TR>\r\n");
        p += QStringLiteral("<TR><TH bgcolor=silver>Issue de Grossesse</TH><TD>") +
             (f.IC[0] ? QStringLiteral("A terme") : QString()) + QStringLiteral("</TD>") +
             cells(selected(f.IO, kIssueOptions)) + QStringLiteral("<TD>") + esc(f.ISA) + QStringLiteral("</TD><TD>") +
             (f.IC[1] ? QStringLiteral("Cesarienne") : QStringLiteral("Voie Basse")) + QStringLiteral("</TD></TR>\r\n");
        p += QStringLiteral("<TR><TH bgcolor=silver>Enfant a la naissance</TH><TD>") +
             (f.NC ? QStringLiteral("Normal") : QStringLiteral("Anormal")) + QStringLiteral("</TD>") +
             cells(selected(f.NO, kEnfantOptions));
        // One cell per selected sexe option, each with the escaped first name.
        for (const QString& c : selected(f.NS, kSexeOptions))
            p += QStringLiteral("<TD>Sexe = ") + c + QStringLiteral(" (") + esc(f.NPrenom) + QStringLiteral(")</TD>");
        p += QStringLiteral("<TD>Poids: ") + esc(f.Npoids) + QStringLiteral("</TD></TR>\r\n");
        p += QStringLiteral("<TR><TH bgcolor=silver>Commentaire</TH><TD colspan=4>") + esc(f.note) +
             QStringLiteral("</TD></TR>\r\n");
    }
    // The status message, escaped, ends the page under the table.
    p += QStringLiteral("</TABLE><CR><HR><CR><DIV align=center>") + esc(statusMessage) +
         QStringLiteral("</DIV></BODY></HTML>\r\n");
    return p;
}

QString htmlFileName(const QString& recordName)
{
    // The record name is used as it is: "X" gives "X(suivi).htm".
    return recordName + QStringLiteral("(suivi).htm");
}

} // namespace followup
