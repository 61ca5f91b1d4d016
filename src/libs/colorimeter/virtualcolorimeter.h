#pragma once

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>

#include <spectrane/temporal/flicker.h>

class QDataStream;
class QVariant;

namespace Colorimeter {

// 1 a CIE daylight spectrum; every other value a blackbody spectrum.
enum SpectralSimulationType : int { BlackbodySimulation = 0, DaylightSimulation = 1 };

namespace Internal {
class VirtualColorimeterPrivate;
}

// A simulated instrument, model "KV-900": blackbody or daylight spectra at a
// chosen colour temperature, the tristimulus values derived from them, or a
// simulated light waveform, without any hardware.
class VirtualColorimeter : public IColorimeter
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IColorimeter)

public:
    enum Mode : int { Photometer = 0, Tristimulus = 1, Spectral = 2, Temporal = 3 };

    explicit VirtualColorimeter(QByteArray const &model = QByteArray());
    ~VirtualColorimeter() override;

    static QList<QByteArray> supportedModels();

    QByteArray serialNumber() const override;
    QByteArray model() const override;
    ModelList availableModels() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    // Measures on the calling thread and then waits the measurement delay
    // there, as an instrument would. A second caller while one measures is
    // refused with "Meter is busy".
    bool measure() override;
    QSharedPointer<Meter::IReading> reading() const override;
    QList<QPair<QString, QString>> setupParameters() const override;
    Meter::IChannel::ChannelPtr takeChannel() override;
    Spectrane::PhotometricType accessoryPhotometricMode(short index) const override;

    virtual double minimumCCT(SpectralSimulationType type) const;
    virtual double maximumCCT(SpectralSimulationType type) const;
    virtual double CCT() const;
    virtual void setCCT(double cct);
    virtual Mode mode() const;
    virtual void setMode(Mode mode);
    virtual bool normalizeY() const;
    virtual void setNormalizeY(bool normalize);
    virtual double normalYLevel() const;
    virtual void setNormalYLevel(double level);
    virtual bool isTemporal() const;
    virtual void setTemporal(bool on);
    virtual bool isSpectral() const;
    virtual void setSpectral(bool on);
    virtual Spectrane::TemporalSimulationType temporalSimulationType() const;
    virtual SpectralSimulationType spectralSimulationType() const;

    void setAccessoryPhotometricMode(short index, Spectrane::PhotometricType type);
    void setTemporalSimulationType(Spectrane::TemporalSimulationType type);
    void setSpectralSimulationType(SpectralSimulationType type);

    // How long measure() waits after computing, in milliseconds (200 by
    // default, the time an instrument takes). Simulations may shorten it.
    int measurementDelay() const;
    void setMeasurementDelay(int milliseconds);

public slots:
    void setChannel(Meter::IChannel::ChannelPtr &channel) override;

private:
    Internal::VirtualColorimeterPrivate *d;
};

QVariant &operator<<(QVariant &variant, VirtualColorimeter const &meter);
QVariant const &operator>>(QVariant const &variant, VirtualColorimeter &meter);
QDataStream &operator<<(QDataStream &stream, VirtualColorimeter const &meter);
QDataStream &operator>>(QDataStream &stream, VirtualColorimeter &meter);

} // namespace Colorimeter
