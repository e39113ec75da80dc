#pragma once
// A dropped file moved off the interface thread: the window stays alive, a progress window shows
// the copy of a large file and its "Annuler" stops it, leaving the source where it was and no
// partial copy.
#include "documents/VerifiedMove.h"

class QWidget;

namespace documents {

// The copy a move makes, counted in the progress it is given.
using CopyMaker = std::function<CopyFunction(MoveProgress*)>;

// Moves `source` to `target` as moveVerified does, in a thread of its own. A move that lasts
// more than a moment shows a progress window over `parent`, modal to the whole program, while
// the events of the program go on; its "Annuler" stops the move (cancelledText()). Returns what
// moveVerified returns.
QString moveWithProgress(QWidget* parent, const QString& source, const QString& target,
                         const CopyMaker& copyFor = progressCopy);

// The move the filing routine runs from the windows of the program.
MoveFunction progressMove(QWidget* parent);

} // namespace documents
