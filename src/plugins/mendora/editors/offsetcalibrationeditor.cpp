#include "offsetcalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>
#include <numbers/typednumber.h>

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Calibrator {

OffsetCalibrationEditor::OffsetCalibrationEditor(Application::IApplication *application,
                                                 QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::OffsetCalibration,
                              QStringLiteral("Offset Calibration"))
{
    SensorCalibrationForm *ui = form();
    QWidget *page = ui->pageCapture;
    auto *heading = new QLabel(QStringLiteral("Dark offsets:"), page);
    QFont bold = heading->font();
    bold.setWeight(75);
    heading->setFont(bold);
    ui->resultColumn->addWidget(heading);
    QFont big = bold;
    big.setPixelSize(16);
    auto *rows = new QFormLayout;
    auto *labelOffset = new QLabel(QStringLiteral("Offset:"), page);
    m_labelOffsetValue = new QLabel(QStringLiteral("0"), page);
    m_labelOffsetValue->setObjectName(QStringLiteral("labelOffsetValue"));
    auto *labelTemperature = new QLabel(QStringLiteral("@"), page);
    m_labelTemperatureValue = new QLabel(QStringLiteral("0 %1C").arg(QChar(0x00B0)), page);
    m_labelTemperatureValue->setObjectName(QStringLiteral("labelTemperatureValue"));
    for (QLabel *label :
         { labelOffset, m_labelOffsetValue, labelTemperature, m_labelTemperatureValue })
        label->setFont(big);
    rows->addRow(labelOffset, m_labelOffsetValue);
    rows->addRow(labelTemperature, m_labelTemperatureValue);
    ui->resultColumn->addLayout(rows);
    ui->resultColumn->addWidget(verdictLabel());
    ui->resultColumn->addStretch();
}

OffsetCalibrationEditor::~OffsetCalibrationEditor() = default;

QString OffsetCalibrationEditor::offsetText(int counts)
{
    return QStringLiteral("%1 counts").arg(counts);
}

QString OffsetCalibrationEditor::celsiusText(double degrees)
{
    return QStringLiteral("%1 %2C")
        .arg(Numbers::TypedNumber::numberText(degrees, 'g', 6))
        .arg(QChar(0x00B0));
}

QSharedPointer<Colorimeter::ICalibrationProcess>
OffsetCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle->offsetCalibration();
}

bool OffsetCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    return dynamic_cast<Colorimeter::OffsetCalibrationStep *>(step) != nullptr;
}

QString OffsetCalibrationEditor::instructionBody() const
{
    return QStringLiteral("<p>Please setup the light source according to the light source User "
                          "Manual.</p>\n<ul><li>Align and position the meter with the light "
                          "source exit port.\n</ul>\n");
}

bool OffsetCalibrationEditor::checkVerdict(Colorimeter::CheckVerdict &verdict)
{
    return capturedVerdict(verdict, &Colorimeter::offsetVerdict);
}

void OffsetCalibrationEditor::initializeResult()
{
    m_labelOffsetValue->setText(QString());
    m_labelTemperatureValue->setText(QString());
}

void OffsetCalibrationEditor::updateResult(int index)
{
    if (index == 0)
        updateOffset();
}

void OffsetCalibrationEditor::updateOffset()
{
    auto *step = dynamic_cast<Colorimeter::OffsetCalibrationStep *>(currentStep().data());
    if (!step) {
        initializeResult();
        return;
    }
    // A reading that gave no offset shows none, not 0 counts.
    bool const measured = step->isReadingValid();
    QString const none = QStringLiteral("NA");
    m_labelOffsetValue->setText(measured ? offsetText(step->darkOffset()) : none);
    m_labelTemperatureValue->setText(measured ? celsiusText(step->temperature()) : none);
}

} // namespace Calibrator
