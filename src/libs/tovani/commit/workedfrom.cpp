/*
 * Remembers which images a calibration step relied on, and whether later writes explain a
 * difference from them. WorkedFrom keeps two lists under one mutex, one filled by take() and one
 * by captured(), and images() hands out both joined. WrittenImages keeps a plain list of writes,
 * without a lock, which leadsTo() follows from an old image to the present one.
 */
#include "workedfrom.h"

namespace Tovani {

WorkedFrom::WorkedFrom(WorkedFrom const &other)
{
    std::lock_guard<std::mutex> const locker(other.m_lock);
    m_held = other.m_held;
    m_captured = other.m_captured;
}

// Copies the other's lists under its lock and releases that before taking its own, so two objects
// assigned to each other at once cannot deadlock.
WorkedFrom &WorkedFrom::operator=(WorkedFrom const &other)
{
    if (this == &other)
        return *this;
    QList<Image> held;
    QList<Image> captured;
    {
        std::lock_guard<std::mutex> const locker(other.m_lock);
        held = other.m_held;
        captured = other.m_captured;
    }
    std::lock_guard<std::mutex> const locker(m_lock);
    m_held = held;
    m_captured = captured;
    return *this;
}

// The caller holds m_lock. Going backwards keeps the indices still to be visited valid after a
// removal.
void WorkedFrom::keep(QList<Image> &list, HeldImage kind, short index, QByteArray const &image)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).kind == kind && list.at(i).index == index)
            list.removeAt(i);
    }
    if (!image.isEmpty())
        list.append({ kind, index, image });
}

void WorkedFrom::take(HeldImage kind, short index, QByteArray const &image)
{
    std::lock_guard<std::mutex> const locker(m_lock);
    keep(m_held, kind, index, image);
}

void WorkedFrom::captured(HeldImage kind, short index, QByteArray const &image)
{
    std::lock_guard<std::mutex> const locker(m_lock);
    keep(m_captured, kind, index, image);
}

void WorkedFrom::clear()
{
    std::lock_guard<std::mutex> const locker(m_lock);
    m_held.clear();
    m_captured.clear();
}

QByteArray WorkedFrom::taken(HeldImage kind, short index) const
{
    std::lock_guard<std::mutex> const locker(m_lock);
    for (Image const &image : m_held) {
        if (image.kind == kind && image.index == index)
            return image.bytes;
    }
    return QByteArray();
}

QList<WorkedFrom::Image> WorkedFrom::images() const
{
    std::lock_guard<std::mutex> const locker(m_lock);
    return m_held + m_captured;
}

void WrittenImages::clear()
{
    m_writes.clear();
}

// An unchanged write is dropped, since leadsTo() would follow it without getting any further.
void WrittenImages::written(QString const &name, QByteArray const &before, QByteArray const &after)
{
    if (before != after)
        m_writes.append({ name, before, after });
}

// With writes A to B and B to C, A leads to C in two steps; an image equal to `now` needs none.
bool WrittenImages::leadsTo(QString const &name, QByteArray const &from,
                            QByteArray const &now) const
{
    QByteArray image = from;
    // Each write is followed once at most: the chain cannot loop.
    for (int steps = 0; steps < m_writes.size() && image != now; ++steps) {
        bool followed = false;
        for (Write const &write : m_writes) {
            if (write.name == name && write.before == image) {
                image = write.after;
                followed = true;
                break;
            }
        }
        if (!followed)
            return false;
    }
    return image == now;
}

} // namespace Tovani
