#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class ITemperatureLinearityCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class TemperatureLinearityCorrectionFactorsModelPrivate;
}

// The temperature-linearity factors of a set, one row per zone ("Factor"),
// the zone's temperature heading its row.
class TemperatureLinearityCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit TemperatureLinearityCorrectionFactorsModel(QObject *parent = nullptr);
    ~TemperatureLinearityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setTemperatureLinearityFactors(
        QSharedPointer<Colorimeter::ITemperatureLinearityCorrectionFactors> factors);

protected:
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::TemperatureLinearityCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
