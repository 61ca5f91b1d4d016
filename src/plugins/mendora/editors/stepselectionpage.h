#pragma once

#include "ui_stepselectionpage.h"

#include <meter/icalibrationprocess.h>

#include <QList>
#include <QWidget>

class QCheckBox;

namespace Calibrator {

// The page of a calibration editor on which the user picks the steps to
// calibrate: the prompt, Select All and a box for each step shown. Select
// All checks or clears every box, and shows whether none, some or all are
// checked.
class StepSelectionPage : public QWidget, public ::Ui::StepSelectionPage
{
    Q_OBJECT

public:
    explicit StepSelectionPage(QWidget *parent = nullptr);

    // A box for each step, titled after it and not checked, in place of the
    // boxes shown before (none for no steps); Select All is left as it is.
    void showSteps(QList<Meter::CalibrationStepPtr> const &steps);
    // The steps whose boxes are checked, in the order shown.
    QList<Meter::CalibrationStepPtr> checkedSteps() const;
    QList<QCheckBox *> stepBoxes() const;

signals:
    // A step's box was checked or cleared.
    void selectionChanged();

private:
    void checkAll(bool checked);
    void boxToggled();

    QList<Meter::CalibrationStepPtr> m_shown;
};

} // namespace Calibrator
