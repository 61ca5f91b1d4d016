/*
 * Gives a calibration process its title strip and turns button clicks into the row's calibrate and
 * verify signals. The process's changed signal runs onProcessChanged(), which enables or disables
 * both buttons. Derived rows only supply the title and say whether verification is offered.
 */
#include "icalibrationprocessstatus.h"

#include <mendora/base/calibrationtitle.h>

#include <meter/icalibrationprocess.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace Calibrator {

ICalibrationProcessStatus::ICalibrationProcessStatus(
    QSharedPointer<Meter::ICalibrationProcess> process, QString const &title,
    bool supportsVerification)
    : QWidget(nullptr)
    , m_process(process)
    , m_supportsVerification(supportsVerification)
{
    m_title = new CalibrationTitle(title, tr("Calibrate"), this);
    m_title->setTitleSize(13);
    if (supportsVerification) {
        m_title->setAction2Text(tr("Verify"));
        m_title->action2()->show();
    }
    m_innerLayout = new QVBoxLayout;
    m_innerLayout->setSpacing(6);
    m_innerLayout->setContentsMargins(0, 6, 0, 6);
    m_mainLayout = new QVBoxLayout;
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addWidget(m_title);
    m_mainLayout->addLayout(m_innerLayout);
    setLayout(m_mainLayout);
    connect(m_title->action(), &QPushButton::clicked, this, &ICalibrationProcessStatus::calibrate);
    connect(m_title->action2(), &QPushButton::clicked, this, &ICalibrationProcessStatus::verify);
    if (m_process)
        connect(m_process.data(), &Meter::ICalibrationProcess::changed, this,
                &ICalibrationProcessStatus::onProcessChanged);
    // Sets the buttons' first state, as changed only reports later ones. Called from a
    // constructor, this runs the version of this class, not an override.
    onProcessChanged();
}

ICalibrationProcessStatus::~ICalibrationProcessStatus()
{
    // The process is shared and may outlive the row, so its signals are cut before the reference
    // is dropped.
    if (m_process)
        disconnect(m_process.data(), nullptr, this, nullptr);
    m_process.reset();
}

QString ICalibrationProcessStatus::processTitle() const
{
    return m_title->title();
}

void ICalibrationProcessStatus::setProcessTitle(QString const &title)
{
    m_title->setTitle(title);
}

void ICalibrationProcessStatus::initialize() { }

// Changes only whether the button is seen; whether it is enabled stays with onProcessChanged().
void ICalibrationProcessStatus::setSupportsCalibration(bool support)
{
    m_title->action()->setVisible(support);
}

bool ICalibrationProcessStatus::supportsVerification() const
{
    return m_supportsVerification;
}

QSharedPointer<Meter::ICalibrationProcess> ICalibrationProcessStatus::process() const
{
    return m_process;
}

CalibrationTitle *ICalibrationProcessStatus::titleStrip() const
{
    return m_title;
}

void ICalibrationProcessStatus::onProcessChanged()
{
    // A row without a process keeps both buttons disabled. Verification follows the same flag as
    // calibration.
    bool const supported = m_process && m_process->isCalibrationSupported();
    m_title->action()->setEnabled(supported);
    m_title->action2()->setEnabled(supported);
}

} // namespace Calibrator
