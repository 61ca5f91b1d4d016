#include "responsivitycalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Calibrator {

ResponsivityCalibrationEditor::ResponsivityCalibrationEditor(Application::IApplication *application,
                                                             QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::ResponsivityCalibration,
                              QStringLiteral("Responsivity Calibration"))
{
    SensorCalibrationForm *ui = form();
    QWidget *page = ui->pageCapture;
    auto *heading = new QLabel(QStringLiteral("Responsivity Data:"), page);
    QFont bold = heading->font();
    bold.setWeight(75);
    heading->setFont(bold);
    ui->resultColumn->addWidget(heading);
    QFont big = bold;
    big.setPixelSize(16);
    auto *rows = new QFormLayout;
    auto *caption = new QLabel(QStringLiteral("Responsivity:"), page);
    m_labelResponsivity = new QLabel(QStringLiteral("0"), page);
    m_labelResponsivity->setObjectName(QStringLiteral("labelResponsivity"));
    auto *pixelCaption = new QLabel(QStringLiteral("@"), page);
    m_labelResponsivityPixel = new QLabel(QStringLiteral("0"), page);
    m_labelResponsivityPixel->setObjectName(QStringLiteral("labelResponsivityPixel"));
    for (QLabel *label : { caption, m_labelResponsivity, pixelCaption, m_labelResponsivityPixel })
        label->setFont(big);
    rows->addRow(caption, m_labelResponsivity);
    rows->addRow(pixelCaption, m_labelResponsivityPixel);
    ui->resultColumn->addLayout(rows);
    ui->resultColumn->addWidget(verdictLabel());
    ui->resultColumn->addStretch();
}

ResponsivityCalibrationEditor::~ResponsivityCalibrationEditor() = default;

QSharedPointer<Colorimeter::ICalibrationProcess>
ResponsivityCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle->responsivityCalibration();
}

bool ResponsivityCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    return dynamic_cast<Colorimeter::ResponsivityCalibrationStep *>(step) != nullptr;
}

QString ResponsivityCalibrationEditor::instructionBody() const
{
    return QStringLiteral(
        "<p>Please setup the light source according to the light source User Manual.</p>\n"
        "<ul><li>Align and position the meter with the light source exit port.\n<li>Set the "
        "luminance to <b>100 fL</b> and allow light source warm up time before making a "
        "measurement.</ul>\n");
}

bool ResponsivityCalibrationEditor::checkVerdict(Colorimeter::CheckVerdict &verdict)
{
    return capturedVerdict(verdict, &Colorimeter::responsivityVerdict);
}

void ResponsivityCalibrationEditor::initializeResult()
{
    m_labelResponsivity->setText(QString());
    m_labelResponsivityPixel->setText(QString());
}

void ResponsivityCalibrationEditor::updateResult(int index)
{
    if (index == 0)
        updateResponsivity();
}

void ResponsivityCalibrationEditor::updateResponsivity()
{
    auto *step = dynamic_cast<Colorimeter::ResponsivityCalibrationStep *>(currentStep().data());
    if (!step) {
        initializeResult();
        return;
    }
    m_labelResponsivity->setText(QStringLiteral("%1 counts/fL*sec").arg(step->responsivity()));
    m_labelResponsivityPixel->setText(QStringLiteral("%1 pixel").arg(step->responsivityPixel()));
}

} // namespace Calibrator
