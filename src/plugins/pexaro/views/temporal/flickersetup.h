#pragma once

#include "../viewsnamespace.h"

#include <spectrane/temporal/dspfilter.h>
#include <utils/widgets/toolbarwidget.h>

#include <QLatin1Char>

class QCheckBox;
class QComboBox;
class QDial;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace PEXARO_VIEWS_NAMESPACE {

// FLICKER SETTINGS: the noise filter applied to temporal data before the
// flicker figures are computed, and the maximum flicker search frequency
// with its override. Every accepted change builds a new filter object and
// is announced; rejected or unchanged values announce nothing.
class FlickerSetup : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit FlickerSetup(QWidget *parent = nullptr);
    ~FlickerSetup() override;

    // A new filter object from the current settings.
    Spectrane::DigitalFilterPtr filter() const;
    // What filter() gives on a panel just made, without making one.
    static Spectrane::DigitalFilterPtr initialFilter();
    Spectrane::FilterFamily filterFamily() const { return m_family; }
    Spectrane::FilterType filterType() const { return m_type; }
    int order() const { return m_order; }
    double frequency() const { return m_frequency; }
    double bandwidth() const { return m_bandwidth; }
    bool overrideMaximumFlickerSearchFrequency() const { return m_override; }
    double maximumFlickerSearchFrequency() const { return m_maximumFrequency; }

    // The filter lines of the flicker export's header, each ending in a
    // line feed; empty for a type without a name.
    QString filterSettings(QLatin1Char const &separator) const;

    void setParameters(Spectrane::FilterFamily family, Spectrane::FilterType type, int order,
                       double frequency, double bandwidth);

    // The form's controls, by their object names.
    QCheckBox *overrideCheckBox() const { return m_overrideBox; }
    QDoubleSpinBox *maximumFrequencySpinBox() const { return m_maximumFrequencyBox; }
    QComboBox *typeComboBox() const { return m_typeBox; }

signals:
    void filterChanged(Spectrane::DigitalFilterPtr filter);
    void maximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

public slots:
    void setFilter(Spectrane::DigitalFilterPtr filter);
    void setFilterFamily(Spectrane::FilterFamily family);
    void setFilterType(Spectrane::FilterType type);
    void setOrder(int order);
    void setFrequency(double frequency);
    void setFrequency(int frequency);
    void setBandwidth(double bandwidth);
    void setBandwidth(int bandwidth);
    void setMaximumFlickerSearchFrequency(double frequency);
    void setOverrideMaximumFlickerSearchFrequency(bool enabled);
    void reset();
    void updateFilter(Spectrane::DSPFilter *filter);

    void doFilterChanged();
    void doFlickerSearchFrequencyChanged();
    void onOrderTextChanged();
    void onOrderDialChanged();
    void onFrequencyTextChanged();
    void onFrequencyDialChanged();
    void onBandwidthTextChanged();
    void onBandwidthDialChanged();
    void updateOrder();
    void updateFrequency();
    void updateBandwidth();
    void updateMaximumFlickerSearchFrequency();
    void updateFamily();
    void updateType();
    void updateFilterTypeUI(Spectrane::FilterType type);
    void updateSettings();

private slots:
    void filterFamilyChanged(int index);
    void filterTypeChanged(int index);

private:
    // Parts of the constructor.
    void connectControls();
    void setRanges();
    void initFamily();
    void initType();
    bool applyOrder(int order);
    bool applyFrequency(double frequency);
    bool applyBandwidth(double bandwidth);

    // A panel just made: a Butterworth filter of no type, of the least
    // order (the order's controls take their range with their signals on).
    Spectrane::FilterFamily m_family = 2;
    Spectrane::FilterType m_type = 0;
    int m_order = 1;
    double m_frequency = 800.0;
    double m_bandwidth = 800.0;
    bool m_override = false;
    double m_maximumFrequency = 120.0;

    QCheckBox *m_overrideBox;
    QDoubleSpinBox *m_maximumFrequencyBox;
    QLabel *m_searchFrequencyLabel;
    QComboBox *m_familyBox;
    QComboBox *m_typeBox;
    QGroupBox *m_orderGroup;
    QDial *m_orderDial;
    QSpinBox *m_orderBox;
    QGroupBox *m_frequencyGroup;
    QDial *m_frequencyDial;
    QDoubleSpinBox *m_frequencyBox;
    QGroupBox *m_bandwidthGroup;
    QDial *m_bandwidthDial;
    QDoubleSpinBox *m_bandwidthBox;
    QGroupBox *m_rippleGroup;
    QGroupBox *m_stopGroup;
    QPushButton *m_applyButton;
};

} // namespace PEXARO_VIEWS_NAMESPACE
