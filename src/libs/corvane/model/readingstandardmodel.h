#pragma once

#include <meter/ireading.h>

#include <QMimeData>
#include <QStandardItemModel>

namespace Application {

// Drag data that carries a reading itself; a reading can therefore be
// dragged only within one running program.
class ReadingMimeData : public QMimeData
{
    Q_OBJECT

public:
    ReadingMimeData();
    ~ReadingMimeData() override;

    void setReading(QSharedPointer<Meter::IReading> reading);
    QSharedPointer<Meter::IReading> reading() const;

    static QString mimeType();

private:
    Meter::IReadingPtr m_reading;
};

// Base of the item models that list readings (one per item, in the user
// role) and let the user drag a reading from one list to another.
class ReadingStandardModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit ReadingStandardModel(QObject *parent = nullptr);
    ~ReadingStandardModel() override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(QList<QModelIndex> const &indexes) const override;
    bool dropMimeData(QMimeData const *data, Qt::DropAction action, int row, int column,
                      QModelIndex const &parent) override;
    Qt::DropActions supportedDropActions() const override;

    // Where a derived model puts a dropped reading into its list.
    virtual void updateDropItem(int row, QVariant const &reading);
};

} // namespace Application
