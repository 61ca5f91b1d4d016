#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class IExposureLinearityCorrectionFactors;
}

namespace Amendis {

// The exposure-linearity factors of a set, one row per zone ("Factor"), the
// zone's exposure heading its row.
class ExposureLinearityCorrectionFactorsModel
    : public FactorTableModel<Colorimeter::IExposureLinearityCorrectionFactors>
{
    Q_OBJECT

public:
    explicit ExposureLinearityCorrectionFactorsModel(QObject *parent = nullptr);
    ~ExposureLinearityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setExposureLinearityFactors(
        QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;

private:
    // The zones, then the overall factor's row when the set has one.
    int zones() const;
    bool isOverall(int row) const;
};

} // namespace Amendis
