#pragma once

#include "containsmatrixcorrection.h"
#include "correctionlistpage.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

namespace Application {
class IApplication;
class UserCorrectionManager;
} // namespace Application

namespace Sondrel {

class FourColorMatrixEditorWidget;
class ListViewStyledItemDelegate;
class RMatrixEditorWidget;
class Ui_MatrixCorrectionSetup;

// The "Four Color Matrix" page of the correction pane: the calibration
// matrices a colorimeter stores for its accessory. It lists them, previews
// the selected one, marks the meter's current one, and adds (typed in,
// from colour points, by wizard, from the factory list), edits, tests,
// removes, makes current, imports and exports matrices. Every change of the
// list is written to the meter at once as a whole list and read back; a
// change the meter does not keep is told with the meter's status and the
// page shows what the meter kept.
class MatrixCorrectionSetup : public Internal::CorrectionListPage, public ContainsMatrixCorrection
{
    Q_OBJECT

public:
    explicit MatrixCorrectionSetup(QWidget *parent = nullptr);
    ~MatrixCorrectionSetup() override;

    // The application whose user-correction manager offers the factory's
    // matrices; without one none are offered.
    void setApplication(Application::IApplication *application);

    void matrixChanged(bool hasMatrix) override;

    // Position of the meter's current matrix in the list; -1 for none.
    int currentIndex() const { return currentMatrixIndex; }

public slots:
    void updateAvailableMatrices(int accessory);
    void addRMatrix();
    void addFourColorMatrix();
    void addFourColorMatrixWizard();
    void maybeRemoveMatrix();
    void removeMatrix(int result);
    void updateMatrix();
    void updateMeter() override;
    void importMatrices();
    void exportMatrices();
    void selectFactoryMatrices();
    void matricesListSelected(QModelIndex const &current, QModelIndex const &previous);
    void matricesListDoubleClicked(QModelIndex const &index);
    // Writes the list to the meter, reads it back and stores the current
    // index, off the window's thread; `then` gets whether the meter kept
    // them (when not, that is told and the page reads the meter again).
    void applyMatrices(std::function<void(bool)> then = {});
    void resetMatrices();
    void testMatrix();
    void editMatrix();

protected:
    void setItem(Spectrane::RMatrixPtr matrix, QStandardItem *item, bool current);
    void setSelected(int row);
    void appendMatrix(QStandardItem *item);
    bool canAddMatrix();
    bool appendMatrices(QList<QSharedPointer<const Spectrane::RMatrix>> const &list, bool replace);

private:
    void createMenus();
    void connectButtons();
    void showNoMeter() override;
    // The words over the add buttons: none listed, or none chosen of those
    // listed.
    void updateAddPageText();
    // The user-correction mode and current index read before an editor, a
    // wizard or a test go back into the meter and its setup is saved; with
    // `tell` a refusal is told (not when one was told just before).
    void restoreSetup(QSharedPointer<Meter::IMeter> const &held, int mode, int index,
                      bool tell = true);
    // Switches the user correction off and stores the setup, so that the
    // points are measured uncorrected, then `then`; when the meter refuses,
    // that is told and the mode and index go back instead.
    void correctionOff(QSharedPointer<Meter::IMeter> const &held, int mode, int index,
                       std::function<void()> then);
    // A matrix made by an editor or a wizard (none when it was cancelled)
    // joins the list, which is written; then the mode read before goes back.
    void addAndRestore(Spectrane::RMatrixPtr const &created,
                       QSharedPointer<Meter::IMeter> const &held, int mode);
    // The editor of the row's matrix; an accepted edit is written. For a
    // four-colour matrix the user-correction mode read before its editor
    // (`mode`) goes back afterwards.
    void editMatrixAt(QPersistentModelIndex const &row, Spectrane::RMatrixPtr const &original,
                      QSharedPointer<Meter::IMeter> const &held, bool fourColor, int mode);
    // Asks how many matrices can be added; tells when there is no room.
    bool hasRoomFor(int count, int existing);
    void showTooMany();
    QString lastFolder() const;
    void rememberFolder(QString const &fileName);
    QStandardItem *newItem(Spectrane::RMatrixPtr matrix, bool current);

    Ui_MatrixCorrectionSetup *form;
    Application::IApplication *application = nullptr;
    Application::UserCorrectionManager *userCorrectionManager = nullptr;
    QAction *factoryAction = nullptr;
    FourColorMatrixEditorWidget *fourColorViewer;
    RMatrixEditorWidget *rMatrixViewer;
    QMenu *addMenu;
    QMenu *optionsMenu;
    QStandardItemModel *model;
    QPushButton *testButton;
    QPushButton *editButton;
    ListViewStyledItemDelegate *delegate;
    int currentMatrixIndex = -1;
    // The room the meter's list has, read with it.
    short maximumCount = 0;
    // Counts the readings of the list: only the last one started is shown.
    int readings = 0;
};

} // namespace Sondrel
