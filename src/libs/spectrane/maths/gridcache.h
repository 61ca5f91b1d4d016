#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Spectrane {

// Tables worked out once for a wavelength grid (first wavelength, step and
// number of points) and then shared by every thread. Readings of one
// instrument come on one grid, so a program meets a handful of grids; each
// is worked out on first use and kept. Readers take no lock: an entry is
// complete before it is published and is never changed afterwards. Entries
// are kept until the program ends and never freed, so that no thread can
// find a freed one while the program shuts down. Once every slot is taken,
// a further grid is worked out for each call into the caller's spare.
//
// Entry needs the members start, delta and count, and is filled by the
// build function given to find().
template<typename Entry, int Slots = 32> class GridCache
{
public:
    template<typename Build>
    Entry const *find(double start, double delta, int count, Build &&build,
                      std::unique_ptr<Entry> &spare)
    {
        for (std::atomic<Entry const *> const &slot : m_slots) {
            Entry const *entry = slot.load(std::memory_order_acquire);
            if (!entry)
                break;
            if (matches(*entry, start, delta, count))
                return entry;
        }
        std::unique_ptr<Entry> made(new Entry);
        made->start = start;
        made->delta = delta;
        made->count = count;
        build(*made);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::atomic<Entry const *> &slot : m_slots) {
            Entry const *entry = slot.load(std::memory_order_relaxed);
            if (!entry) {
                slot.store(made.get(), std::memory_order_release);
                return made.release();
            }
            // Another thread published the same grid meanwhile.
            if (matches(*entry, start, delta, count))
                return entry;
        }
        spare = std::move(made);
        return spare.get();
    }

    // A published entry that `matches` accepts, null when none does; for a
    // caller that knows its grid by other figures than find()'s (its last
    // wavelength rather than its number of points), looked for before it
    // works out find()'s.
    template<typename Match> Entry const *lookUp(Match &&matches) const
    {
        for (std::atomic<Entry const *> const &slot : m_slots) {
            Entry const *entry = slot.load(std::memory_order_acquire);
            if (!entry)
                break;
            if (matches(*entry))
                return entry;
        }
        return nullptr;
    }

private:
    static bool matches(Entry const &entry, double start, double delta, int count)
    {
        return entry.start == start && entry.delta == delta && entry.count == count;
    }

    std::atomic<Entry const *> m_slots[Slots] {};
    std::mutex m_mutex;
};

} // namespace Spectrane
