#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class ITemperatureLinearityCorrectionFactors;
}

namespace Amendis {

// The temperature-linearity factors of a set, one row per zone ("Factor"),
// the zone's temperature heading its row.
class TemperatureLinearityCorrectionFactorsModel
    : public FactorTableModel<Colorimeter::ITemperatureLinearityCorrectionFactors>
{
    Q_OBJECT

public:
    explicit TemperatureLinearityCorrectionFactorsModel(QObject *parent = nullptr);
    ~TemperatureLinearityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setTemperatureLinearityFactors(
        QSharedPointer<Colorimeter::ITemperatureLinearityCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;
};

} // namespace Amendis
