#pragma once
// A lock on a file that only one running process can hold, and that the
// system takes away when the process ends in any way (killed, crashed, the
// machine restarted). The lock lives in a small file of its own beside the
// file it guards; holding it says "my owner is running".
#include <QString>

namespace mapsmith {

class OwnerLock {
public:
    // The lock file's path (not yet taken).
    explicit OwnerLock(QString path);
    // Gives the lock up (see release()).
    ~OwnerLock();
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    const QString& path() const { return m_path; }
    // Takes the lock, making the lock file when needed; false when another
    // holder (in this process or another) has it, or the file cannot be made.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    // Removes the lock file and gives the lock up.
    void release();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace mapsmith
