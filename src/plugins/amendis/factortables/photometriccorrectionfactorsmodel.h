#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class IPhotometricCorrectionFactors;
}

namespace Amendis {

// The photometric factors of a set, one row per factor ("Factor"), the
// factor's name heading its row.
class PhotometricCorrectionFactorsModel
    : public FactorTableModel<Colorimeter::IPhotometricCorrectionFactors>
{
    Q_OBJECT

public:
    explicit PhotometricCorrectionFactorsModel(QObject *parent = nullptr);
    ~PhotometricCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setPhotometricFactors(QSharedPointer<Colorimeter::IPhotometricCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;
};

} // namespace Amendis
