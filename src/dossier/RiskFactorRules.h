#pragma once
// The medical record's risk-factor rules as plain values: which answer emphasises which frame,
// the two caption styles, the glycaemia reading that opens the gestational-diabetes frame, and
// the keys the glycaemia boxes accept.
#include <QColor>
#include <QString>

#include <array>

namespace dossier {

// One risk item: its routine, its frame and caption, its option pair and when the frame is
// emphasised. `marked` is the option the rule looks at ("&Pos" or "&Oui").
struct RiskItem {
    const char* routine;  // MAJ_RHESUS ...
    const char* frame;    // cadre_rh ...
    const char* caption;  // "&Rhésus" ...
    const char* pair;     // RHESUS ...: its options are pair + "(0)" and pair + "(1)"
    const char* marked;   // "Pos" or "Oui": the option whose selection the rule reads
    bool riskWhenMarked;  // emphasised when `marked` is selected (true) or when it is not (false)
};

// The eleven items, in the order the load runs their routines.
const std::array<RiskItem, 11>& riskItems();
// The item of a routine name, or null.
const RiskItem* riskItem(const QString& routine);

bool isEmphasised(const RiskItem& item, bool markedSelected);

struct CaptionStyle {
    QColor colour;
    int pointSize;
    int relief; // the frame caption's three-dimensional effect value
};
CaptionStyle captionStyle(bool emphasised);

// The number formed by a glycaemia text's leading digits with "." or "," as the decimal point;
// reading stops at the first other character ("1,5" reads 1.5, "2g/l" reads 2).
double glycaemiaValue(const QString& text);
// The gestational-diabetes frame shows for a post-load glycaemia above 1.3 (1.3 itself does not).
bool showsDiabetesFrame(const QString& postLoad);

// The glycaemia boxes keep only digits, "." or "," (typed "," is stored as ".") and Backspace;
// any other typed character is refused with a beep.
bool acceptsGlycaemiaCharacter(QChar c);

} // namespace dossier
