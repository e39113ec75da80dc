#pragma once
// Refuses a second copy of the program for the same user: a lock file "velmarine.lock" in
// $XDG_RUNTIME_DIR (the per-user configuration folder when there is none). The environment
// variable VELMARINE_LOCK_DIR names another folder (tests). A lock left by a process that
// no longer runs is taken over. The running copy listens on a local socket beside the lock
// ("velmarine.sock", the user's own): a second start hands it the record to open instead.
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QSocketNotifier;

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
    static QString socketPath();

    // The copy holding the lock listens for later starts: `received` gets each path handed
    // over (empty: the program is only to come to the front). False when it cannot listen.
    bool listen(std::function<void(const QString&)> received);
    // Hands `path` (may be empty) to the copy that holds the lock. False when none listens.
    static bool handOver(const QString& path);

private:
    void acceptOne();

    std::unique_ptr<QLockFile> m_lock;
    QString m_problem;
    int m_server = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const QString&)> m_received;
};
