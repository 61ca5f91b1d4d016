#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Application {

// A count per object, by its address, in two flat tables (the addresses and
// their counts, found by linear probing): a long session keeps one for every
// measurement of a project and of each tree's top level, where a hash node
// with its bucket cost four times the twelve bytes of a slot. An object has
// a count while it is above 0; the address is only compared, never
// followed, so it may be one of an object gone. Empty, it holds no more than
// a pointer: every node of a tree has one.
template<typename T> class ObjectCounts
{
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
        return m_table->keys[slot] ? m_table->counts[slot] : 0;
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
        if (table.keys[slot]) {
            int const count = table.counts[slot] + change;
            if (count <= 0)
                table.erase(slot);
            else
                table.counts[slot] = count;
            return count > 0 ? count : 0;
        }
        if (change <= 0)
            return 0;
        if (table.grow(table.size + 1))
            slot = table.find(object);
        table.keys[slot] = object;
        table.counts[slot] = change;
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
        if (!table.keys[slot])
            return false;
        table.erase(slot);
        return true;
    }

    // Forgets every count and gives the tables' memory back.
    void clear() { m_table.reset(); }

    // Room for `count` objects without growing the tables again.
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
        for (size_t slot = 0; slot < table.keys.size(); ++slot)
            if (table.keys[slot])
                each(const_cast<T *>(table.keys[slot]), table.counts[slot]);
        if (table.nullCount > 0)
            each(static_cast<T *>(nullptr), table.nullCount);
    }

private:
    struct Table
    {
        static constexpr size_t minimumSlotCount = 8;

        Table() { rehash(minimumSlotCount); }

        // The slot of the object's first probe: Fibonacci hashing, whose
        // high bits mix the address's (aligned, so its low bits alike).
        size_t home(T const *object) const
        {
            auto const address
                = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
            return size_t((address * 0x9E3779B97F4A7C15ull) >> shift);
        }

        // The object's slot, or the empty slot where it would go.
        size_t find(T const *object) const
        {
            size_t const mask = keys.size() - 1;
            size_t slot = home(object);
            while (keys[slot] && keys[slot] != object)
                slot = (slot + 1) & mask;
            return slot;
        }

        // Empties the slot and moves back each entry after it that would
        // not be found past the hole (no markers of removed entries).
        void erase(size_t hole)
        {
            size_t const mask = keys.size() - 1;
            keys[hole] = nullptr;
            --size;
            for (size_t next = (hole + 1) & mask; keys[next]; next = (next + 1) & mask) {
                size_t const wanted = home(keys[next]);
                // The entry stays when its first probe lies cyclically in
                // (hole, next].
                bool const stays = hole < next ? (wanted > hole && wanted <= next)
                                               : (wanted > hole || wanted <= next);
                if (stays)
                    continue;
                keys[hole] = keys[next];
                counts[hole] = counts[next];
                keys[next] = nullptr;
                hole = next;
            }
        }

        // Room for `count` objects with at most three quarters of the slots
        // taken, so that probes stay short; whether the slots moved.
        bool grow(int count)
        {
            size_t slotCount = keys.size();
            while (size_t(count) * 4 > slotCount * 3)
                slotCount *= 2;
            if (slotCount == keys.size())
                return false;
            rehash(slotCount);
            return true;
        }

        void rehash(size_t slotCount)
        {
            std::vector<T const *> formerKeys(slotCount, nullptr);
            std::vector<int> formerCounts(slotCount, 0);
            formerKeys.swap(keys);
            formerCounts.swap(counts);
            shift = 64;
            for (size_t power = slotCount; power > 1; power /= 2)
                --shift;
            for (size_t slot = 0; slot < formerKeys.size(); ++slot) {
                if (!formerKeys[slot])
                    continue;
                size_t const to = find(formerKeys[slot]);
                keys[to] = formerKeys[slot];
                counts[to] = formerCounts[slot];
            }
        }

        std::vector<T const *> keys;
        std::vector<int> counts;
        int size = 0;
        int shift = 64;
        int nullCount = 0;
    };

    std::unique_ptr<Table> m_table;
};

} // namespace Application
