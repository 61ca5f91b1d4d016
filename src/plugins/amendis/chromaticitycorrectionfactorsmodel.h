#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class IChromaticityCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class ChromaticityCorrectionFactorsModelPrivate;
}

// The chromaticity factors of a set, one row per factor and the columns
// "Photopic" (Y), "Red" (X) and "Blue" (Z); an edit changes one component.
class ChromaticityCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit ChromaticityCorrectionFactorsModel(QObject *parent = nullptr);
    ~ChromaticityCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

    // Shows a set without making it the model's set: reset, load and save
    // then have nothing to act on.
    void
    setChromaticityFactors(QSharedPointer<Colorimeter::IChromaticityCorrectionFactors> factors);

protected:
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::ChromaticityCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
