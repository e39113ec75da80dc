/*
 * Maps each risk band to its screen colours: one background per band, and a text colour chosen to
 * stay readable on that background.
 */
#include "risk/BandColours.h"

namespace risktexts {

QColor bandBackground(Band b)
{
    switch (b) {
    case Band::Red:
        return QColor(255, 0, 0);
    case Band::Orange:
        return QColor(255, 128, 0);
    case Band::Green:
        break;
    }
    // Green falls through to here, and so does any value outside the three listed cases.
    return QColor(0, 255, 0);
}

QColor bandText(Band b)
{
    return b == Band::Green ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

} // namespace risktexts
