#pragma once

#include "variantstream.h"

#include <QByteArray>

namespace Application {

namespace Internal {

// Walks the encoding of a version-12 variant stream without building
// anything: accepts a value only when every container announces no more
// elements than the bytes left can hold, nesting stays within
// maximumVariantNesting levels and every value is of a type the system's
// states are made of. With `arriving`, the bytes from `ready` on are still
// being filled: each is waited for before it is looked at.
class VariantWalker
{
public:
    explicit VariantWalker(QByteArray const &bytes, int position = 0,
                           ArrivingBytes *arriving = nullptr, int ready = 0)
        : m_data(reinterpret_cast<unsigned char const *>(bytes.constData()))
        , m_size(bytes.size())
        , m_position(position)
        , m_arriving(arriving)
        , m_ready(arriving ? ready : bytes.size())
    { }

    bool variant(int depth);
    bool variantMap(int depth);
    int position() const { return m_position; }

private:
    int left() const { return m_size - m_position; }
    // The next `count` bytes, which the bytes hold, are there to be looked
    // at; false when they cannot come.
    bool there(qint64 count) { return arrived(m_arriving, m_ready, qint64(m_position) + count); }
    bool skip(qint64 count)
    {
        if (count < 0 || count > left())
            return false;
        m_position += int(count);
        return true;
    }
    bool number(quint32 &value)
    {
        if (left() < 4 || !there(4))
            return false;
        value = quint32(m_data[m_position]) << 24 | quint32(m_data[m_position + 1]) << 16
            | quint32(m_data[m_position + 2]) << 8 | quint32(m_data[m_position + 3]);
        m_position += 4;
        return true;
    }
    bool bytes(QByteArray *out = nullptr)
    {
        quint32 length;
        if (!number(length))
            return false;
        if (length == nullStreamLength)
            return true;
        if (qint64(length) > left() || (out && !there(length)))
            return false;
        if (out)
            *out = QByteArray(reinterpret_cast<char const *>(m_data + m_position), int(length));
        return skip(length);
    }
    bool string()
    {
        quint32 length;
        if (!number(length))
            return false;
        if (length == nullStreamLength)
            return true;
        return length % 2 == 0 && skip(length);
    }
    // A container's element count, which cannot exceed what the bytes left
    // hold at `smallest` bytes per element.
    bool count(quint32 &elements, int smallest)
    {
        return number(elements) && qint64(elements) * smallest <= left();
    }

    unsigned char const *m_data;
    int m_size;
    int m_position;
    ArrivingBytes *m_arriving;
    int m_ready; // the bytes there to be looked at, from the start
};

} // namespace Internal
} // namespace Application
