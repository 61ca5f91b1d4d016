#pragma once

#include <corvane/libraries/colorfilter.h>

#include <colorimeter/colorimeterenums.h>

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QSharedPointer>

#include <memory>

class QDataStream;
class QVariant;

namespace Spectrane {
class Spectrum;
}

namespace Application {

namespace Internal {
class ColorFilterMixPrivate;
}

// A stack of colour filters in front of a sensor. The filters'
// transmittances, each raised to its thickness, are multiplied; the product
// applied to the sensor's open response and scaled to the reference's area
// is the composite response, and f1prime rates how far it lies from the
// reference (the target response of one filter channel), in percent. All of
// it runs on the grid 200-1100 nm in 1 nm steps. Without a reference of
// non-zero area there is nothing to rate: f1prime is 100 and there is no
// composite response.
class ColorFilterMix : public QObject
{
    Q_OBJECT

public:
    explicit ColorFilterMix(QObject *parent = nullptr);
    // Shares the other's filters and spectra; no parent.
    ColorFilterMix(ColorFilterMix &other);
    ~ColorFilterMix() override;

    QString name() const;
    void setName(QString const &name);
    QColor color() const;
    void setColor(QColor const &color);
    int filterType() const;

    QSharedPointer<Spectrane::Spectrum> referenceFilter() const;
    QSharedPointer<Spectrane::Spectrum> openResponse();
    QSharedPointer<Spectrane::Spectrum> filterResponse();
    QSharedPointer<Spectrane::Spectrum> normalizedFilterResponse();
    QSharedPointer<Spectrane::Spectrum> compositeResponse();
    double f1prime() const;
    double compositeThickness() const;
    double compositeTransmittance() const;
    virtual ColorFilterList colorFilters() const;

    void setReferenceFilter(Colorimeter::FilterType type,
                            QSharedPointer<Spectrane::Spectrum> reference);
    void setOpenResponse(QSharedPointer<Spectrane::Spectrum> response);
    // False for an empty spectrum; the filter gets the spectrum on the
    // analysis grid and a thickness not above 0 becomes 1.
    bool addColorFilter(QString const &name, double thickness, Spectrane::Spectrum &spectrum);
    // A copy on the analysis grid with thickness 1.
    bool addColorFilter(ColorFilter &filter);
    bool removeColorFilter(ColorFilterPtr filter);
    bool removeColorFilter(int index);
    bool replaceColorFilter(ColorFilterPtr const &old, ColorFilter const &replacement);
    void clear();

    void updateCompositeResponse();
    void updateCalculations();

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes. The stored filters
    // join those already in the mix, behind them.
    bool restoreState(QByteArray const &state);

signals:
    void openResponseChanged();
    void referenceChanged();
    void filterChanged();
    void calculationsChanged();
    void colorFilterAdded(Application::ColorFilterPtr const &filter);
    void colorFilterRemoved(Application::ColorFilterPtr const &filter);
    void colorFiltersAdded(Application::ColorFilterList const &filters);
    void colorFiltersRemoved(Application::ColorFilterList const &filters);
    void colorFilterReplaced(Application::ColorFilterPtr const &old,
                             Application::ColorFilterPtr const &replacement);
    void reset();

private:
    friend QVariant &operator<<(QVariant &variant, ColorFilterMix const &mix);
    friend QVariant const &operator>>(QVariant const &variant, ColorFilterMix &mix);

    std::unique_ptr<Internal::ColorFilterMixPrivate> d;
};

QVariant &operator<<(QVariant &variant, ColorFilterMix const &mix);
QVariant const &operator>>(QVariant const &variant, ColorFilterMix &mix);
QDataStream &operator<<(QDataStream &stream, ColorFilterMix const &mix);
QDataStream &operator>>(QDataStream &stream, ColorFilterMix &mix);

} // namespace Application
