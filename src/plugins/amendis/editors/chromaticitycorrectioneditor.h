#pragma once

#include <amendis/editors/icorrectioneditor.h>

#include <QModelIndex>

#include <memory>

class QStandardItemModel;

namespace Amendis {

namespace Internal {
class ChromaticityCorrectionEditorPrivate;
}

// The page of the chromaticity correction: the overall factor of each
// sensor, the chromaticity factors of the first internal accessory and the
// exposure, temperature and level linearity zones of the chosen sensor. It
// edits a copy, kept per sensor and linearity type; save writes into the
// archive's image what the user changed, and only zones it read, below the
// image's zone count.
class ChromaticityCorrectionEditor : public ICorrectionEditor
{
    Q_OBJECT

public:
    explicit ChromaticityCorrectionEditor(QWidget *parent = nullptr);
    ~ChromaticityCorrectionEditor() override;

    void save() override;
    void reset() override;
    void archiveChanged() override;

    // The tree of linearity groups and zones.
    QStandardItemModel *zoneModel() const;

protected slots:
    void linearityZoneSelected(QModelIndex const &index, QModelIndex const &prev);
    void displayFactors();
    void displayLinearityFactors();
    void sensorChanged(int index);
    void overallChromaticityChanged(int filter);
    void overallChanged();
    void linearityFactorChanged();
    void linearityZoneChanged();

private:
    void loadTables(int sensor);

    std::unique_ptr<Internal::ChromaticityCorrectionEditorPrivate> d;
};

} // namespace Amendis
