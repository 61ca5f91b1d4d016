#pragma once

#include "matrixwizard.h"

#include <spectrane/corrections/rmatrix.h>

#include <QSharedPointer>

namespace Sondrel {

class MatrixColorPage;
class MatrixFinalPage;
class MatrixInfoPage;
class MatrixReferenceMeterPage;

// The calibration matrix wizard: a four-colour matrix from the red, green,
// blue and white points measured by the meter being corrected and given
// for a reference (captured with a reference spectroradiometer or typed).
// Pages: 0 information, 1 reference meter (only when reference meters are
// offered), 2 to 5 red, green, blue, white, 6 the resulting matrix.
class FourColorMatrixWizard : public MatrixWizard
{
    Q_OBJECT

public:
    explicit FourColorMatrixWizard(QWidget *parent = nullptr);
    ~FourColorMatrixWizard() override;

    void setReferenceMeters(Meter::MeterList const &meters) override;
    Meter::MeterList referenceMeters() const override;

    // A new matrix from the current fields, named by the field "Name" cut
    // to the measuring meter's maximum matrix name length, with the
    // supported version; null when the four points have no solution.
    QSharedPointer<Spectrane::RMatrix> matrix() const;

public slots:
    void accept() override;
    void showHelp();

private:
    MatrixReferenceMeterPage *referenceMeterPage;
    MatrixInfoPage *infoPage;
    MatrixColorPage *redPage;
    MatrixColorPage *greenPage;
    MatrixColorPage *bluePage;
    MatrixColorPage *whitePage;
    MatrixFinalPage *finalPage;
};

} // namespace Sondrel
