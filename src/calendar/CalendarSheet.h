#pragma once
// Everything the calendar sheet shows, as plain values, and the opening sequence that fills
// it: the prescriber (asked for when unknown), then, for a named record, the patient, the
// dates, the consultations grid and the leave. The window only displays a CalendarSheet.
#include "calendar/GestationalDates.h"
#include "calendar/MaternityLeave.h"

#include <QString>

class OpenRecord;
struct PregnancySnapshot;

namespace calendar {

struct CalendarSheet {
    QString prescriberName;                        // Label_med_1
    QString prescriberAddress;                     // Label_med_2
    QString patientCaption = QStringLiteral("Mlle / Madame");
    QString NOM = QStringLiteral("Nom");
    QString DDN = QStringLiteral("Age");
    QString lb_DDR = QStringLiteral("14/07/1789");
    QString DDG = QStringLiteral("14/07/1789");
    QString terme = QStringLiteral("14/07/1789");
    QString dpa = QStringLiteral("14/07/1789");
    SheetGrid consultations;                       // empty until filled
    SheetGrid leaveTable;
    QString conges_pre = QStringLiteral("Label4");
    QString conges_prepatho = QStringLiteral("Label4");
    QString conges_post = QStringLiteral("Label4");
    QString conges_postpatho = QStringLiteral("Label4");
    // Filled: the dates were computed (the record has a name); only then is the leave written.
    bool filled = false;
    LeaveDates leave;
};

// The patient part of the sheet from the open pregnancy (CalculeDates, CalculeConges and
// CalculeCongesPersos in that order); the prescriber lines are left as they are.
void fillSheet(CalendarSheet& sheet, const PregnancySnapshot& pregnancy);

// The opening sequence: the prescriber's name and address from the settings, asked for when
// empty (the answer, even empty, is stored); then the message "Nom fichier patient vide" for a
// record without a name, or the filled sheet. Writes no record file.
CalendarSheet runOpeningSequence(const OpenRecord& record);

} // namespace calendar
