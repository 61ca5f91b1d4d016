#pragma once

#include "propertywidget.h"

#include <corvane/devices/metersetupwidget.h>

#include <spectrane/colorimetry/colormatchingfunction.h>

#include <memory>

class ClickableLabel;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QToolButton;
class Ui_CMFMeterSetup;

namespace Application {
class MeterManager;
}

// The workspace's user colour-matching function (id 6): read from a
// comma-separated file chosen in a file dialog or dropped onto the panel, or
// chosen among the functions the selected meter keeps.
class ColorMatchingFunctionProperty : public PropertyWidget
{
    Q_OBJECT

public:
    // Files larger than this are no colour-matching function.
    static qint64 const maximumFileSize = 4 * 1024 * 1024;

    ColorMatchingFunctionProperty(Application::IApplication *application,
                                  QWidget *parent = nullptr);
    ~ColorMatchingFunctionProperty() override;

    Spectrane::ColorMatchingFunctionPtr colorMatchingfunction() const;
    // Holds the function and reports a change unless it is the one held.
    void setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr function);

    // True when the data has URLs; `fileAccepted` becomes true when they
    // are exactly one local file ending in txt or csv.
    bool canAcceptDrop(QMimeData const *data, bool &fileAccepted) const;

    virtual void displayProperty(Spectrane::ColorMatchingFunction const &function, bool stored);
    virtual void colorMatchingfunctionChanging(Spectrane::ColorMatchingFunction const &function);
    virtual void colorMatchingfunctionAccepted(Spectrane::ColorMatchingFunction const &function);
    virtual void colorMatchingfunctionRejected();

    void displayProperty() override;
    bool isEmpty() const override;

    QString valueText() const;
    QString valueToolTip() const;
    bool isClearButtonShown() const;
    QMenu *optionsMenu() const { return m_menu.get(); }
    QAction *meterAction() const { return m_meterAction; }
    QAction *clearAction() const { return m_clearAction; }

public slots:
    void clearProperty() override;
    virtual void editProperty();
    // Reads the file; true when the property took the function.
    bool loadCMFFromFile(QString const &path);
    void selectCMFFromFile();
    void selectCMFFromMeter();
    void aboutToShowOptionsMenu();

protected:
    void onChanged() override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Spectrane::ColorMatchingFunctionPtr m_function;
    Application::MeterManager *m_meterManager = nullptr;
    ClickableLabel *m_clear;
    ClickableLabel *m_edit;
    QLabel *m_value;
    QLabel *m_information;
    QAction *m_fileAction;
    QAction *m_meterAction;
    QAction *m_clearAction;
    std::unique_ptr<QMenu> m_menu;
    QToolButton *m_options;
};

// The page of the meter setup dialog that lists the user colour-matching
// functions kept in the meter.
class CMFMeterSetup : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    explicit CMFMeterSetup(QWidget *parent = nullptr);
    ~CMFMeterSetup() override;

    // The chosen function; null when none is chosen.
    virtual Spectrane::ColorMatchingFunctionPtr colorMatchingFunction() const;
    void meterChanged(bool hasMeter) override;
    // Fills the page from the held meter.
    void displaySetup();

public slots:
    // A page that only chooses: nothing to write, nothing to reset.
    bool apply() override;
    bool reset() override;

private:
    std::unique_ptr<Ui_CMFMeterSetup> ui;
};

// A widget that builds nothing; kept for the form files that name it.
class NavigationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationWidget(QWidget *parent = nullptr);
};
