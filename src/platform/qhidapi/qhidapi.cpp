/*
 * Forwards device calls to a replaceable backend and supplies the default one, which maps integer
 * handles to open hidapi devices. A QHidApi takes the backend that is installed at its
 * construction and keeps it; of its calls only featureReport() alters what the backend returns.
 * HidRawBackend guards its handle table with its own mutex, and a separate one guards the
 * installed backend.
 */
#include "qhidapi.h"

#include <QHash>

#include <hidapi.h>

#include <mutex>

namespace {

// Reports of the devices served here are at most 64 bytes plus the id.
constexpr int ReportBufferSize = 65;

class HidRawBackend : public QHidApiBackend
{
public:
    // If hid_init() fails the object still exists, but open() then answers 0 and no handle is ever
    // given out.
    HidRawBackend() { m_initialized = hid_init() == 0; }
    ~HidRawBackend() override
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Devices still open must be closed before hid_exit() shuts the library down.
        for (hid_device *device : qAsConst(m_devices))
            hid_close(device);
        m_devices.clear();
        if (m_initialized)
            hid_exit();
    }

    uint open(quint16 vendorId, quint16 productId, QString const &serial) override
    {
        if (!m_initialized)
            return 0;
        std::wstring const wideSerial = serial.toStdWString();
        // hid_open() takes null to mean any serial number. The wide string has a name so that its
        // buffer outlives the call.
        hid_device *device
            = hid_open(vendorId, productId, serial.isEmpty() ? nullptr : wideSerial.c_str());
        if (!device)
            return 0;
        // Locked only after hid_open() returns, so a slow open does not hold up calls on other
        // handles.
        std::lock_guard<std::mutex> locker(m_mutex);
        // Counting up before use makes the first handle 1 and leaves 0 to mean failure.
        uint const handle = ++m_lastHandle;
        m_devices.insert(handle, device);
        return handle;
    }

    void setNonBlocking(uint handle) override
    {
        if (hid_device *device = find(handle))
            hid_set_nonblocking(device, 1);
    }

    int write(uint handle, QByteArray const &data) override
    {
        hid_device *device = find(handle);
        if (!device || data.isEmpty())
            return -1;
        return hid_write(device, reinterpret_cast<unsigned char const *>(data.constData()),
                         size_t(data.size()));
    }

    QByteArray read(uint handle, int timeoutMs) override
    {
        hid_device *device = find(handle);
        if (!device)
            return QByteArray();
        unsigned char buffer[ReportBufferSize] = {};
        int const count = hid_read_timeout(device, buffer, sizeof buffer, timeoutMs);
        // 0 is a time-out and a negative count an error; the caller sees both as empty.
        if (count <= 0)
            return QByteArray();
        return QByteArray(reinterpret_cast<char const *>(buffer), count);
    }

    QByteArray getFeatureReport(uint handle, uint reportId) override
    {
        hid_device *device = find(handle);
        // A report id is one byte; 256 would be cut to 0 by the cast below.
        if (!device || reportId > 255)
            return QByteArray();
        unsigned char buffer[ReportBufferSize] = {};
        // hidapi reads the wanted report id from byte 0 before it fills the buffer.
        buffer[0] = static_cast<unsigned char>(reportId);
        int const count = hid_get_feature_report(device, buffer, sizeof buffer);
        if (count <= 0)
            return QByteArray();
        return QByteArray(reinterpret_cast<char const *>(buffer), count);
    }

    void close(uint handle) override
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // take() also removes the entry and gives null for an unknown handle, so closing twice
        // does nothing the second time.
        if (hid_device *device = m_devices.take(handle))
            hid_close(device);
    }

private:
    hid_device *find(uint handle)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        return m_devices.value(handle, nullptr);
    }

    std::mutex m_mutex;
    QHash<uint, hid_device *> m_devices;
    uint m_lastHandle = 0;
    bool m_initialized = false;
};

std::mutex &backendMutex()
{
    static std::mutex mutex;
    return mutex;
}

QSharedPointer<QHidApiBackend> &installedBackend()
{
    static QSharedPointer<QHidApiBackend> backend;
    return backend;
}

} // namespace

QHidApiBackend::~QHidApiBackend() = default;

QHidApi::QHidApi(QObject *parent)
    : QObject(parent)
    , m_backend(backend())
{ }

QHidApi::~QHidApi() = default;

void QHidApi::setBackend(QSharedPointer<QHidApiBackend> const &backend)
{
    std::lock_guard<std::mutex> locker(backendMutex());
    installedBackend() = backend;
}

QSharedPointer<QHidApiBackend> QHidApi::backend()
{
    // The lock spans check and creation, so two first callers share one backend.
    std::lock_guard<std::mutex> locker(backendMutex());
    if (!installedBackend())
        installedBackend() = QSharedPointer<QHidApiBackend>(new HidRawBackend);
    return installedBackend();
}

uint QHidApi::open(quint16 vendorId, quint16 productId, QString const &serial)
{
    return m_backend->open(vendorId, productId, serial);
}

void QHidApi::setNonBlocking(uint handle)
{
    m_backend->setNonBlocking(handle);
}

int QHidApi::write(uint handle, QByteArray const &data)
{
    return m_backend->write(handle, data);
}

QByteArray QHidApi::read(uint handle, int timeoutMs)
{
    return m_backend->read(handle, timeoutMs);
}

QByteArray QHidApi::featureReport(uint handle, uint reportId)
{
    QByteArray const report = m_backend->getFeatureReport(handle, reportId);
    // A report of one byte is the id without data.
    if (report.size() < 2)
        return QByteArray();
    return report.mid(1);
}

void QHidApi::close(uint handle)
{
    m_backend->close(handle);
}
