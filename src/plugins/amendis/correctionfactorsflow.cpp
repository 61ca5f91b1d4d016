#include "correctionfactorsflow.h"

#include "chromaticitycorrectionfactorsmodel.h"
#include "correctiondialogs.h"
#include "correctionfactorsnavigatorwidget.h"
#include "darkcorrectionfactorsmodel.h"
#include "exposurelinearitycorrectionfactorsmodel.h"
#include "photometriccorrectionfactorsmodel.h"
#include "rangecorrectionfactorsmodel.h"
#include "temperaturelinearitycorrectionfactorsmodel.h"

#include <QCoreApplication>

namespace Amendis {
namespace CorrectionFactorsFlow {

namespace {

QString tr(char const *text)
{
    return QCoreApplication::translate("Amendis::CorrectionFactorsMode", text);
}

} // namespace

CorrectionFactorsModel *createModel(int type, QObject *parent)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return new PhotometricCorrectionFactorsModel(parent);
    case Colorimeter::ChromaticityCorrectionFactors:
        return new ChromaticityCorrectionFactorsModel(parent);
    case Colorimeter::RangeCorrectionFactors:
        return new RangeCorrectionFactorsModel(parent);
    case Colorimeter::DarkCorrectionFactors:
        return new DarkCorrectionFactorsModel(parent);
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return new ExposureLinearityCorrectionFactorsModel(parent);
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return new TemperatureLinearityCorrectionFactorsModel(parent);
    default:
        return nullptr;
    }
}

QString title(int type)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return tr("Photometric");
    case Colorimeter::ChromaticityCorrectionFactors:
        return tr("Chromaticity");
    case Colorimeter::RangeCorrectionFactors:
        return tr("Range");
    case Colorimeter::DarkCorrectionFactors:
        return tr("Dark Offsets");
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return tr("Exposure Linearity");
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return tr("Temperature Linearity");
    case 7:
        return tr("Wavelength");
    default:
        return QString();
    }
}

bool confirm(QWidget *parent, Action action, QString const &title)
{
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString caption;
    QString text;
    switch (action) {
    case Load:
        icon = QMessageBox::Warning;
        caption = tr("Load Correction Factors");
        text = tr("Are you sure you want to load the %1 Correction Factors? This will undo all "
                  "modifications made.");
        break;
    case Reset:
        caption = tr("Reset Correction Factors");
        text = tr("Are you sure you want to reset the <b>%1</b> Correction Factors? This will "
                  "initialize the factors to default values.");
        break;
    case Save:
        caption = tr("Save Correction Factors");
        text = tr("Are you sure you want to save the modified <b>%1</b> Correction Factors to "
                  "the instrument?");
        break;
    }
    return correctionDialogs().question(parent, icon, caption, text.arg(title)) == QMessageBox::Yes;
}

void reportFailure(QWidget *parent, Action action, QString const &title, QString const &reason)
{
    QString caption;
    QString text;
    switch (action) {
    case Load:
        caption = tr("Load Correction Factors");
        text = tr("The %1 Correction Factors could not be loaded.");
        break;
    case Reset:
        caption = tr("Reset Correction Factors");
        text = tr("The %1 Correction Factors could not be reset.");
        break;
    case Save:
        caption = tr("Save Correction Factors");
        text = tr("The %1 Correction Factors could not be saved.");
        break;
    }
    text = text.arg(title);
    if (!reason.trimmed().isEmpty())
        text += QLatin1Char('\n') + reason.trimmed();
    correctionDialogs().showMessage(parent, QMessageBox::Warning, caption, text);
}

} // namespace CorrectionFactorsFlow
} // namespace Amendis
