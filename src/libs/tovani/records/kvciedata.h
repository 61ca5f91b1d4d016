#pragma once

#include <QScopedPointer>
#include <colorimeter/ireferencedata.h>

namespace Tovani {

class ImageBuffer;

// One 3072-byte CIE data block of the meter's table: a spectral function on a
// wavelength grid with an identifier and a name.
class KVCIEData : public Colorimeter::ICIEData
{
public:
    explicit KVCIEData(QByteArray const &data);
    KVCIEData(KVCIEData const &other);
    KVCIEData &operator=(KVCIEData const &other);
    ~KVCIEData() override;

    bool isEmpty() const override;
    bool setData(QByteArray const &bytes) override;
    QByteArray data() const override;
    short identifier() const override;
    void setIdentifier(short identifier) override;
    void setSpectrumName(QByteArray const &name) override;
    QByteArray spectrumName() const override;
    void setSpectrum(Spectrane::Spectrum const &spectrum) override;
    Spectrane::Spectrum spectrum() const override;

    // Whether the block holds a stored function the meter can use.
    bool isUsable() const;
    // Whether the block holds a spectral function, whatever its identifier:
    // its spectral part has its size and at least one point. An empty block
    // holds none.
    bool holdsFunction() const;

    static constexpr int ImageSize = 3072;
    static constexpr int MaximumValues = 741;

private:
    void makeEmpty();

    QScopedPointer<ImageBuffer> m_image;
    bool m_empty = true;
};

} // namespace Tovani
