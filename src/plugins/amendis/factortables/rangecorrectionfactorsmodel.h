#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class IRangeCorrectionFactors;
}

namespace Amendis {

// The range factors of a set as a flat table: one row per range and channel,
// the channels of one range one under the other ("R0 (1)", "R0 (2)", ...),
// one column per filter.
class RangeCorrectionFactorsModel : public FactorTableModel<Colorimeter::IRangeCorrectionFactors>
{
    Q_OBJECT

public:
    explicit RangeCorrectionFactorsModel(QObject *parent = nullptr);
    ~RangeCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;

    // Set positions of table positions: -1 without a set or outside the
    // table.
    short rangeIndex(int row) const;
    short channelIndex(int row) const;
    short filterIndex(int column) const;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setRangeFactors(QSharedPointer<Colorimeter::IRangeCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool holdsCell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;

private:
    // Counts are 16-bit numbers (a negative one counts as none); their
    // products are formed in 32 bits.
    int rows() const;
};

} // namespace Amendis
