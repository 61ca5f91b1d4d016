/*
 * Compares the reference points of a four-colour matrix with measured values and shows the
 * deviations on a last page. setMatrix writes the reference points to the wizard's fields with the
 * prefix r, and the measured values come from the fields of the same names with the prefix m.
 * MatrixDeltaPage reads both through MatrixPoints::number, so the field names are the link between
 * the pages.
 */
#include "matrixtestwizard.h"

#include "matrixpoints.h"
#include "matrixwizardpages.h"
#include "ui_matrixdeltapage.h"

#include <spectrane/corrections/fourcolormatrix.h>

#include <QLocale>

namespace Sondrel {

MatrixDeltaPage::MatrixDeltaPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatrixDeltaPage)
{
    form->setupUi(this);
}

MatrixDeltaPage::~MatrixDeltaPage()
{
    delete form;
}

void MatrixDeltaPage::initializePage()
{
    fill();
}

int MatrixDeltaPage::nextId() const
{
    // -1 tells QWizard that no page follows, which makes this the final page.
    return -1;
}

void MatrixDeltaPage::showEvent(QShowEvent *event)
{
    // Pages are independent: the table would otherwise keep the values of
    // its first showing after a new capture.
    QWizardPage::showEvent(event);
    fill();
}

void MatrixDeltaPage::fill()
{
    struct Row
    {
        // The name is kept without its prefix, so one row serves both sets: "RedCIEx" is read as
        // rRedCIEx and as mRedCIEx.
        char const *field;
        QLabel *reference;
        QLabel *measurement;
        QLabel *delta;
        bool luminance;
    };
    Row const rows[] = {
        { "RedCIEx", form->labelReferenceRedx, form->labelMeasurementRedx, form->labelDeltaRedx,
          false },
        { "RedCIEy", form->labelReferenceRedy, form->labelMeasurementRedy, form->labelDeltaRedy,
          false },
        { "GreenCIEx", form->labelReferenceGreenx, form->labelMeasurementGreenx,
          form->labelDeltaGreenx, false },
        { "GreenCIEy", form->labelReferenceGreeny, form->labelMeasurementGreeny,
          form->labelDeltaGreeny, false },
        { "BlueCIEx", form->labelReferenceBluex, form->labelMeasurementBluex, form->labelDeltaBluex,
          false },
        { "BlueCIEy", form->labelReferenceBluey, form->labelMeasurementBluey, form->labelDeltaBluey,
          false },
        { "WhiteY", form->labelReferenceWhiteY, form->labelMeasurementWhiteY,
          form->labelDeltaWhiteY, true },
        { "WhiteCIEx", form->labelReferenceWhitex, form->labelMeasurementWhitex,
          form->labelDeltaWhitex, false },
        { "WhiteCIEy", form->labelReferenceWhitey, form->labelMeasurementWhitey,
          form->labelDeltaWhitey, false },
    };
    QWizard *host = wizard();
    // A page that is in no wizard has no fields to read, and its labels stay as they are.
    if (!host)
        return;
    for (Row const &row : rows) {
        float const reference
            = MatrixPoints::number(*host, QLatin1Char('r') + QLatin1String(row.field));
        float const measured
            = MatrixPoints::number(*host, QLatin1Char('m') + QLatin1String(row.field));
        // The sign tells the direction: 0.6405 measured against 0.6400 gives +0.0005. A measured
        // field that is still refused reads as 0, so against 0.64 the deviation is the full -0.64.
        float const delta = measured - reference;
        auto text = [&row](float value) {
            return row.luminance ? MatrixPoints::luminanceText(double(value))
                                 : MatrixPoints::chromaticityText(double(value));
        };
        row.reference->setText(text(reference));
        row.measurement->setText(text(measured));
        row.delta->setText(text(delta));
    }
}

// ---------------------------------------------------------------------------

MatrixTestWizard::MatrixTestWizard(QWidget *parent)
    : MatrixWizard(parent)
    , infoPage(new MatrixInfoPage(true, this))
    , redPage(new MatrixColorPage(true, MatrixColorPage::Red, this))
    , greenPage(new MatrixColorPage(true, MatrixColorPage::Green, this))
    , bluePage(new MatrixColorPage(true, MatrixColorPage::Blue, this))
    , whitePage(new MatrixColorPage(true, MatrixColorPage::White, this))
    , deltaPage(new MatrixDeltaPage(this))
{
    setWindowTitle(tr("Matrix Test Wizard"));
    // Id 1 stays unused here. Red has id 2, the same id MatrixReferenceMeterPage names as its next
    // page.
    setPage(0, infoPage);
    setPage(2, redPage);
    setPage(3, greenPage);
    setPage(4, bluePage);
    setPage(5, whitePage);
    setPage(6, deltaPage);
    setStartId(0);
}

MatrixTestWizard::~MatrixTestWizard() = default;

void MatrixTestWizard::setMatrix(QSharedPointer<Spectrane::RMatrix> matrix)
{
    // Stored before the type is tested, so matrix() also returns a matrix of another kind, or
    // null; the fields then keep what they held.
    testedMatrix = matrix;
    auto const *fourColor = dynamic_cast<Spectrane::FourColorMatrix const *>(matrix.data());
    if (!fourColor)
        return;
    // setField works only for fields of pages already added to the wizard, which the constructor
    // has done by now.
    setField(QStringLiteral("Name"), fourColor->name());
    Spectrane::ColorProfile const reference = fourColor->reference();
    struct Point
    {
        char const *colour;
        Spectrane::Tristimulus value;
    };
    Point const points[] = { { "Red", reference.red() },
                             { "Green", reference.green() },
                             { "Blue", reference.blue() },
                             { "White", reference.white() } };
    for (Point const &point : points) {
        QPointF const xy = point.value.CIExy();
        QString const colour = QLatin1Char('r') + QLatin1String(point.colour);
        // The reference goes in as text with four decimals, so 0.64004 takes part in the
        // comparison as 0.6400.
        setField(colour + QStringLiteral("CIEx"), MatrixPoints::chromaticityText(xy.x()));
        setField(colour + QStringLiteral("CIEy"), MatrixPoints::chromaticityText(xy.y()));
    }
    // Only the white has a luminance field; the primaries are compared by x and y alone.
    setField(QStringLiteral("rWhiteY"), MatrixPoints::luminanceText(reference.white().Y()));
}

QSharedPointer<Spectrane::RMatrix> MatrixTestWizard::matrix() const
{
    return testedMatrix;
}

void MatrixTestWizard::accept()
{
    // QDialog::accept ends in the virtual done, so MatrixWizard::done can still refuse to close
    // while a capture runs.
    QDialog::accept();
}

void MatrixTestWizard::showHelp() { }

} // namespace Sondrel
