#pragma once

#include <QIODevice>

namespace Core {

// A read-only view of another, open device for readers that seek about in
// it (the zip reader): a position past the end, which a damaged directory
// names, is refused quietly where a QBuffer or QFile would print a warning
// for every such seek. Reads and seeks pass through to the device; open
// the view unbuffered, as the zip reader reads a few bytes per seek.
class BoundedReadDevice : public QIODevice
{
public:
    explicit BoundedReadDevice(QIODevice *device);

    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(char const *data, qint64 maxSize) override;

private:
    QIODevice *m_device;
};

} // namespace Core
