#pragma once

#include "matrixwizard.h"

#include <spectrane/corrections/rmatrix.h>

#include <QSharedPointer>
#include <QWizardPage>

namespace Sondrel {

class MatrixColorPage;
class MatrixInfoPage;
class Ui_MatrixDeltaPage;

// The last page of the matrix test wizard: reference, measured value and
// deviation (measured minus reference) of every coordinate, refilled each
// time the page is shown.
class MatrixDeltaPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MatrixDeltaPage(QWidget *parent = nullptr);
    ~MatrixDeltaPage() override;

    void initializePage() override;
    int nextId() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    Ui_MatrixDeltaPage *form;
};

// Verifies a four-colour matrix the meter holds: the matrix's own reference
// points against the same four patches captured with the meter while it
// applies the matrix. Makes nothing and saves nothing. Pages: 0 information,
// 2 to 5 red, green, blue, white, 6 deviations.
class MatrixTestWizard : public MatrixWizard
{
    Q_OBJECT

public:
    explicit MatrixTestWizard(QWidget *parent = nullptr);
    ~MatrixTestWizard() override;

    // Stores the matrix and, for a four-colour matrix, fills the name and
    // the reference fields from its reference points.
    void setMatrix(QSharedPointer<Spectrane::RMatrix> matrix);
    QSharedPointer<Spectrane::RMatrix> matrix() const;

public slots:
    void accept() override;
    void showHelp();

private:
    MatrixInfoPage *infoPage;
    MatrixColorPage *redPage;
    MatrixColorPage *greenPage;
    MatrixColorPage *bluePage;
    MatrixColorPage *whitePage;
    MatrixDeltaPage *deltaPage;
    QSharedPointer<Spectrane::RMatrix> testedMatrix;
};

} // namespace Sondrel
