#pragma once

#include "containsspectralmatchcorrection.h"
#include "correctionlistpage.h"

#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

namespace Meter {
class IMeter;
}

namespace Sondrel {

class ListViewStyledItemDelegate;
class SpectralMatchCorrectionEditorWidget;
class Ui_SpectralMatchCorrrectionSetup;

// The "Spectral Match" page of the correction pane: the spectral-match
// corrections a spectroradiometer stores for its accessory. It lists them,
// marks the one the meter applies, creates one from a reference file and a
// capture, renames and removes them. Every change of the list is written to
// the meter at once and read back; a change the meter does not keep is told
// with the meter's status and the page shows what the meter kept.
class SpectralMatchCorrrectionSetup : public Internal::CorrectionListPage,
                                      public ContainsSpectralMatchCorrection
{
    Q_OBJECT
    Q_INTERFACES(ContainsSpectralMatchCorrection)

public:
    explicit SpectralMatchCorrrectionSetup(QWidget *parent = nullptr);
    ~SpectralMatchCorrrectionSetup() override;

    void meterChanged(bool hasMeter) override;
    void matchChanged(bool hasCorrection) override;

    // Row of the correction the meter applies; -1 for none.
    short currentIndex() const { return currentMatchIndex; }

public slots:
    void updateAvailableMatchCorrections(int accessory);
    void addMatchCorrection();
    bool addMatchCorrectionWizard();
    void maybeRemoveMatchCorrection();
    void removeMatchCorrection(int result);
    void updateMatchCorrection();
    void updateMeter() override;
    void matchCorrectionListSelected(QModelIndex const &current, QModelIndex const &previous);
    void matchCorrectionListDoubleClicked(QModelIndex const &index);
    // Writes the list and the current index to the meter and reads them
    // back, off the window's thread; `then` gets whether the meter kept
    // them (when not, that is told). The page shows what the meter keeps.
    void applyMatchCorrections(std::function<void(bool)> then = {});
    void resetMatchCorrections();
    void editMatchCorrection();

protected:
    void setItem(Spectrane::SpectralMatchCorrectionPtr correction, QStandardItem *item,
                 bool current);
    void setSelected(short index);
    void appendMatchCorrection(QStandardItem *item);
    bool canAddMatchCorrection();

private:
    void connectButtons();
    void showNoMeter() override;
    // Reads the accessory's slots off the window's thread and lists them,
    // the row `selectedRow` (when there is one) selected.
    void showAvailableMatchCorrections(int accessory, int selectedRow);
    // Puts the user-correction mode read before an editor back and saves
    // the setup; with `tell`, says so when the meter refuses.
    void restoreUserCorrectionMode(QSharedPointer<Meter::IMeter> const &held, int mode,
                                   bool tell = true);

    Ui_SpectralMatchCorrrectionSetup *form;
    SpectralMatchCorrectionEditorWidget *viewer;
    QStandardItemModel *model;
    ListViewStyledItemDelegate *delegate;
    QPushButton *testButton;
    QPushButton *editButton;
    QMenu *addMenu;
    // The meter the colorimeter pointer below belongs to, held so that the
    // pointer never outlives it.
    QSharedPointer<Meter::IMeter> colorimeterMeter;
    short currentMatchIndex = -1;
    // The room the meter's list has, read with it.
    short maximumCount = 0;
    // Counts the readings of the list: only the last one started is shown.
    int readings = 0;
};

} // namespace Sondrel
