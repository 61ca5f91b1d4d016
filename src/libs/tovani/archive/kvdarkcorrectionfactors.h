#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class KVDarkCorrectionFactorsPrivate;
}

// The dark offset limits of a meter archive's system correction image: a
// minimum ("Min.") and a maximum ("Max.") per range of the primary sensor and
// filter type. Saving writes them into the image, uploads it into the meter
// and stores it as "<model><serial>.kvsystem"; a refused upload puts the old
// offsets back.
// Without an open meter (a detached archive) saving writes into the held
// image only, no file, and succeeds: the archive's own save writes it out.
// Every effective edit raises the modified mark, a good save clears it, and
// nothing to save is a success.
class KVDarkCorrectionFactors : public Colorimeter::IDarkCorrectionFactors
{
public:
    explicit KVDarkCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVDarkCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    short rangeCount() const override;
    QString rangeName(short range) const override;
    short filterCount() const override;
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;
    short offsetCount() const override;
    QString offsetLabel(short offset) const override;
    int darkFactor(short range, Colorimeter::FilterType filter, short offset) const override;
    // The image holds offsets of 0 to 65535 for ranges 0 to 3 and filter
    // types 0 to 2; anything else is refused and changes nothing.
    void setDarkFactor(short range, Colorimeter::FilterType filter, short offset,
                       int value) override;

private:
    QScopedPointer<Internal::KVDarkCorrectionFactorsPrivate> d;
};

} // namespace Tovani
