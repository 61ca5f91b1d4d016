/*
 * Declares two correction records that each own one binary image and expose its fields through
 * getters and setters. The wavelength record implements the Colorimeter editor interface, so it
 * can be used through that interface; the band-state record stands alone with virtual functions of
 * its own. In both, a successful setData() is what turns isEmpty() false, and data() hands back
 * the image with the edits made so far.
 */
#pragma once

#include <colorimeter/iwavelengthcorrection.h>

#include <QScopedPointer>
#include <QVector>

namespace Tovani {

// A forward declaration is enough for the QScopedPointer members, as long as constructors and
// destructors are defined where the type is complete.
class ImageBuffer;

// The 8192-byte wavelength correction image of a spectroradiometer: the
// nominal grid, the usable pixels and the pixel maps. The maps are decoded
// when an image is accepted; their setters keep what they are given and write
// as much of it as the image holds.
class KVWavelengthCorrection : public virtual Colorimeter::IWavelengthCorrectionEditor
{
public:
    // Accepts any array; one that is refused yields the default image with isEmpty() true.
    explicit KVWavelengthCorrection(QByteArray const &data);
    ~KVWavelengthCorrection() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    // Returns false on refusal, after which earlier content is gone and the defaults are back.
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime time) override;
    double nominalStartWavelength() const override;
    void setNominalStartWavelength(double value) override;
    double nominalEndWavelength() const override;
    void setNominalEndWavelength(double value) override;
    double nominalWavelengthDelta() const override;
    void setNominalWavelengthDelta(double value) override;
    int pixelCount() const override;
    void setPixelCount(int value) override;
    int firstUsablePixel() const override;
    void setFirstUsablePixel(int value) override;
    int lastUsablePixel() const override;
    void setLastUsablePixel(int value) override;
    int sensorElements() const override;
    void setSensorElements(int value) override;
    int calibrationID() const override;
    void setCalibrationID(int value) override;
    int accessoryID() const override;
    void setAccessoryID(int value) override;
    int lampID() const override;
    void setLampID(int value) override;
    float centerWavelength() const override;
    void setCenterWavelength(float value) override;
    int badPixelCount() const override;
    void setBadPixelCount(int value) override;
    QVector<short> startPixelMap() const override;
    void setStartPixelMap(QVector<short> const &map) override;
    QVector<short> badPixelMap() const override;
    void setBadPixelMap(QVector<short> const &map) override;
    QVector<float> centerWavelengthMap() const override;
    void setCenterWavelengthMap(QVector<float> const &map) override;
    QVector<float> virtualPixelMapCoefficients() const override;
    void setVirtualPixelMapCoefficients(QVector<float> const &map) override;
    // May return a null pointer; count is an output and is written either way.
    QSharedPointer<Colorimeter::WavelengthCorrectionBand>
    primaryWavelengthBand(int modelNumber, short &count) const override;
    bool calculate() override;

    static double difference(KVWavelengthCorrection const &first,
                             KVWavelengthCorrection const &second, double &result);

    static constexpr int ImageSize = 8192;
    // The capacities count elements, not bytes, and are tied to the map offsets in the source
    // file: 1203 floats take 4812 bytes and end exactly where the bad pixel map begins.
    static constexpr int CenterWavelengthCapacity = 512;
    static constexpr int StartPixelCapacity = 401;
    static constexpr int CoefficientCapacity = 1203;
    static constexpr int BadPixelCapacity = 15;

private:
    void makeEmpty();
    void decodeMaps();

    // Holds the authoritative bytes returned by data(); the vectors below are decoded copies of
    // parts of it.
    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
    // Whoever writes a map area of the image must update the matching vector as well, since the
    // getters return the vector and do not look at the image.
    QVector<short> m_startPixels;
    QVector<short> m_badPixels;
    QVector<float> m_centerWavelengths;
    QVector<float> m_coefficients;
};

// The 28848-byte band-state image; only its identity and time stamp are read.
class KVWavelengthCorrectionState
{
public:
    KVWavelengthCorrectionState();
    explicit KVWavelengthCorrectionState(QByteArray const &data);
    virtual ~KVWavelengthCorrectionState();

    // The constructor calls this class's own version, so an override in a derived class does not
    // see the initial bytes.
    virtual bool setData(QByteArray const &bytes);
    virtual QByteArray data() const;
    virtual bool isEmpty() const;
    virtual QDateTime timeStamp() const;
    virtual void setTimeStamp(QDateTime time);
    virtual int maximumBandCount() const;

    QByteArray serialNumber() const;
    void setSerialNumber(QByteArray const &serialNumber);
    QByteArray model() const;
    void setModel(QByteArray const &model);

    // Still below 65536, which matters because the size is also stored in a 16-bit word at the
    // start of the image.
    static constexpr int ImageSize = 28848;

private:
    void makeEmpty();

    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
};

} // namespace Tovani
