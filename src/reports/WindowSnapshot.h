#pragma once
// The report snapshot taken from the main window as it is at this moment.
#include "reports/ReportSnapshot.h"

class Form1;

namespace reports {

// Field texts exactly as shown, the dates of the pickers, the risk engine's numbers, the
// status panel "MSG" and the record name (without the NUL text of a missing name).
ReportSnapshot snapshotFromWindow(const Form1& form);

} // namespace reports
