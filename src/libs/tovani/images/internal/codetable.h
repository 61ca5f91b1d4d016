#pragma once

namespace Tovani {
namespace Internal {

// One direction of a code table: the listed keys map to their values, every
// other key (negative ones included) to the fallback.
struct CodeEntry
{
    int key;
    int value;
};

struct CodeTable
{
    CodeEntry const *entries;
    int count;
    int fallback;

    int map(int key) const
    {
        for (int i = 0; i < count; ++i) {
            if (entries[i].key == key)
                return entries[i].value;
        }
        return fallback;
    }
};

template<int N> constexpr CodeTable codeTable(CodeEntry const (&entries)[N], int fallback)
{
    return CodeTable { entries, N, fallback };
}

constexpr CodeTable emptyCodeTable(int fallback)
{
    return CodeTable { nullptr, 0, fallback };
}

} // namespace Internal
} // namespace Tovani
