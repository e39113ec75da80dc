/*
 * Builds the letterhead labels on a page and fills them from a `Header`. `addHeaderBlock` creates
 * eight clickable labels stacked at the top left and a bold, right-aligned place label ending at
 * `rightEdge`. `show` copies each line's text and font into those labels but leaves the place
 * label to its caller. A default `HeaderBlock` holds null pointers, so `show` needs a block made
 * by `addHeaderBlock`.
 */
#include "prescriptions/HeaderBlock.h"

namespace prescriptions {

namespace {

constexpr int kLineLeft = 240;
constexpr int kLineTop = 120;
constexpr int kLineWidth = 5355;
constexpr int kLineHeight = 300;
constexpr int kLinePitch = 315;
constexpr int kPlaceWidth = 4155;
constexpr int kPlaceHeight = 255;

} // namespace

HeaderBlock addHeaderBlock(QWidget* page, int rightEdge)
{
    HeaderBlock block;
    for (int i = 0; i < kHeaderLines; ++i) {
        block.lines[std::size_t(i)] = addLabel<ClickLabel>(page, QStringLiteral("entete(%1)").arg(i), QString(), kLineLeft,
                                                           kLineTop + i * kLinePitch, kLineWidth, kLineHeight);
        block.lines[std::size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // With the editor's right edge of 9960 the place label starts at 5805, just right of where the
    // lines end (240 + 5355 = 5595).
    block.place = addLabel<ClickLabel>(page, QStringLiteral("Label_localite"), QString(), rightEdge - kPlaceWidth, kLineTop,
                                       kPlaceWidth, kPlaceHeight);
    block.place->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's own font, made bold at its current size.
    block.place->setFont(sized(block.place->font(), block.place->font().pointSizeF(), true));
    return block;
}

void HeaderBlock::show(const Header& header, bool boxed)
{
    for (int i = 0; i < kHeaderLines; ++i) {
        ClickLabel* line = lines[std::size_t(i)];
        line->setText(header[std::size_t(i)].text);
        line->setFont(header[std::size_t(i)].font());
        // The same labels serve both uses: boxed in the editor, plain on a sheet.
        setBoxed(line, boxed);
    }
}

} // namespace prescriptions
