#pragma once
// Lock files shared by program copies working in one folder (a practice's network share).
#include <QString>

class QLockFile;

namespace lockfiles {

// Takes the lock at `path`, retrying every few milliseconds until `timeoutMs` has passed.
// QLockFile's own wait sleeps from 100 ms up to seconds between tries, which starves a writer
// behind a busy one. A lock whose owner is gone is taken over at once: its process no longer
// runs (QLockFile's own test), or it is still empty a second after it was made (a program
// killed between creating the lock and writing its owner into it). A live holder keeps its
// lock: removing it needs the holder's file lock, which a running copy keeps.
// On failure, problem() names the lock file and why it was not taken.
bool take(QLockFile& lock, int timeoutMs);

// Why the last take() of this thread failed; empty after a successful take() and after
// forgetProblem(). Callers clear it before a write so that a failure they report is theirs.
QString problem();
void forgetProblem();

// The message for a lock that could not be taken within the wait, and for a lock that is a
// folder (never a lock: nothing can take it).
QString busyText(const QString& lockPath);
QString folderText(const QString& lockPath);

} // namespace lockfiles
