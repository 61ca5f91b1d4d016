#pragma once

#include <daq/daqunits.h>

#include <QDialog>
#include <QList>
#include <QSharedPointer>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace Application {
class DaqDataLogger;
class IApplication;
class IDataLogger;
class MeasurementDataField;
} // namespace Application

namespace Pexaro {

// "Channel Settings": which data field an output channel carries and how its
// measured values scale onto the output range. Prev and Next store the shown
// channel and move on; OK stores it. Settings that do not validate are never
// stored: the dialog names the first fault and stays open.
class DaqChannelSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DaqChannelSettings(QWidget *parent = nullptr);
    ~DaqChannelSettings() override;

    void setApplication(Application::IApplication *application);
    Application::IApplication *application() const;
    void setFields(QList<QSharedPointer<Application::MeasurementDataField>> const &fields);
    void setDataLogger(QSharedPointer<Application::IDataLogger> logger);
    QSharedPointer<Application::IDataLogger> dataLogger() const;
    Application::DaqDataLogger *daqDataLogger() const;
    void setCurrentChannel(int channel);
    int currentChannel() const;

    void displayChannel();
    void updateChannel();
    bool validateSettings(bool showMessage);
    void updateRangeLimits();

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void buttonClicked(QAbstractButton *button);
    void fieldChanged(int index);
    void rangeChanged(int index);
    void updateUnits();

private:
    bool hasRanges() const;

    QSharedPointer<Application::IDataLogger> m_logger;
    Application::IApplication *m_application = nullptr;
    int m_channelCount = 0;
    int m_channel = 0;
    Daq::DaqUnits m_units;
    int m_fieldId = -1;

    QLabel *m_channelTitle;
    QComboBox *m_fields;
    QComboBox *m_ranges;
    QDoubleSpinBox *m_lowerIn;
    QDoubleSpinBox *m_lowerOut;
    QDoubleSpinBox *m_upperIn;
    QDoubleSpinBox *m_upperOut;
    QDialogButtonBox *m_buttons;
    QPushButton *m_prev;
    QPushButton *m_next;
};

} // namespace Pexaro
