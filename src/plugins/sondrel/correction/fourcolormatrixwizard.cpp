/*
 * Collects four colour points over seven wizard pages and turns the entered fields into a
 * four-colour matrix on request. The constructor registers the pages, setReferenceMeters feeds the
 * page that offers reference meters, and referenceMeters reads the choice back from that same
 * page. matrix() keeps nothing between calls: it builds a new object from the fields as they
 * stand.
 */
#include "fourcolormatrixwizard.h"

#include "matrixpoints.h"
#include "matrixreferencemeterpage.h"
#include "matrixwizardpages.h"

#include <colorimeter/icolorimeter.h>
#include <spectrane/corrections/fourcolormatrix.h>

namespace Sondrel {

FourColorMatrixWizard::FourColorMatrixWizard(QWidget *parent)
    : MatrixWizard(parent)
    , referenceMeterPage(new MatrixReferenceMeterPage(false, this))
    , infoPage(new MatrixInfoPage(false, this))
    , redPage(new MatrixColorPage(false, MatrixColorPage::Red, this))
    , greenPage(new MatrixColorPage(false, MatrixColorPage::Green, this))
    , bluePage(new MatrixColorPage(false, MatrixColorPage::Blue, this))
    , whitePage(new MatrixColorPage(false, MatrixColorPage::White, this))
    , finalPage(new MatrixFinalPage(this))
{
    setWindowTitle(tr("Calibration Matrix Wizard"));
    // The ids set the order in which Next walks the pages, since a wizard page leads to the next
    // higher id unless it says otherwise.
    setPage(0, infoPage);
    setPage(1, referenceMeterPage);
    setPage(2, redPage);
    setPage(3, greenPage);
    setPage(4, bluePage);
    setPage(5, whitePage);
    setPage(6, finalPage);
    setStartId(0);
}

FourColorMatrixWizard::~FourColorMatrixWizard() = default;

void FourColorMatrixWizard::setReferenceMeters(Meter::MeterList const &meters)
{
    MatrixWizard::setReferenceMeters(meters);
    referenceMeterPage->setReferenceMeters(meters);
}

Meter::MeterList FourColorMatrixWizard::referenceMeters() const
{
    return referenceMeterPage->referenceMeters();
}

QSharedPointer<Spectrane::RMatrix> FourColorMatrixWizard::matrix() const
{
    QString name = field(QStringLiteral("Name")).toString();
    Colorimeter::IColorimeter *meter = measurementMeter();
    // Without a measuring meter, or with a limit of 0 or less, the name stays uncut.
    if (meter && meter->maximumMatrixNameLength() > 0)
        name.truncate(meter->maximumMatrixNameLength());
    QSharedPointer<Spectrane::FourColorMatrix> const made
        = MatrixPoints::fromWizardFields(*this, name, supportedMatrixVersion());
    // A caller has to test for null before using the result.
    if (!MatrixPoints::isSolvable(*made))
        return QSharedPointer<Spectrane::RMatrix>();
    return made;
}

void FourColorMatrixWizard::accept()
{
    QDialog::accept();
}

void FourColorMatrixWizard::showHelp() { }

} // namespace Sondrel
