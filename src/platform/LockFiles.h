#pragma once
// Lock files shared by program copies working in one folder (a practice's network share).
class QLockFile;

namespace lockfiles {

// Takes the lock, retrying every few milliseconds until `timeoutMs` has passed. QLockFile's own
// wait sleeps from 100 ms up to seconds between tries, which starves a writer behind a busy one.
bool take(QLockFile& lock, int timeoutMs);

} // namespace lockfiles
