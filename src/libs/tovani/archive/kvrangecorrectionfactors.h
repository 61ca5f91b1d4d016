#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class KVRangeCorrectionFactorsPrivate;
}

// The range factors of a meter archive's system correction image: one per
// range of the primary sensor, filter type (Photopic, Red, Blue) and channel
// (1, 2). Saving writes changed factors into the image, uploads it into the
// meter and stores it as "<model><serial>.kvsystem"; a refused upload puts
// the old factors back.
// Without an open meter (a detached archive) saving writes into the held
// image only, no file, and succeeds: the archive's own save writes it out.
// Every effective edit raises the modified mark, a good save clears it, and
// nothing to save is a success.
class KVRangeCorrectionFactors : public Colorimeter::IRangeCorrectionFactors
{
public:
    explicit KVRangeCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVRangeCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    short rangeCount() const override;
    QString rangeName(short range) const override;
    short channelCount() const override;
    QString channelName(short channel) const override;
    short filterCount() const override;
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;
    double rangeFactor(short range, Colorimeter::FilterType filter, short channel) const override;
    // Ignores a range outside the table, a filter type other than 0 to 2 and
    // a channel the image does not have.
    void setRangeFactor(short range, Colorimeter::FilterType filter, short channel,
                        double factor) override;

private:
    QScopedPointer<Internal::KVRangeCorrectionFactorsPrivate> d;
};

} // namespace Tovani
