#pragma once
// The reports read the open pregnancy's snapshot.
#include "core/PregnancySnapshot.h"

using ReportSnapshot = PregnancySnapshot;
