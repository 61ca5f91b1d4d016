#pragma once

#include <corvane/devices/containsmeter.h>

#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QBoxLayout;
class QComboBox;
class QLabel;

namespace Colorimeter {
class IColorimeter;
}

namespace Meter {
class IMeter;
}

namespace Sondrel::Internal {

class MeterWait;

// What the match and matrix pages of the correction pane share: the
// colorimeter they show, read again whenever the page is shown or its
// meter opens or closes while it is, and let go of at once when the meter
// goes; the accessory chosen; storing the meter's setup and telling the
// meter's failures under the page's title. The page never waits for its
// meter on the window's thread: what it reads and writes is read and
// written off it (runWithMeter()), while the page says which meter it
// waits for.
class CorrectionListPage : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    void meterChanged(bool hasMeter) override;

protected:
    CorrectionListPage(QString const &title, QWidget *parent);

    // The choice of the accessory whose corrections the page lists.
    void setAccessoryChoice(QComboBox *choice) { m_accessories = choice; }
    // The accessory every correction operation names: the choice's index.
    short accessory() const;
    // The held meter when it is still this page's open colorimeter.
    QSharedPointer<Meter::IMeter> usableMeter() const;
    // The line that says what the page waits for goes at the top of `line`
    // (by default the page's own layout), its room kept from the start:
    // called once the form is built.
    void keepWaitingRoom(QBoxLayout *line = nullptr);
    // Whether a read or write of the page's runs now.
    bool isWaiting() const;
    // Runs `work(colorimeter)` with the usable meter off the window's
    // thread, one job after another; meanwhile the page names the meter it
    // waits for and its controls are off. `then(result)` runs here
    // afterwards, unless the page has gone or holds another meter, or none,
    // by then: a result of a meter the page no longer shows is dropped.
    // Nothing runs without a usable meter.
    template<typename Work, typename Then> void runWithMeter(Work work, Then then)
    {
        using Result = std::decay_t<decltype(work(std::declval<Colorimeter::IColorimeter &>()))>;
        if constexpr (std::is_void_v<Result>) {
            runOnMeter(std::move(work), std::move(then));
        } else {
            auto result = std::make_shared<Result>();
            runOnMeter([work = std::move(work), result](
                           Colorimeter::IColorimeter &meter) mutable { *result = work(meter); },
                       [then = std::move(then), result]() mutable { then(std::move(*result)); });
        }
    }
    // Stores the setup record off the window's thread; a refusal is told
    // with the meter's status. `then(stored)` follows as runWithMeter()'s
    // does.
    void saveMeterSetup(std::function<void(bool)> then = {});
    // Tells a failure of the meter with its status text, as plain text.
    void showMeterFailure(QString const &what);
    // After a write the meter refused because its `image` changed since the
    // page read it (a calibration or another program wrote to it): says so,
    // `what` and nothing else not written, and offers to read the meter
    // afresh, which Yes does. Until then every write is refused the same way.
    void offerReadAfresh(QString const &what, QString const &image);
    // Tells that the meter did not store its setup.
    void tellSetupNotStored();

    // Empties and disables the page.
    virtual void showNoMeter() = 0;
    // Shows the open colorimeter the page holds, or none.
    virtual void updateMeter() = 0;

    // Empties the page, then takes the held meter when it is an open
    // colorimeter: the page on, its accessories in the choice, the primary
    // one's corrections listed by `showAccessory`; whether there is one.
    bool showOpenColorimeter(QLabel *primary, std::function<void(int)> const &showAccessory);

    void showEvent(QShowEvent *event) override;

    // The held meter as an open colorimeter, while the page shows it.
    Colorimeter::IColorimeter *colorimeter = nullptr;

protected slots:
    // The held meter opened or closed: a shown page reads it again.
    void meterModified();

private:
    // runWithMeter() with the result kept by the two parts.
    void runOnMeter(std::function<void(Colorimeter::IColorimeter &)> work,
                    std::function<void()> then);

    QString m_title;
    QComboBox *m_accessories = nullptr;
    MeterWait *m_wait = nullptr;
};

} // namespace Sondrel::Internal
