#pragma once

#include <corvane/devices/containsmeter.h>

#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace Colorimeter {
class IColorimeter;
}

namespace Meter {
class IMeter;
}

namespace Sondrel::Internal {

// What the match and matrix pages of the correction pane share: the
// colorimeter they show, read again whenever the page is shown or its
// meter opens or closes while it is, and let go of at once when the meter
// goes; the accessory chosen; storing the meter's setup and telling the
// meter's failures under the page's title.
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
    // Writes the setup record; tells the meter's status when it fails.
    bool saveMeterSetup();
    // Tells a failure of the meter with its status text, as plain text.
    void showMeterFailure(QString const &what);

    // Empties and disables the page.
    virtual void showNoMeter() = 0;
    // Shows the open colorimeter the page holds, or none.
    virtual void updateMeter() = 0;

    // Empties the page, then takes the held meter when it is an open
    // colorimeter: its accessories in the choice, the primary one's
    // corrections listed by `showAccessory`; whether there is one.
    bool showOpenColorimeter(QLabel *primary, std::function<void(int)> const &showAccessory);

    void showEvent(QShowEvent *event) override;

    // The held meter as an open colorimeter, while the page shows it.
    Colorimeter::IColorimeter *colorimeter = nullptr;

protected slots:
    // The held meter opened or closed: a shown page reads it again.
    void meterModified();

private:
    QString m_title;
    QComboBox *m_accessories = nullptr;
};

} // namespace Sondrel::Internal
