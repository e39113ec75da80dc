/*
 * Holds the record's eleven risk items in one static table, with pure functions that decide a
 * frame's emphasis and caption style. From a glycaemia text it also decides whether the
 * gestational-diabetes frame shows.
 */
#include "dossier/RiskFactorRules.h"

namespace dossier {

namespace {

// The threshold is compared as a text-derived number: "1.3" and "1.30" read exactly 1.3.
constexpr double kDiabetesThreshold = 1.3;

} // namespace

const std::array<RiskItem, 11>& riskItems()
{
    // Built once on first call; the pointers riskItem returns point into this array and stay valid
    // for the rest of the program.
    static const std::array<RiskItem, 11> items{{
        {"MAJ_RHESUS", "cadre_rh", "&Rhésus", "RHESUS", "Pos", false},
        {"MAJ_TOXOPLASMOSE", "cadre_toxo", "&Toxoplasmose", "TOXOPLASMOSE", "Pos", false},
        {"MAJ_RUBEOLE", "cadre_rub", "&Rubéole", "RUBEOLE", "Pos", false},
        {"MAJ_SYPHILIS", "cadre_syph", "&Syphilis", "SYPHILIS", "Pos", true},
        {"MAJ_VIH", "cadre_vih", "&VIH", "VIH", "Pos", true},
        {"MAJ_ACTD_T21", "Cadre_T21", "ATCD T21", "atcd_T21", "Oui", true},
        {"MAJ_ATCD_NFTN", "cadre_NFTN", "ATCD NFTN", "atcd_NFTN", "Oui", true},
        {"MAJ_B9", "cadre_B9", "&Acide Folique", "B9", "Oui", false},
        {"MAJ_TABAC", "cadre_Tabac", "&Tabac", "tabac", "Oui", true},
        {"MAJ_ALCOOL", "cadre_Alcool", "&Alcool", "ALCOOL", "Oui", true},
        {"MAJ_TOXICO", "cadre_toxico", "&Toxicomanie", "TOXICO", "Oui", true},
    }};
    return items;
}

// Linear search with an exact, case-sensitive match on the routine name; an unknown name gives
// null.
const RiskItem* riskItem(const QString& routine)
{
    for (const RiskItem& item : riskItems())
        if (routine == QLatin1String(item.routine))
            return &item;
    return nullptr;
}

bool isEmphasised(const RiskItem& item, bool markedSelected)
{
    // Emphasis is the equality of the two flags: for "&Rhésus" (riskWhenMarked false) the frame is
    // emphasised when "Pos" is not selected, for "&Syphilis" (true) when it is.
    return markedSelected == item.riskWhenMarked;
}

CaptionStyle captionStyle(bool emphasised)
{
    // Emphasised captions are red at 10 points, the others blue at 8 points, each with its own
    // relief value.
    if (emphasised)
        return {QColor(255, 0, 0), 10, 2};
    return {QColor(0, 0, 255), 8, 3};
}

double glycaemiaValue(const QString& text)
{
    QString number;
    bool point = false;
    // Only ASCII digits count (unicode() < 128 excludes other scripts' digits) and only one
    // separator; the first character that fits neither ends the reading, so "1.2.5" reads 1.2.
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            // The decimal comma as typed in French, or the point the record stores.
            point = true;
            number += QLatin1Char('.');
        } else
            break;
    }
    // An empty prefix ("g/l" or an empty text) fails to convert and reads 0, which never opens the
    // frame.
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

bool showsDiabetesFrame(const QString& postLoad)
{
    // Strictly greater: "1,3" reads 1.3 and keeps the frame closed, while "1,31" opens it.
    return glycaemiaValue(postLoad) > kDiabetesThreshold;
}

bool acceptsGlycaemiaCharacter(QChar c)
{
    // Backspace (0x08) is let through so the box can still delete.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')
           || c == QChar(0x08);
}

} // namespace dossier
