#pragma once

#include <amendis/correctionfactorsmodel.h>

#include <memory>

namespace Colorimeter {
class IDarkCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class DarkCorrectionFactorsModelPrivate;
}

// The dark offsets of a set as a flat table: one row per range, one column
// per filter and offset kind, the offset kinds of one filter side by side
// ("Photopic (Min.)", "Photopic (Max.)", ...). Offsets are whole counts.
class DarkCorrectionFactorsModel : public CorrectionFactorsModel
{
    Q_OBJECT

public:
    explicit DarkCorrectionFactorsModel(QObject *parent = nullptr);
    ~DarkCorrectionFactorsModel() override;

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;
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
    void factorsChanged() override;

private:
    std::unique_ptr<Internal::DarkCorrectionFactorsModelPrivate> d;
};

} // namespace Amendis
