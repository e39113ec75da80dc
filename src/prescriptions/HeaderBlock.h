#pragma once
// The letterhead as drawn on the header editor and on every request sheet: the eight lines
// `entete(0)` … `entete(7)` stacked at the top left, and the place-and-date line
// `Label_localite` at the top right.
#include "prescriptions/HeaderFile.h"
#include "prescriptions/SheetLayout.h"

#include <array>

namespace prescriptions {

struct HeaderBlock {
    std::array<ClickLabel*, kHeaderLines> lines{};
    ClickLabel* place = nullptr;

    // Each line's text in its font; boxed lines for the editor, plain ones for a sheet.
    void show(const Header& header, bool boxed);
};

// The block on `page`, whose place-and-date line ends `rightEdge` twips from the left.
HeaderBlock addHeaderBlock(QWidget* page, int rightEdge);

} // namespace prescriptions
