#pragma once

#include <corvane/devices/containsmeter.h>

#include <spectrane/colorimetry/colormatchingfunction.h>

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

class QMimeData;

namespace Application {
class IApplication;
}

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

class Ui_ColorMatchingFunctionPane;

namespace Internal {
class MeterWait;
}

// One colour-matching function as a table: a row per wavelength of its
// y-bar, the X, Y and Z values in three columns.
class ColorMatchingFunctionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ColorMatchingFunctionModel(QObject *parent = nullptr);

    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setColorMatchingFunction(Spectrane::ColorMatchingFunction const &function);
    Spectrane::ColorMatchingFunction colorMatchingFunction() const;

private:
    Spectrane::ColorMatchingFunction m_function;
};

// The meter utility's "CMF" pane: the user colour-matching functions a
// meter holds in its slots; a function is loaded from a text file (picked or
// dropped) into the chosen slot, renamed or cleared, each written into the
// meter at once. A file the reader rejects leaves the slot as it was. The
// pane works only on the open colorimeter it holds. The slots are read and
// written off the window's thread; meanwhile the pane says which meter it
// waits for and its controls are off.
class ColorMatchingFunctionPane : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit ColorMatchingFunctionPane(Application::IApplication *application,
                                       QWidget *parent = nullptr);
    ~ColorMatchingFunctionPane() override;

    void meterChanged(bool taken) override;
    bool canAcceptDrop(QMimeData const *data) const;
    void displayCMF(Spectrane::ColorMatchingFunction const &function);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void updateMeter();
    void currentCMFChanged(int index);
    void nameChanged();
    void selectFile();
    void clearCMF(int result);
    void onClearFile();
    void onExportFile();
    bool loadCMF(QString path);

private:
    int currentSlot() const;
    // Shows the slots read from the meter.
    void showSlots(QList<Spectrane::ColorMatchingFunction> const &functions);
    // Writes the slot's function (and its name) into the meter.
    void writeSlot(int slot, bool withName);
    // The page of the chosen slot: the drop zone when it is empty.
    void showSlotPage();

    Ui_ColorMatchingFunctionPane *ui;
    Internal::MeterWait *m_wait;
    Colorimeter::IColorimeter *m_colorimeter = nullptr;
    // Counts the readings: only the last one started is shown.
    int m_readings = 0;
    QList<Spectrane::ColorMatchingFunction> m_slots;
    ColorMatchingFunctionModel *m_model;
};

} // namespace Sondrel
