#pragma once
// Moving a dropped file into the patient folder without ever losing it: the file is copied next
// to its target, the copy is checked against the source (size and SHA-256 of the content), put
// in place by a rename, and only then is the source deleted. A copy that fails or comes out
// short leaves the source where it was and nothing at the target.
#include <QString>
#include <atomic>
#include <functional>

namespace documents {

// A move as the thread running it and the window showing it share it: the bytes copied so far
// and the user's request to stop.
struct MoveProgress {
    std::atomic<qint64> copied{0};
    std::atomic<bool> cancelled{false};
};

// Copies `from` into the new file `to`; returns why it failed, empty on success.
using CopyFunction = std::function<QString(const QString& from, const QString& to)>;

// "Copie annulée": what a move stopped by the user returns.
QString cancelledText();

// The copy the program uses: streamed, the new file 0660 whatever the umask, flushed to disk
// before it is closed. With `progress`, the bytes copied are counted there and a cancellation
// stops the copy between two blocks.
QString streamCopy(const QString& from, const QString& to, MoveProgress* progress = nullptr);

// True when both paths name one file (the same device and inode): moving it onto itself would
// delete it.
bool sameFile(const QString& a, const QString& b);

// True when both files hold the same bytes (same size and SHA-256).
bool sameContent(const QString& a, const QString& b);

// The copy as the program makes it, counted in `progress` (may be null).
CopyFunction progressCopy(MoveProgress* progress);

// Copies `source` to `target` (replacing a file there): the copy is written beside the target,
// checked against the source and renamed into place. Returns why it failed; nothing is left
// at the target's name then, nor beside it. A cancellation in `progress` seen before the copy is
// put in place stops it so (cancelledText()).
QString copyVerified(const QString& source, const QString& target, const CopyFunction& copy = progressCopy(nullptr),
                     const MoveProgress* progress = nullptr);

// Moves `source` to `target` (replacing a file there) as described above. Returns why the move
// did not happen or did not finish, empty on success; the source is kept whenever the text is
// not empty, except when only its deletion failed (the text then says so).
QString moveVerified(const QString& source, const QString& target, const CopyFunction& copy = progressCopy(nullptr),
                     const MoveProgress* progress = nullptr);

// How the filing routine moves one file: moveVerified, or the same run off the interface thread
// with a progress window.
using MoveFunction = std::function<QString(const QString& source, const QString& target)>;

} // namespace documents
