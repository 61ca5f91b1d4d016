#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class IRangeCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class RangeCorrectionFactorsModelPrivate;
}

// The range factors of a set as a flat table: one row per range and channel,
// the channels of one range one under the other ("R0 (1)", "R0 (2)", ...),
// one column per filter.
class RangeCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit RangeCorrectionFactorsModel(QObject *parent = nullptr);
    ~RangeCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

    // Set positions of table positions: -1 without a set or outside the
    // table.
    short rangeIndex(int row) const;
    short channelIndex(int row) const;
    short filterIndex(int column) const;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setRangeFactors(QSharedPointer<Colorimeter::IRangeCorrectionFactors> factors);

protected:
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::RangeCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
