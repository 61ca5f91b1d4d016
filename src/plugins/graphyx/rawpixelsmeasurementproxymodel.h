#pragma once

#include <colorimeter/colorimeterenums.h>
#include <corvane/model/imeasurement.h>

#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <QVector>

namespace Application {
class Measurement;
class MeasurementColorMap;
} // namespace Application

namespace Meter {
class IReading;
}

namespace Visualization {

// The workspace's measurement list as a table of raw detector counts: one
// row per measurement, one column per pixel (headed 1, 2, 3 ...), each cell
// the count of the measurement's colorimeter reading for the chosen pixel
// data type (light, dark, or light minus dark). The width is that of the
// longest vector; cells past a shorter vector's end are empty. Over the
// workspace's model a row's vector is kept once read (the reading shares
// it): a table of 512 pixel rows asks every row for every cell. It is
// dropped when the row's reading is another, the pixel type changes, or
// the source's rows, layout or data change.
class RawPixelsMeasurementProxyModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit RawPixelsMeasurementProxyModel(QObject *parent = nullptr);
    ~RawPixelsMeasurementProxyModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    void setColorMap(Application::MeasurementColorMap const *colorMap);

    Colorimeter::PixelDataType pixelDataType() const;
    void setPixelDataType(Colorimeter::PixelDataType type);

    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    // Rows are there whether or not any pixel column is (the workspace's
    // model may have no field columns of its own).
    bool hasChildren(QModelIndex const &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;

    QVector<int> rawPixels(QSharedPointer<Application::Measurement> measurement) const;
    QVector<int> rawPixels(QModelIndex const &index) const;
    // The row's measurement; null for an invalid index or one that holds
    // no measurement node of the workspace's model.
    QSharedPointer<Application::Measurement> measurement(QModelIndex const &index) const;

    // The longest length in the table; 0 when it is empty.
    int updateRawPixelsLengths() const;
    int currentRawPixelsLengths() const;
    void setCurrentRawPixelsLengths(int length);

    // Rebuilds the length table and the width from the source; emits nothing.
    void loadModel();

private slots:
    void sourceRowsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void sourceRowsInserted(QModelIndex const &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void sourceRowsRemoved(QModelIndex const &parent, int first, int last);
    void sourceRowsAboutToBeMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                                  QModelIndex const &destinationParent, int destinationRow);
    void sourceRowsMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                         QModelIndex const &destinationParent, int destinationRow);
    void sourceColumnsAboutToBeInserted(QModelIndex const &parent, int first, int last);
    void sourceColumnsInserted(QModelIndex const &parent, int first, int last);
    void sourceColumnsAboutToBeRemoved(QModelIndex const &parent, int first, int last);
    void sourceColumnsRemoved(QModelIndex const &parent, int first, int last);
    void sourceColumnsAboutToBeMoved(QModelIndex const &sourceParent, int sourceStart,
                                     int sourceEnd, QModelIndex const &destinationParent,
                                     int destinationColumn);
    void sourceColumnsMoved(QModelIndex const &sourceParent, int sourceStart, int sourceEnd,
                            QModelIndex const &destinationParent, int destinationColumn);
    void sourceDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();
    void sourceModelAboutToBeReset();
    void sourceModelReset();

private:
    struct RowPixels
    {
        Application::Measurement const *measurement = nullptr;
        Meter::IReading const *reading = nullptr;
        QVector<int> pixels;
    };

    void connectSource(QAbstractItemModel *source, bool connecting);
    void watchSourceForCache(QAbstractItemModel *source);
    void clearRowPixels();
    // The row's vector, from the cache when the row's reading is the one
    // it was read from.
    QVector<int> rowPixels(QModelIndex const &index) const;

    Colorimeter::PixelDataType m_pixelDataType = Colorimeter::PixelDataType(2);
    // Each row's pixel count, keyed by the row's measurement: persistent
    // indexes, one per row, would all be moved by the model on every row
    // inserted in front of them.
    QHash<Application::Measurement const *, int> m_lengths;
    int m_currentRawPixelsLengths = 0;
    Application::MeasurementColorMap const *m_colorMap = nullptr;
    // Keyed by the workspace model's node of the row (the index's internal
    // pointer); empty and unused over any other source.
    mutable QHash<void const *, RowPixels> m_rowPixels;
    bool m_cacheRows = false;
    QList<QMetaObject::Connection> m_cacheConnections;
};

} // namespace Visualization
