#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Application {

// A count per object, by its address, in one flat table of slots found by
// linear probing: a long session keeps one for every measurement of a
// project and of each tree's top level, where a hash node with its bucket
// cost four times a slot. A slot is the address with the count in the low
// bits its alignment leaves clear, eight bytes, the count of nearly every
// object (1, a measurement that stands once); a count too large for them
// stands beside the table. An object has a count while it is above 0; the
// address is only compared, never followed, so it may be one of an object
// gone. Empty, it holds no more than a pointer: every node of a tree has
// one.
template<typename T> class ObjectCounts
{
    static_assert(alignof(T) >= 8, "the low bits of an address hold its count");

public:
    ObjectCounts() = default;
    ObjectCounts(ObjectCounts const &) = delete;
    ObjectCounts &operator=(ObjectCounts const &) = delete;

    int value(T const *object) const
    {
        if (!m_table)
            return 0;
        if (!object)
            return m_table->nullCount;
        size_t const slot = m_table->find(object);
        return m_table->cells[slot] ? m_table->count(slot) : 0;
    }

    bool contains(T const *object) const { return value(object) > 0; }

    // Adds change to the object's count; a count that falls to 0 or below
    // is removed. Gives the count now.
    int add(T const *object, int change)
    {
        if (!m_table) {
            if (change <= 0)
                return 0;
            m_table = std::make_unique<Table>();
        }
        Table &table = *m_table;
        if (!object) {
            table.nullCount = table.nullCount + change > 0 ? table.nullCount + change : 0;
            return table.nullCount;
        }
        size_t slot = table.find(object);
        if (table.cells[slot]) {
            int const count = table.count(slot) + change;
            if (count <= 0)
                table.erase(slot);
            else
                table.set(slot, object, count);
            return count > 0 ? count : 0;
        }
        if (change <= 0)
            return 0;
        if (table.grow(table.size + 1))
            slot = table.find(object);
        table.set(slot, object, change);
        ++table.size;
        return change;
    }

    // Removes the object's count; false when it had none.
    bool remove(T const *object)
    {
        if (!m_table)
            return false;
        Table &table = *m_table;
        if (!object) {
            bool const had = table.nullCount > 0;
            table.nullCount = 0;
            return had;
        }
        size_t const slot = table.find(object);
        if (!table.cells[slot])
            return false;
        table.erase(slot);
        return true;
    }

    // Forgets every count and gives the table's memory back.
    void clear() { m_table.reset(); }

    // Room for `count` objects without growing the table again.
    void reserve(int count)
    {
        if (count <= 0)
            return;
        if (!m_table)
            m_table = std::make_unique<Table>();
        m_table->grow(count);
    }

    // Objects with a count.
    int size() const { return m_table ? m_table->size + (m_table->nullCount > 0 ? 1 : 0) : 0; }
    bool isEmpty() const { return size() == 0; }

    // Calls each(object, count) for every object with a count, in no order.
    template<typename Each> void forEach(Each each) const
    {
        if (!m_table)
            return;
        Table const &table = *m_table;
        for (size_t slot = 0; slot < table.cells.size(); ++slot)
            if (table.cells[slot])
                each(const_cast<T *>(table.key(slot)), table.count(slot));
        if (table.nullCount > 0)
            each(static_cast<T *>(nullptr), table.nullCount);
    }

private:
    struct Table
    {
        static constexpr size_t minimumSlotCount = 8;
        // The low bits of a slot: its count from 1 to this; 0 there means
        // the count stands among the large ones.
        static constexpr std::uintptr_t countMask = 7;

        Table() { rehash(minimumSlotCount); }

        static std::uintptr_t address(T const *object)
        {
            return reinterpret_cast<std::uintptr_t>(object);
        }

        T const *key(size_t slot) const
        {
            return reinterpret_cast<T const *>(cells[slot] & ~countMask);
        }

        int count(size_t slot) const
        {
            std::uintptr_t const inSlot = cells[slot] & countMask;
            return inSlot ? int(inSlot) : large.at(key(slot));
        }

        // Sets the object's count in its slot, or beside the table when the
        // slot's bits cannot hold it.
        void set(size_t slot, T const *object, int count)
        {
            if (std::uintptr_t(count) <= countMask) {
                if ((cells[slot] & countMask) == 0 && cells[slot])
                    large.erase(object);
                cells[slot] = address(object) | std::uintptr_t(count);
                return;
            }
            cells[slot] = address(object);
            large[object] = count;
        }

        // The slot of the object's first probe: Fibonacci hashing, whose
        // high bits mix the address's (aligned, so its low bits alike).
        size_t home(T const *object) const
        {
            auto const hashed = static_cast<std::uint64_t>(address(object));
            return size_t((hashed * 0x9E3779B97F4A7C15ull) >> shift);
        }

        // The object's slot, or the empty slot where it would go.
        size_t find(T const *object) const
        {
            size_t const mask = cells.size() - 1;
            size_t slot = home(object);
            while (cells[slot] && key(slot) != object)
                slot = (slot + 1) & mask;
            return slot;
        }

        // Empties the slot and moves back each entry after it that would
        // not be found past the hole (no markers of removed entries).
        void erase(size_t hole)
        {
            size_t const mask = cells.size() - 1;
            if ((cells[hole] & countMask) == 0)
                large.erase(key(hole));
            cells[hole] = 0;
            --size;
            for (size_t next = (hole + 1) & mask; cells[next]; next = (next + 1) & mask) {
                size_t const wanted = home(key(next));
                // The entry stays when its first probe lies cyclically in
                // (hole, next].
                bool const stays = hole < next ? (wanted > hole && wanted <= next)
                                               : (wanted > hole || wanted <= next);
                if (stays)
                    continue;
                cells[hole] = cells[next];
                cells[next] = 0;
                hole = next;
            }
        }

        // Room for `count` objects with at most three quarters of the slots
        // taken, so that probes stay short; whether the slots moved.
        bool grow(int count)
        {
            size_t slotCount = cells.size();
            while (size_t(count) * 4 > slotCount * 3)
                slotCount *= 2;
            if (slotCount == cells.size())
                return false;
            rehash(slotCount);
            return true;
        }

        void rehash(size_t slotCount)
        {
            std::vector<std::uintptr_t> former(slotCount, 0);
            former.swap(cells);
            shift = 64;
            for (size_t power = slotCount; power > 1; power /= 2)
                --shift;
            for (std::uintptr_t const entry : former) {
                if (!entry)
                    continue;
                cells[find(reinterpret_cast<T const *>(entry & ~countMask))] = entry;
            }
        }

        std::vector<std::uintptr_t> cells;
        // The counts above what a slot's bits hold: an object that stands
        // eight times or more.
        std::unordered_map<T const *, int> large;
        int size = 0;
        int shift = 64;
        int nullCount = 0;
    };

    std::unique_ptr<Table> m_table;
};

} // namespace Application
