#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <spectrane/spectra/spectralrange.h>

#include <QHash>
#include <QIdentityProxyModel>
#include <QSharedPointer>

namespace Application {
class Measurement;
class MeasurementColorMap;
} // namespace Application

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The grid of one measured spectrum, as the data proxy keeps it.
struct SpectralMeta
{
    double start = 0.0;
    double end = 0.0;
    double delta = 0.0;
    int radiometricType = -1;
};

namespace Internal {

// The radiometric type and units of a measurement's spectral reading, in the
// data-field formatter signature; invalid without a spectrum.
struct SpectralFormatter
{
    static QVariant radiometricType(Application::IMeasurementPtr measurement, bool formatted,
                                    double factor, QString format);
    static QVariant radiometricUnits(Application::IMeasurementPtr measurement, bool formatted,
                                     double factor, QString format);
};

} // namespace Internal

// The measurements as rows of spectral values: two descriptive columns (six
// when the spectra share no grid) and one column per wavelength. With an
// automatic range the spectra are shown as measured, with a fixed range
// resampled onto its grid.
class SpectralDataProxyModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit SpectralDataProxyModel(QObject *parent = nullptr);
    ~SpectralDataProxyModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    void setColorMap(Application::MeasurementColorMap const *colorMap);
    Spectrane::SpectralRange spectralRange() const;
    void setSpectralRange(Spectrane::SpectralRange const &range);

    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    // The value columns lie beyond the source's columns: every index of a
    // row carries the row's node, as the source's column-0 index does.
    QModelIndex index(int row, int column,
                      QModelIndex const &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, QModelIndex const &index) const override;
    bool hasChildren(QModelIndex const &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;

    QSharedPointer<Application::Measurement> measurement(QModelIndex const &index) const;
    QSharedPointer<Spectrane::Spectrum> spectrum(QSharedPointer<Application::Measurement> m,
                                                 bool resample) const;
    QSharedPointer<Spectrane::Spectrum> spectrum(QModelIndex const &index, bool resample) const;
    int updateSpectralLengths() const;

    // The number of descriptive columns before the values in the current
    // layout (2, or 6 when the spectra share no grid).
    int leadingColumns() const;

private slots:
    void sourceRowsInserted(QModelIndex const &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void sourceRowsRemoved(QModelIndex const &parent, int first, int last);
    void sourceModelAboutToBeReset();
    void sourceModelReset();

private:
    bool isMixed(Spectrane::SpectralRange const &range) const;
    int columnCountFor(Spectrane::SpectralRange const &range) const;
    void loadModel();
    void changeLayout(int maximum, double start, double end, double delta);

    // By the row's node, which stays with the row: persistent indexes, one
    // per row, made every insertion at the top walk all the rows below.
    QHash<void const *, SpectralMeta> m_cache;
    Spectrane::SpectralRange m_range;
    int m_maximumLength = 0;
    double m_commonStart = 0.0;
    double m_commonEnd = 0.0;
    double m_commonDelta = 0.0;
    Application::MeasurementColorMap const *m_colorMap = nullptr;
    // A removal that changed the layout, announced once the rows are gone.
    bool m_layoutChangePending = false;
    int m_pendingMaximum = 0;
    double m_pendingStart = 0.0;
    double m_pendingEnd = 0.0;
    double m_pendingDelta = 0.0;
};

} // namespace PEXARO_VIEWS_NAMESPACE
