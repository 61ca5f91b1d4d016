#pragma once

#include "variantstream.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

namespace Application {
namespace Internal {

// Builds what the walker accepts, in the same pass that checks it: the
// values states are mostly made of (numbers, text, bytes, lists and maps)
// straight from the bytes, every other value through Qt's data stream once
// the walker has accepted it there. The result is what Qt's data stream
// reads from the same bytes.
class VariantReader
{
public:
    VariantReader(QByteArray const &bytes, int position, bool packNumbers, ArrivingBytes *arriving)
        : m_bytes(bytes)
        , m_data(reinterpret_cast<unsigned char const *>(bytes.constData()))
        , m_size(bytes.size())
        , m_position(position)
        , m_packNumbers(packNumbers)
        , m_arriving(arriving)
        , m_ready(arriving ? 0 : bytes.size())
    { }

    bool variant(QVariant &value, int depth);
    bool variantMap(QVariantMap &map, int depth);

    // The steps of a map read by its reader's own caller: the count of a
    // map's entries, a key, and whether the next value is a container of
    // the kind, not marked null, whose count it then reads.
    bool mapEntries(quint32 &entries);
    bool key(QString &text) { return string(text, true); }
    bool nextIs(StreamType type);
    bool container(quint32 &elements);

private:
    int left() const { return m_size - m_position; }
    // The next `count` bytes, which the bytes must hold, are there to be
    // read: bytes still arriving are waited for. False when they cannot come.
    bool need(qint64 count)
    {
        return count <= left() && arrived(m_arriving, m_ready, qint64(m_position) + count);
    }
    quint32 at32(int position) const
    {
        return quint32(m_data[position]) << 24 | quint32(m_data[position + 1]) << 16
            | quint32(m_data[position + 2]) << 8 | quint32(m_data[position + 3]);
    }
    quint64 at64(int position) const { return quint64(at32(position)) << 32 | at32(position + 4); }
    bool number(quint32 &value)
    {
        if (!need(4))
            return false;
        value = at32(m_position);
        m_position += 4;
        return true;
    }
    bool number64(quint64 &value)
    {
        if (!need(8))
            return false;
        value = at64(m_position);
        m_position += 8;
        return true;
    }
    bool string(QString &text, bool key);
    bool bytes(QByteArray &bytes);
    bool numberList(quint32 elements, int depth, QVariant &value);
    bool streamed(int start, int depth, QVariant &value);

    // Map keys repeat from record to record: each distinct key is decoded
    // once and shared.
    struct Key
    {
        QByteArray raw;
        QString text;
    };

    QByteArray const &m_bytes;
    unsigned char const *m_data;
    int m_size;
    int m_position;
    bool m_packNumbers;
    ArrivingBytes *m_arriving;
    int m_ready; // the bytes there to be read, from the start
    std::array<Key, 64> m_keys;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QDataStream> m_stream;
};

} // namespace Internal
} // namespace Application
