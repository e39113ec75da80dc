#pragma once
// The colours of the risk bands on screen.
#include "model/RiskTexts.h"

#include <QColor>

namespace risktexts {

// Red #ff0000, orange RGB 255,128,0, green #00ff00.
QColor bandBackground(Band b);
// White on red and orange, black on green.
QColor bandText(Band b);

} // namespace risktexts
