#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The recovery copy a window owns. Every running window holds the lock file
// beside its copy for as long as it lives; a window that ends without a
// quit, by a crash or a kill, leaves the lock to be found stale (its process
// is gone), and its copy to the next window that starts. A window never
// takes a copy whose lock a running window holds: it numbers a copy of its
// own instead. A starting window prefers a copy that an ended window left,
// the lowest numbered first, so that every such copy is restored in turn.
class RecoveryCopySlot
{
public:
    // Takes a copy in `folder` (the copies' folder, which must exist).
    explicit RecoveryCopySlot(QString const &folder);
    ~RecoveryCopySlot();
    RecoveryCopySlot(RecoveryCopySlot const &) = delete;
    RecoveryCopySlot &operator=(RecoveryCopySlot const &) = delete;

    // Whether a copy was taken; the path of its archive, empty when none.
    bool isOwned() const { return bool(m_lock); }
    QString path() const { return m_path; }
    // Whether a running window held a copy when this one was taken.
    bool othersRunning() const { return m_othersRunning; }
    // Why no copy could be taken.
    QString error() const { return m_error; }

    // The archive of the copy numbered `index`: "recoveredworkspace.data"
    // for the first, "recoveredworkspace-2.data" for the second and so on.
    static QString pathOf(QString const &folder, int index);
    static QString lockPathOf(QString const &archive);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    bool m_othersRunning = false;
    QString m_error;
};
