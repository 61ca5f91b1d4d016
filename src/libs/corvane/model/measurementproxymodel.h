#pragma once

#include <corvane/model/measurementdatafield.h>

#include <QIdentityProxyModel>
#include <QList>

#include <memory>

namespace Application {

class MeasurementColorMap;

namespace Internal {
class MeasurementProxyModelPrivate;
}

// One view's look at the hierarchical measurement model: the same rows in
// the same tree, with the view's own data-field columns, a coloured icon in
// the first column and bold type for measurements that are not standard.
class MeasurementProxyModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // A cell's formatted text as a file or the clipboard keeps it, its
    // numbers with a point whatever the locale the screen shows them in.
    // (Qt::UserRole + 1 is the export mark of the measurement models.)
    enum { WrittenTextRole = Qt::UserRole + 2 };

    explicit MeasurementProxyModel(QObject *parent = nullptr);
    ~MeasurementProxyModel() override;

    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QList<MeasurementDataFieldPtr> fields() const;
    void setFields(QList<QSharedPointer<MeasurementDataField>> fields);
    MeasurementColorMap const *colorMap() const;
    void setColorMap(MeasurementColorMap const *colorMap);
    void invalidateField(int column);

private:
    std::unique_ptr<Internal::MeasurementProxyModelPrivate> d;
};

} // namespace Application
