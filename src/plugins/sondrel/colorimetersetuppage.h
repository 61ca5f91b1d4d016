#pragma once

#include <corvane/devices/metersetupwidget.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CheckComboBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

namespace Internal {
class ColorimeterSetupPagePrivate;
class MeterWait;
struct SharedSetupValues;
struct ShownLists;
} // namespace Internal

// What the setup pages of the maker's colorimeters share: the life of the
// page around its meter. The page holds the meter as a colorimeter and
// follows it being attached, detached, opened and closed; on each of these,
// and each time the page is shown, it reads the meter's setup again
// (saveSetup()) and shows it (displaySetup()). It keeps the meter's name as
// read and as edited in its name field; apply() stores the setup in the
// instrument, reset() writes back what was read. A page class keeps its own
// set of values as read and as edited (setValues()), which this page
// compares and resets; it reads the values every page has and makes the
// edits every page makes alike, and the page class reads the rest, writes
// the values back and shows them through the hooks below. Every edit goes
// to the meter object at once. The page never waits for its meter on the
// window's thread: what it shows is read, and what it stores is written,
// off it, while the page says which meter it waits for (waitingChanged()).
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
    // open meter is held, off the window's thread: false only when a field
    // refuses its text; applyEnded() tells the end, and a refusal of the
    // meter is told in a message box on the page with its status text.
    bool apply() override;
    // resetSetup(); true.
    bool reset() override;
    // Reads the setup again (off the window's thread) and shows it, as the
    // meter object holds it.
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
    // Shows the edited values (showSetup()) and reports the changed state;
    // disables the page without an open meter.
    void displaySetup();
    // The add-on filters checked in the list go to the meter.
    void addOnsChanged(QStringList items);
    // The name field's text is the edited name and the meter's alias.
    void updateAlias();

    // The edits every page makes alike. With a colorimeter held, each
    // value becomes the edited one and goes to the meter object, and the
    // changed state is reported; without one, nothing.
    // An accessory (none for a negative index); the user calibration's
    // lists follow it.
    void accessoryChanged(int index);
    // A word of the sync list as the sync mode (syncModeOf()); the manual
    // frequency shows for the manual mode only.
    void syncChanged(QString const &text);
    void syncFrequencyChanged(double frequency);
    // The main sensor's exposure, typed in milliseconds.
    void exposureTimeChanged(double milliseconds);
    // The match correction of the list's index, for the meter's accessory
    // in place (which becomes the edited one).
    void matchCorrectionChanged(int index);
    // The exposure multiplier; showAverageUnits() tells its unit.
    void averageChanged(int average);

protected:
    explicit ColorimeterSetupPage(QWidget *parent = nullptr);

    // What the page's lists show, read off the window's thread before it
    // shows the meter (shownLists()): spectral match corrections (or the
    // others), and matrix corrections.
    void setShownLists(bool spectral, bool matrices);
    // Runs `work` with the held open meter off the window's thread, the
    // page saying meanwhile that it waits; `then` gets its result here
    // (false at once without such a meter).
    void runWithMeter(std::function<bool(Colorimeter::IColorimeter &)> work,
                      std::function<void(bool)> then);

    // The field that edits the meter's name: its editingFinished() runs
    // updateAlias().
    void setAliasEdit(QLineEdit *edit);
    // The page's own set of values (a SharedSetupValues with what the
    // page's meters add, compared with ==) as read and as edited; both are
    // the page's and outlive its meter.
    template<typename Values> void setValues(Values *read, Values *edited)
    {
        setValueSet(
            read, edited, [read, edited] { *edited = *read; },
            [read, edited] { return !(*edited == *read); });
    }

    // The fields of the values every page has.
    struct SharedFields
    {
        QComboBox *accessory;
        CheckComboBox *addOns;
        QComboBox *sync;
        QDoubleSpinBox *syncFrequency;
        QLabel *syncFrequencyUnits;
        QDoubleSpinBox *exposure; // milliseconds
        QComboBox *matchCorrection;
        QSpinBox *average;
    };
    // Connects the fields to the shared edits: a choice in the sync list
    // runs syncChanged() with its word, the add-on filters checked run
    // addOnsChanged().
    void setSharedFields(SharedFields const &fields);
    // Shows the edited manual frequency within the held open meter's limits
    // (`toolTip` gets the two), for the manual mode only.
    void showSyncFrequency(QString const &toolTip);

    // The held meter as a colorimeter, null when none is held or it is no
    // colorimeter; isUsable() when it is also open.
    Colorimeter::IColorimeter *colorimeter() const;
    bool isUsable() const;
    // What the page's lists show of the held meter, as read off the
    // window's thread when it was last read (setShownLists()); empty until
    // then and once the meter has gone.
    Internal::ShownLists const &shownLists() const;
    QString readAlias() const;
    QString editedAlias() const;

    // Reports through setSetupChanged() whether the edits differ from what
    // was read: the name or the values.
    void verifyStateChange();

    // Tells, in a sheet of the page, that the meter refused to store its
    // setup, with the meter's status text.
    void showSaveFailure();
    // Tells that the setup was not stored because the meter's `image`
    // changed since the page read it, and offers to read the meter afresh.
    void offerReadAfresh(QString const &image);

    // An edit of a number as the meter takes it: with a colorimeter held,
    // `value` becomes the edited `field`, `send` passes it to the meter
    // object and the changed state is reported; without one, nothing.
    void editNumber(double &field, double value, void (Colorimeter::IColorimeter::*send)(double));

    // Reads the meter's values of the page's own into the set read, after
    // those every page has; the edited values then become them.
    virtual void readValues(Colorimeter::IColorimeter &meter) = 0;
    // Puts the values read into the held open meter object, after its name
    // and before the edited values become them.
    virtual void restoreValues(Colorimeter::IColorimeter &meter) = 0;
    // Shows the edited values of the held open meter.
    virtual void showSetup(Colorimeter::IColorimeter &meter) = 0;
    // Shows the user calibration's lists for an accessory.
    virtual void updateUserCorrection(int accessory) = 0;
    // The sync mode of a word of the sync list; by default the mode of the
    // untranslated word (Internal::syncModeOfText()).
    virtual int syncModeOf(QString const &text) const;
    // Shows the unit of an edited exposure multiplier; by default nothing.
    virtual void showAverageUnits(short average);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Internal::MeterWait *meterWait();
    // updateMeter(); `afresh`, the meter's setup is first read from the
    // instrument, edits of the meter object not sent yet kept.
    void readMeter(bool afresh);
    void setValueSet(Internal::SharedSetupValues *read, Internal::SharedSetupValues *edited,
                     std::function<void()> restoreEdits, std::function<bool()> editsDiffer);

    std::unique_ptr<Internal::ColorimeterSetupPagePrivate> d;
};

} // namespace Sondrel
