#pragma once
// The main window's answer to "history of trisomy 21" (`atcd_T21`), which other windows also
// write into the record (DOSSIER/ATCD_T21). Their answer is copied into the main window's option,
// whose rule then runs, so that the main window's next save keeps it instead of undoing it.
class OpenRecord;

namespace t21history {

void selectInMainWindow(OpenRecord& record, bool yes);

} // namespace t21history
