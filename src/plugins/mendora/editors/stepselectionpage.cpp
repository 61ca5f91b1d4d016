/*
 * Keeps a column of check boxes in step with a list of calibration steps. Box i in the layout
 * stands for step i of the list, and the checked steps are read back through that pairing. Ticking
 * a box refreshes Select All and reports the change; Select All works by ticking the boxes, so it
 * reports once for each box that changes.
 */
#include "stepselectionpage.h"

#include <QCheckBox>

namespace Calibrator {

StepSelectionPage::StepSelectionPage(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    connect(checkBoxSelectAll, &QCheckBox::toggled, this, &StepSelectionPage::checkAll);
}

void StepSelectionPage::showSteps(QList<Meter::CalibrationStepPtr> const &steps)
{
    // The old boxes leave before the new ones come.
    while (QLayoutItem *item = stepsSelectionLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // deleteLater() leaves the old box alive until the event loop runs, so it is cut off
            // from this page and hidden at once.
            widget->disconnect(this);
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_shown = steps;
    for (Meter::CalibrationStepPtr const &step : steps) {
        auto *box = new QCheckBox(step ? step->title(0) : QString(), this);
        connect(box, &QCheckBox::toggled, this, &StepSelectionPage::boxToggled);
        stepsSelectionLayout->addWidget(box);
    }
}

QList<QCheckBox *> StepSelectionPage::stepBoxes() const
{
    QList<QCheckBox *> boxes;
    for (int i = 0; i < stepsSelectionLayout->count(); ++i)
        boxes << qobject_cast<QCheckBox *>(stepsSelectionLayout->itemAt(i)->widget());
    return boxes;
}

QList<Meter::CalibrationStepPtr> StepSelectionPage::checkedSteps() const
{
    QList<Meter::CalibrationStepPtr> checked;
    QList<QCheckBox *> const boxes = stepBoxes();
    for (int i = 0; i < boxes.size() && i < m_shown.size(); ++i)
        if (boxes.at(i)->isChecked() && m_shown.at(i))
            checked << m_shown.at(i);
    return checked;
}

void StepSelectionPage::checkAll(bool checked)
{
    for (QCheckBox *box : stepBoxes())
        box->setChecked(checked);
}

void StepSelectionPage::boxToggled()
{
    int const checked = checkedSteps().size();
    {
        // A partial state counts as checked for toggled(). Unblocked, ticking one box of three
        // would switch Select All on and so tick the other two.
        QSignalBlocker blocker(checkBoxSelectAll);
        checkBoxSelectAll->setCheckState(checked == 0                    ? Qt::Unchecked
                                             : checked == m_shown.size() ? Qt::Checked
                                                                         : Qt::PartiallyChecked);
    }
    emit selectionChanged();
}

} // namespace Calibrator
