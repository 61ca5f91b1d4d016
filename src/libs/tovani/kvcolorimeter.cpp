#include "kvcolorimeter.h"

#include "internal/kvcolorimeterprivate.h"
#include "kvconfiguration.h"
#include "kvidentification.h"
#include "kvsetup.h"

#include <meter/busyhelper.h>

namespace Tovani {

KVColorimeter::KVColorimeter()
    : m_layer(new Internal::KVColorimeterPrivate(this))
{
    KVCalibrationBundle::setMeter(m_layer);
}

KVColorimeter::KVColorimeter(QByteArray const &model)
    : KVColorimeter()
{
    m_layer->setModel(model);
}

KVColorimeter::~KVColorimeter()
{
    KVCalibrationBundle::setMeter(nullptr);
    delete m_layer;
    m_layer = nullptr;
}

QList<QByteArray> KVColorimeter::supportedModels()
{
    return {"KV-410", "KV-420", "KV-430", "KV-510", "KV-520", "KV-550", "KV-580", "KV-610"};
}

QString KVColorimeter::version(int component) const
{
    KVIdentification *record = component == 0 ? m_layer->idData() : nullptr;
    return record ? record->version() : QString();
}

int KVColorimeter::majorVersion(int component) const
{
    KVIdentification *record = component == 0 ? m_layer->idData() : nullptr;
    return record ? record->majorVersion() : 0;
}

int KVColorimeter::minorVersion(int component) const
{
    KVIdentification *record = component == 0 ? m_layer->idData() : nullptr;
    return record ? record->minorVersion() : 0;
}

bool KVColorimeter::checkVersion(int major, int minor, int component) const
{
    return component == 0 && m_layer->checkVersion(major, minor);
}

QByteArray KVColorimeter::serialNumber() const { return m_layer->serialNumber(); }
QByteArray KVColorimeter::model() const { return m_layer->model(); }
int KVColorimeter::modelNumber() const { return m_layer->modelNumber(); }
QString KVColorimeter::provider() const { return QStringLiteral("Brenvale, Inc."); }

void KVColorimeter::setModel(QByteArray const &model)
{
    if (availableModels().contains(model))
        m_layer->setModel(model);
}

QString KVColorimeter::alias() const { return m_layer->setup()->alias(); }

bool KVColorimeter::setAlias(QString const &alias)
{
    KVSetup *setup = m_layer->setup();
    if (!setup || setup->alias() == alias)
        return false;
    setup->setAlias(alias);
    emit friendlyNameChanged();
    return true;
}

Meter::IMeter::ModelList KVColorimeter::availableModels() const { return supportedModels(); }
short KVColorimeter::meterType() const { return m_layer->isOpen() ? m_layer->config()->meterType() : -1; }
bool KVColorimeter::isOpen() const { return m_layer->isOpen(); }

bool KVColorimeter::refuseWhenBusy(Meter::BusyHelper const &guard)
{
    if (!guard.isPreviouslyBusy())
        return false;
    setStatus(Meter::MeterStatus::Error, -1, tr("Meter is busy"), QDateTime::currentDateTime());
    return true;
}

bool KVColorimeter::open()
{
    Meter::BusyHelper guard(this);
    if (refuseWhenBusy(guard))
        return false;
    if (!m_layer->open())
        return false;
    onOpened();
    emit opened();
    return true;
}

bool KVColorimeter::close()
{
    Meter::BusyHelper guard(this);
    if (refuseWhenBusy(guard))
        return false;
    if (!m_layer->close())
        return false;
    onClosed();
    emit closed();
    return true;
}

bool KVColorimeter::supportsAsyncMeasure() const
{
    KVIdentification *record = m_layer->idData();
    return record && record->supportsAsyncMeasurement();
}

bool KVColorimeter::measure()
{
    Meter::BusyHelper guard(this);
    if (refuseWhenBusy(guard))
        return false;
    return supportsAsyncMeasure() ? m_layer->measureAsync() : m_layer->measure(false);
}

bool KVColorimeter::measure(short start, short end)
{
    Meter::BusyHelper guard(this);
    if (refuseWhenBusy(guard))
        return false;
    return supportsAsyncMeasure() ? m_layer->measureAsync(start, end) : m_layer->measure(start, end);
}

void KVColorimeter::abort()
{
    if (supportsAsyncMeasure() && canAbort())
        setCanAbort(false);
}

Meter::IReadingPtr KVColorimeter::reading() const { return m_layer->lastReading(); }
Colorimeter::IColorimeterConfiguration *KVColorimeter::configuration() const { return m_layer->config(); }
Colorimeter::IColorimeterSetup *KVColorimeter::setup() { return m_layer->setup(); }

void KVColorimeter::saveSetup()
{
    m_layer->uploadSetup(nullptr, true, false);
}

bool KVColorimeter::sensorHeaterEnabled() const { return m_layer->config()->sensorHeaterEnabled(); }

void KVColorimeter::onChannelChanged()
{
    if (m_layer)
        m_layer->channelChanged(channel());
}

} // namespace Tovani
