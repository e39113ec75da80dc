#pragma once
// The open pregnancy's snapshot, read from the risk frames and the record they belong to.
#include "core/PregnancySnapshot.h"

class OpenRecord;
class RiskPanel;

PregnancySnapshot panelSnapshot(const RiskPanel& panel, const OpenRecord& record);
