#pragma once

#include <amendis/factortables/factortablemodel.h>

namespace Colorimeter {
class IChromaticityCorrectionFactors;
}

namespace Amendis {

// The chromaticity factors of a set, one row per factor and the columns
// "Photopic" (Y), "Red" (X) and "Blue" (Z); an edit changes one component.
class ChromaticityCorrectionFactorsModel
    : public FactorTableModel<Colorimeter::IChromaticityCorrectionFactors>
{
    Q_OBJECT

public:
    explicit ChromaticityCorrectionFactorsModel(QObject *parent = nullptr);
    ~ChromaticityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void
    setChromaticityFactors(QSharedPointer<Colorimeter::IChromaticityCorrectionFactors> factors);

protected:
    double cell(QModelIndex const &index) const override;
    bool writeCell(QModelIndex const &index, double value) override;
    QVariant sectionHeader(int section, Qt::Orientation orientation) const override;
};

} // namespace Amendis
