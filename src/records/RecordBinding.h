#pragma once
// Between the main window's fields and the record file: what a save writes, and how a loaded
// record is put back into the fields (each setting running the field's change rules).
#include "records/RecordReader.h"
#include "records/StoredRecord.h"

class OpenRecord;
class RiskPanel;

namespace records {

// The values of the window, in the text forms the record file keeps.
StoredRecord collectRecord(const RiskPanel& panel, const OpenRecord& form);

// Puts a read record into the window in the load order; returns the last failure's
// description (empty when none). The record path is left as it is.
QString applyRecord(RiskPanel& panel, OpenRecord& form, const LoadedRecord& record);

// What the window shows before a load that the record's defaults depend on.
LoadContext loadContext(const RiskPanel& panel);

} // namespace records
