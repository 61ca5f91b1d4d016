#pragma once

#include <corvane/serialization/variantcheck.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace CorvaneTesting {

// Hands the bytes of `source` over to `target` (of its final size) only as
// far as the reader waits for them, on the reader's own thread: a byte read
// without being waited for is still zero.
class BytesOnDemand : public Application::ArrivingBytes
{
public:
    BytesOnDemand(QByteArray const &source, QByteArray &target)
        : m_source(source)
        , m_out(target.data())
    { }

    int waitFor(int end) override
    {
        int const until = std::min(end, int(m_source.size()));
        if (until > m_filled) {
            std::memcpy(m_out + m_filled, m_source.constData() + m_filled,
                        size_t(until - m_filled));
            m_filled = until;
        }
        return m_filled;
    }

private:
    QByteArray const m_source;
    char *m_out;
    int m_filled = 0;
};

} // namespace CorvaneTesting
