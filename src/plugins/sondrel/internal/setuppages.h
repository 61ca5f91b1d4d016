#pragma once

#include <meter/imeter.h>

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class CheckComboBox;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {
namespace Internal {

// What the setup pages share.

// The meter as a colorimeter; empty for none or another kind of meter.
QSharedPointer<Colorimeter::IColorimeter> asColorimeter(Meter::MeterPtr const &meter);

// A number in the general format at the default precision.
QString generalNumber(double value);

// Text from an instrument field: the bytes before the first zero byte, as
// Latin-1.
QString serialText(QByteArray const &bytes);

// The add-on filters: "None" while nothing is checked, the meter's filters
// with its selection checked; the box shows only when there are filters,
// the label only when there are none.
void fillAddOns(CheckComboBox *box, QLabel *none, Colorimeter::IColorimeter const &meter);

// The synchronisation mode of a sync list's word: "Automatic" 0, "Manual"
// 1, "NTSC" 2, "PAL" 3, "CINEMA" 4, anything else -1 (none).
int syncModeOfText(QString const &text);

// The manual sync frequency and its unit show, and the frequency can be
// edited, only for the manual mode.
void showSyncFrequency(QDoubleSpinBox *box, QLabel *units, bool manual);

// Widgets an option of the page shows and hides (a manual exposure, a
// range, a sync frequency, a correction's list) keep their room while
// hidden: the page, and the dialog around it, keep their size whichever
// option is chosen (a dialog that widened moved its buttons from under the
// pointer).
void keepRoomWhenHidden(std::initializer_list<QWidget *> widgets);

// The manual sync frequency: the meter's limits; `toolTip` gets the two
// limits.
void fillSyncFrequency(QDoubleSpinBox *box, Colorimeter::IColorimeter const &meter, double value,
                       QString const &toolTip);

// The exposure multiplier: the meter's limits, enabled unless they are
// equal; `toolTip` gets the two limits.
void fillAverage(QSpinBox *box, Colorimeter::IColorimeter const &meter, short value,
                 QString const &toolTip);

// The highest flicker frequency searched: 1 Hz to half the highest
// sampling rate; `toolTip` gets the two limits.
void fillFlickerSearch(QDoubleSpinBox *box, Colorimeter::IColorimeter const &meter, double value,
                       QString const &toolTip);

// The version line and the alias field: the meter's version after
// `versionTitle` (both blank without a version), the serial number the
// meter reports as the alias's placeholder and `alias` as its text.
void showVersionAndSerial(QLabel *title, QLabel *number, QLineEdit *aliasEdit,
                          Colorimeter::IColorimeter const &meter, QString const &versionTitle,
                          QString const &alias);

// A list of the meter's named elements (accessories, apertures, ranges,
// speeds), filled without its change signals: the `count` names, `current`
// selected when the list has it (else nothing), enabled when it has any.
void fillNamedList(QComboBox *box, short count, std::function<QString(short)> const &name,
                   short current);

// The names of an accessory's match corrections, as they were read (no
// meter is asked here), as the list's entries; `current` is the meter's
// current correction, read before the list is emptied (emptying a
// connected list sets the meter's selection). A spectral list (the
// KV-550's) is filled without its change signals and selects the current
// correction when the list has it, else nothing. The other lists are
// refilled with their change signals connected, so the meter's selection
// and the edited index follow the list's: none while it is emptied, its
// first entry, then the current correction (when the list has it). Returns
// the number of entries.
short fillMatchCorrections(QComboBox *box, QStringList const &names, short current, bool spectral);

// Leaves no button of an exclusive group checked.
void uncheckAll(QButtonGroup *group);

// The meter's accessories as a named list with `current` selected, and its
// add-on filters (fillAddOns()).
void fillAccessories(QComboBox *box, CheckComboBox *addOns, QLabel *noAddOns,
                     Colorimeter::IColorimeter const &meter, short current);

// The measuring mode's button: flicker for 1, response time for 2, else
// the standard mode.
void checkMeasuringMode(QAbstractButton *standard, QAbstractButton *flicker,
                        QAbstractButton *responseTime, int mode);

// The user calibration's button on a page without matrices: "None" for no
// correction and for the matrix mode, "Match" for the match mode, else none
// of the group.
void checkMatchMode(QButtonGroup *group, QAbstractButton *none, QAbstractButton *match, int mode);

} // namespace Internal
} // namespace Sondrel
