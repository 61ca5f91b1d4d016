#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class IPhotometricCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class PhotometricCorrectionFactorsModelPrivate;
}

// The photometric factors of a set, one row per factor ("Factor"), the
// factor's name heading its row.
class PhotometricCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit PhotometricCorrectionFactorsModel(QObject *parent = nullptr);
    ~PhotometricCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void setPhotometricFactors(QSharedPointer<Colorimeter::IPhotometricCorrectionFactors> factors);

protected:
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::PhotometricCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
