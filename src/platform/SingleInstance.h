#pragma once
// Refuses a second copy of the program for the same user: a lock file "velmarine.lock" in
// $XDG_RUNTIME_DIR (the per-user configuration folder when there is none). The environment
// variable VELMARINE_LOCK_DIR names another folder (tests). A lock left by a process that
// no longer runs is taken over.
#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another running copy holds the lock. When the lock file cannot be
    // written at all (no usable folder), the program is not stopped: the result is true,
    // isLocked() is false and problem() says why.
    bool tryAcquire();
    bool isLocked() const;
    QString problem() const { return m_problem; }
    // Releases the lock (also done by the destructor).
    void release();

    // The lock file used by tryAcquire(), read from the environment at each call.
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_problem;
};
