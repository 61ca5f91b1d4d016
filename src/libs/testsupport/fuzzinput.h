#pragma once

// The bytes of one fuzz input, read front to back as the values a target
// builds its case from. A read past the end gives what an empty input would
// (zero, -1 for a byte, an empty or short array) and takes nothing, so that
// every input, however short, is a case.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Testing {

class FuzzInput
{
public:
    FuzzInput(uint8_t const *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    // The next sizeof(T) bytes as a T in the machine's byte order; a
    // value-initialised T, taking nothing, when fewer are left.
    template<typename T> T take()
    {
        static_assert(std::is_trivially_copyable<T>::value, "a value made of its bytes");
        T value {};
        if (remaining() >= sizeof(T)) {
            std::memcpy(&value, m_data + m_position, sizeof(T));
            m_position += sizeof(T);
        }
        return value;
    }

    // The next byte, or -1 at the end.
    int byte() { return m_position < m_size ? m_data[m_position++] : -1; }

    // The next `count` bytes as an unsigned number, most significant first;
    // the bytes there are when fewer are left.
    uint32_t bigEndian(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count && m_position < m_size; ++i)
            value = (value << 8) | m_data[m_position++];
        return value;
    }

    // Up to `count` bytes (none for a negative count).
    QByteArray bytes(int count)
    {
        size_t const n = count > 0 ? qMin(size_t(count), remaining()) : 0;
        QByteArray const result(reinterpret_cast<char const *>(m_data + m_position), int(n));
        m_position += n;
        return result;
    }

    // All that is left, taken.
    QByteArray rest() { return bytes(int(qMin<size_t>(remaining(), size_t(INT32_MAX)))); }

    size_t remaining() const { return m_size - m_position; }
    bool atEnd() const { return m_position >= m_size; }

private:
    uint8_t const *m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace Testing
