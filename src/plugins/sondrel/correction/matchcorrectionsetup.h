#pragma once

#include "containsmatchcorrection.h"
#include "correctionlistpage.h"

#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

namespace Application {
class IApplication;
}

namespace Sondrel {

class ListViewStyledItemDelegate;
class MatchCorrectionEditorWidget;
class Ui_MatchCorrectionSetup;

// The "Match" page of the correction pane: the user match corrections of a
// colorimeter. It lists them, previews the selected one, marks the meter's
// current one, and adds (typed or by wizard), edits, removes and makes
// current a correction. Every change of the list is written to the meter at
// once and read back; a change the meter does not keep is told with the
// meter's status and the page shows what the meter kept.
class MatchCorrrectionSetup : public Internal::CorrectionListPage, public ContainsMatchCorrection
{
    Q_OBJECT

public:
    explicit MatchCorrrectionSetup(QWidget *parent = nullptr);
    ~MatchCorrrectionSetup() override;

    // The application the match wizard works in.
    void setApplication(Application::IApplication *app) { application = app; }

    void matchChanged(bool hasMatch) override;

    // Row of the meter's current correction; -1 for none.
    int currentIndex() const { return currentMatch; }

public slots:
    void updateAvailableMatchCorrections(int accessory);

private slots:
    void addMatchCorrection();
    void addMatchCorrectionWizard();
    void addMatchCorrectionCalculator();
    void maybeRemoveMatchCorrection();
    void removeMatchCorrection(int result);
    void updateMatchCorrection();
    void updateMeter() override;
    void importMatchCorrections();
    void exportMatchCorrections();
    void matchCorrectionListSelected(QModelIndex const &current, QModelIndex const &previous);
    void matchCorrectionListDoubleClicked(QModelIndex const &index);
    // Writes the list to the meter, reads it back and stores the current
    // index, off the window's thread; `then` gets whether the meter kept
    // them (when not, that is told and the page reads the meter again).
    void applyMatchCorrections(std::function<void(bool)> then = {});
    void resetMatchCorrections();
    void editMatchCorrection();

protected:
    void setItem(Spectrane::MatchCorrectionPtr correction, QStandardItem *item, bool marked);
    // Marks the row and makes it the meter's current correction (in its
    // setup record, not stored); -1 only clears marks.
    void setSelected(short row);
    void appendMatchCorrection(QStandardItem *item);
    bool canAddMatchCorrection();

private:
    void createMenus();
    void connectButtons();
    void showNoMeter() override;
    // Mode read before a wizard goes back into the meter, with the current
    // index, and the setup is saved.
    void restoreSetup(QSharedPointer<Meter::IMeter> const &held, int mode);
    // Switches the user correction off and saves the setup, so that a
    // capture is uncorrected, then `then`; when the meter refuses, that is
    // told and the mode goes back instead.
    void correctionOff(QSharedPointer<Meter::IMeter> const &held, int mode,
                       std::function<void()> then);
    // A correction measured by a wizard joins the list, which is written;
    // `then` follows either way.
    void addMeasured(Spectrane::MatchCorrectionPtr const &created,
                     QSharedPointer<Meter::IMeter> const &held, std::function<void()> then);

    Ui_MatchCorrectionSetup *form;
    Application::IApplication *application = nullptr;
    MatchCorrectionEditorWidget *viewer;
    QStandardItemModel *model;
    ListViewStyledItemDelegate *delegate;
    QPushButton *testButton;
    QPushButton *editButton;
    QMenu *addMenu;
    QMenu *optionsMenu;
    short currentMatch = -1;
    // The room the meter's list has, read with it.
    short maximumCount = 0;
    // Counts the readings of the list: only the last one started is shown.
    int readings = 0;
};

} // namespace Sondrel
