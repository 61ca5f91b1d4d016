#pragma once

#include <corvane/devices/metersetupwidget.h>

#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

namespace Internal {
class ColorimeterSetupPagePrivate;
}

// What the setup pages of the maker's colorimeters share: the life of the
// page around its meter. The page holds the meter as a colorimeter and
// follows it being attached, detached, opened and closed; on each of these,
// and each time the page is shown, it reads the meter's setup again
// (saveSetup()) and shows it (displaySetup()). It keeps the meter's name as
// read and as edited in its name field; apply() stores the setup in the
// instrument, reset() writes back what was read. A page class keeps its own
// values read and edited, reads them, writes them back and compares them
// through the three hooks below, and passes every edit to the meter at once.
class ColorimeterSetupPage : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    ~ColorimeterSetupPage() override;

    // Takes the meter as a colorimeter (with false: lets go of it, so that
    // no edit can reach it any more), then reads and shows its setup.
    void meterChanged(bool attached) override;

public slots:
    // Stores the setup in the instrument (the meter's saveSetup()) when an
    // open meter is held; true unless the meter refused it, which a message
    // box on the page tells with the meter's status text.
    bool apply() override;
    // resetSetup(); true.
    bool reset() override;
    // Reads the setup again and shows it.
    void updateMeter();
    // Reads the name and then the page's values from the held open meter as
    // the values read, which the edited ones become; nothing without one.
    void saveSetup();
    // The edited name and values become those read again and, with an open
    // meter, are written back into the meter object (not the instrument);
    // then the page shows them.
    void resetSetup();
    // Nothing: the setup is read from the meter.
    void loadSetup();
    // Shows the edited values; disables the page without an open meter.
    virtual void displaySetup() = 0;
    // The add-on filters checked in the list go to the meter.
    void addOnsChanged(QStringList items);
    // The name field's text is the edited name and the meter's alias.
    void updateAlias();

protected:
    explicit ColorimeterSetupPage(QWidget *parent = nullptr);

    // The field that edits the meter's name: its editingFinished() runs
    // updateAlias().
    void setAliasEdit(QLineEdit *edit);

    // The held meter as a colorimeter, null when none is held or it is no
    // colorimeter; isUsable() when it is also open.
    Colorimeter::IColorimeter *colorimeter() const;
    bool isUsable() const;
    QString readAlias() const;
    QString editedAlias() const;

    // Reports through setSetupChanged() whether the edits differ from what
    // was read: the name or valuesChanged().
    void verifyStateChange();

    // Tells, in a sheet of the page, that the meter refused to store its
    // setup, with the meter's status text.
    void showSaveFailure();

    // The page's values read from the meter; the edited ones become them.
    virtual void readValues(Colorimeter::IColorimeter &meter) = 0;
    // The edited values become those read; with `meter` they are also put
    // into the meter object, after its name.
    virtual void restoreValues(Colorimeter::IColorimeter *meter) = 0;
    // The edited values differ from those read.
    virtual bool valuesChanged() const = 0;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::unique_ptr<Internal::ColorimeterSetupPagePrivate> d;
};

} // namespace Sondrel
