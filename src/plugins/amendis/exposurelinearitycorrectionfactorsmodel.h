#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class IExposureLinearityCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class ExposureLinearityCorrectionFactorsModelPrivate;
}

// The exposure-linearity factors of a set, one row per zone ("Factor"), the
// zone's exposure heading its row.
class ExposureLinearityCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit ExposureLinearityCorrectionFactorsModel(QObject *parent = nullptr);
    ~ExposureLinearityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setExposureLinearityFactors(
        QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> factors);

protected:
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::ExposureLinearityCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
