#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class IDarkCorrectionFactors;
}

namespace Amendis {

// The dark offsets of a set as a flat table: one row per range, one column
// per filter and offset kind, the offset kinds of one filter side by side
// ("Photopic (Min.)", "Photopic (Max.)", ...). Offsets are whole counts.
class DarkCorrectionFactorsModel : public FactorTableModel<Colorimeter::IDarkCorrectionFactors>
{
    Q_OBJECT

public:
    explicit DarkCorrectionFactorsModel(QObject *parent = nullptr);
    ~DarkCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    // An offset is a 16-bit unsigned word: a whole number 0 to 65535.
    QString typedRefusal(QString const &text) const override;
    // A reset clears every offset.
    QString resetText() const override { return QStringLiteral("0"); }

    // Set positions of table positions: -1 without a set or outside the
    // table, except rangeIndex, which gives 0 there.
    short filterIndex(int column) const;
    short offsetIndex(int column) const;
    short rangeIndex(int row) const;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setDarkFactors(QSharedPointer<Colorimeter::IDarkCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool holdsCell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;
    bool holdsCounts() const override;

private:
    // Counts are 16-bit numbers (a negative one counts as none); their
    // products are formed in 32 bits.
    int columns() const;
};

} // namespace Amendis
