/*
 * Edits a four-colour matrix through its reference and measurement points, writing straight into
 * the matrix object it was given. matrixChanged() fills the fields; a finished edit runs
 * applyPoints(), which stores one whole set of points, and then updateRMatrix(), which shows the
 * nine solved values and decides whether OK is on. A capture button measures in the background,
 * and showCapture() puts the reading into the fields and follows the same two steps. The
 * fourColorMatrix pointer is raw and valid while matrix() holds its object. The supported version
 * has to be set before editing, as each stored set is stamped with it.
 */
#include "fourcolormatrixeditorwidget.h"

#include <corvane/activities/devicejobs.h>

#include "matrixpoints.h"
#include "ui_fourcolormatrixeditorwidget.h"
#include <numbers/typednumber.h>
#include <sondrel/internal/meternames.h>

#include <colorimeter/icolorimeter.h>
#include <corvane/shell/iapplication.h>
#include <spectrane/corrections/fourcolormatrix.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QLocale>

namespace Sondrel {

FourColorMatrixEditorWidget::FourColorMatrixEditorWidget(bool editable, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_FourColorMatrixEditorWidget)
{
    jobs = new Application::DeviceJobs(this);
    // Stays off until matrixChanged() brings a four-colour matrix.
    setEnabled(false);
    form->setupUi(this);
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    form->lineEditReference->setReadOnly(!editable);
    form->lineEditMeasurement->setReadOnly(!editable);
    form->labelRMatrixVersion->clear();
    // In the editor the sentence keeps its room while hidden: a cell typed
    // into that gives a solution, or takes it, moves nothing in the window
    // (the grid and buttons jumped by its height). The read-only preview
    // changes only with the matrix it shows.
    form->labelSolution->setText(
        tr("These points give no matrix: the red, green and blue points of the measurement or of "
           "the reference lie on one line, or the white lies on an edge of their triangle."));
    QSizePolicy kept = form->labelSolution->sizePolicy();
    kept.setRetainSizeWhenHidden(editable);
    form->labelSolution->setSizePolicy(kept);
    form->labelSolution->hide();

    // Has to run before the wiring below, because it fills the field lists that connectEditing()
    // and the read-only loop index from 0 to 8.
    checkFields();

    QList<QPushButton *> const referenceButtons
        = { form->pushButtonReferenceWhite, form->pushButtonReferenceRed,
            form->pushButtonReferenceGreen, form->pushButtonReferenceBlue };
    QList<QPushButton *> const measurementButtons
        = { form->pushButtonMeasurementWhite, form->pushButtonMeasurementRed,
            form->pushButtonMeasurementGreen, form->pushButtonMeasurementBlue };
    // Reference points are typed or come with the matrix: nothing turns
    // these on.
    for (QPushButton *button : referenceButtons)
        button->setEnabled(false);

    if (editable)
        connectEditing(referenceButtons, measurementButtons);
    else
        for (int i = 0; i < 9; ++i) {
            referenceFields[i]->setReadOnly(true);
            measurementFields[i]->setReadOnly(true);
        }
    for (QPushButton *button : referenceButtons + measurementButtons)
        button->setVisible(editable);
}

// The points, typed or captured, and the meters' names are checked as
// typed; each change works the matrix out again.
void FourColorMatrixEditorWidget::checkFields()
{
    // Typed points stay as typed; the meter keeps them as floats, so that
    // "1e39" (infinite there) is refused like a chromaticity of 2.
    using Limits = Utils::TypedFieldValidator::Limits;
    // One validator serves the sixteen chromaticity fields and another the two luminance fields.
    auto *chromaticity = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    auto *luminance = Utils::TypedFieldValidator::number(Limits::luminance(), this);

    // The order is a rule for the whole class: x and y of red, green, blue and white, then the
    // white's luminance at 8. Filling, storing and capturing all go by these indexes, and both
    // lists must agree.
    referenceFields = { form->lineEditReferenceRedCIEx,   form->lineEditReferenceRedCIEy,
                        form->lineEditReferenceGreenCIEx, form->lineEditReferenceGreenCIEy,
                        form->lineEditReferenceBlueCIEx,  form->lineEditReferenceBlueCIEy,
                        form->lineEditReferenceWhiteCIEx, form->lineEditReferenceWhiteCIEy,
                        form->lineEditReferenceWhiteY };
    measurementFields = { form->lineEditMeasurementRedCIEx,   form->lineEditMeasurementRedCIEy,
                          form->lineEditMeasurementGreenCIEx, form->lineEditMeasurementGreenCIEy,
                          form->lineEditMeasurementBlueCIEx,  form->lineEditMeasurementBlueCIEy,
                          form->lineEditMeasurementWhiteCIEx, form->lineEditMeasurementWhiteCIEy,
                          form->lineEditMeasurementWhiteY };
    // Listed row by row, so label 5 belongs to row 1, column 2.
    rMatrixLabels = { form->labelRMatrix0, form->labelRMatrix1, form->labelRMatrix2,
                      form->labelRMatrix3, form->labelRMatrix4, form->labelRMatrix5,
                      form->labelRMatrix6, form->labelRMatrix7, form->labelRMatrix8 };
    for (int i = 0; i < 9; ++i) {
        Utils::TypedFieldValidator *validator = i == 8 ? luminance : chromaticity;
        // This signal refreshes the display and OK from the matrix as it stands; the typed points
        // themselves get into the matrix at editingFinished.
        for (QLineEdit *field : { referenceFields[i], measurementFields[i] })
            connect(Utils::TypedField::check(field, validator), &Utils::TypedField::acceptedChanged,
                    this, &FourColorMatrixEditorWidget::updateRMatrix);
    }
    // The limit for the matrix name until a caller sets another; the two meter names below keep
    // 20.
    setMaximumNameLength(20);
    for (QLineEdit *field : { form->lineEditReference, form->lineEditMeasurement })
        connect(Internal::checkMeterName(field, 20, true), &Utils::TypedField::acceptedChanged,
                this, &FourColorMatrixEditorWidget::updateRMatrix);
}

// An editable editor takes what is typed and captured, and its OK and
// Cancel.
void FourColorMatrixEditorWidget::connectEditing(QList<QPushButton *> const &referenceButtons,
                                                 QList<QPushButton *> const &measurementButtons)
{
    for (int i = 0; i < 9; ++i) {
        connect(referenceFields[i], &QLineEdit::editingFinished, this,
                [this, i]() { referenceValueChanged(i); });
        connect(measurementFields[i], &QLineEdit::editingFinished, this,
                [this, i]() { measurementValueChanged(i); });
    }
    // Buttons count white, red, green, blue, unlike the fields, which start with red;
    // showCapture() translates between the two.
    for (int i = 0; i < 4; ++i) {
        connect(referenceButtons[i], &QPushButton::clicked, this,
                [this, i]() { referenceCaptured(i); });
        connect(measurementButtons[i], &QPushButton::clicked, this,
                [this, i]() { measurementCaptured(i); });
    }
    // The matrix name is taken over with each keystroke, while points and meter names wait until
    // their field is finished.
    connect(form->lineEditName, &QLineEdit::textChanged, this,
            &FourColorMatrixEditorWidget::matrixNameChanged);
    connect(form->lineEditReference, &QLineEdit::editingFinished, this,
            &FourColorMatrixEditorWidget::referenceChanged);
    connect(form->lineEditMeasurement, &QLineEdit::editingFinished, this,
            &FourColorMatrixEditorWidget::measurementChanged);
    connect(form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &FourColorMatrixEditorWidget::onOk);
    connect(form->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &FourColorMatrixEditorWidget::onCancel);
}

FourColorMatrixEditorWidget::~FourColorMatrixEditorWidget()
{
    // A capture's end no longer reaches the editor: its closing lock goes
    // now.
    if (jobs->isRunning() && application)
        application->setAllowClosing(true);
    // The form is just the structure of pointers. The widgets it names are children of this one
    // and are deleted after this body, as is `jobs`, which is why it could still be asked above.
    fourColorMatrix = nullptr;
    delete form;
}

void FourColorMatrixEditorWidget::setMaximumNameLength(int length)
{
    // A longer name is refused with the limit, never cut.
    connect(Internal::checkMeterName(form->lineEditName, length, true),
            &Utils::TypedField::acceptedChanged, this, &FourColorMatrixEditorWidget::updateRMatrix,
            Qt::UniqueConnection);
}

void FourColorMatrixEditorWidget::setSupportedMatrixVersion(unsigned short version)
{
    // Takes effect with the next set of points stored; the matrix now shown keeps its version
    // until then.
    supportedMatrixVersion = version;
}

void FourColorMatrixEditorWidget::setApplication(Application::IApplication *value)
{
    application = value;
}

void FourColorMatrixEditorWidget::matrixChanged(bool hasMatrix)
{
    QSharedPointer<Spectrane::RMatrix> const held = matrix();
    // While the old matrix is on its way out matrix() still returns it, so a non-null pointer
    // alone does not mean there is a matrix to show.
    if (!held || !hasMatrix) {
        fourColorMatrix = nullptr;
        setEnabled(false);
        return;
    }
    // A correction matrix of another kind gives null and leaves the editor off.
    fourColorMatrix = dynamic_cast<Spectrane::FourColorMatrix *>(held.data());
    if (!fourColorMatrix) {
        setEnabled(false);
        return;
    }
    auto text = [](double value) { return Numbers::TypedNumber::numberText(value, 'g', 6); };
    // In an editable editor a changed text here runs matrixNameChanged(), so loading a matrix can
    // write its own name back to it and emit nameChanged(). The point fields listen to
    // editingFinished, which setText() does not emit, so filling them stores nothing.
    form->lineEditName->setText(fourColorMatrix->name());
    Spectrane::ColorProfile const reference = fourColorMatrix->reference();
    Spectrane::ColorProfile const measurement = fourColorMatrix->measurement();
    form->lineEditReference->setText(reference.name());
    form->lineEditMeasurement->setText(measurement.name());
    auto fill = [&text](Spectrane::ColorProfile const &profile, QList<QLineEdit *> const &fields) {
        QPointF const red = profile.red().CIExy();
        QPointF const green = profile.green().CIExy();
        QPointF const blue = profile.blue().CIExy();
        QPointF const white = profile.white().CIExy();
        fields[0]->setText(text(red.x()));
        fields[1]->setText(text(red.y()));
        fields[2]->setText(text(green.x()));
        fields[3]->setText(text(green.y()));
        fields[4]->setText(text(blue.x()));
        fields[5]->setText(text(blue.y()));
        // The luminance goes to index 8, after the white's x and y, to match the field lists.
        fields[8]->setText(text(profile.white().Y()));
        fields[6]->setText(text(white.x()));
        fields[7]->setText(text(white.y()));
    };
    fill(reference, referenceFields);
    fill(measurement, measurementFields);
    // Called once all fields are filled, so that OK is judged on the complete matrix and not on a
    // half-filled form.
    updateRMatrix();
    // A matrix that arrives during a capture does not turn the editor on; showCapture() does when
    // the measurement ends.
    setEnabled(!capturing);
}

// Nothing needs updating: capture() asks for the meter when a button is pressed, and showCapture()
// notices if it was replaced meanwhile.
void FourColorMatrixEditorWidget::meterChanged(bool) { }

bool FourColorMatrixEditorWidget::isSolvable() const
{
    return fourColorMatrix && MatrixPoints::isSolvable(*fourColorMatrix);
}

void FourColorMatrixEditorWidget::onOk()
{
    // Nothing is stored here, as finished edits are already in the matrix.
    emit apply();
}

void FourColorMatrixEditorWidget::onCancel()
{
    // The editor takes back none of the edits itself; the matrix still holds them when the signal
    // goes out.
    emit reset();
}

void FourColorMatrixEditorWidget::matrixNameChanged()
{
    // A refused name leaves the last accepted one in the matrix, and nobody is notified.
    if (!fourColorMatrix || !Utils::TypedField::refusal(form->lineEditName).isEmpty())
        return;
    fourColorMatrix->setName(form->lineEditName->text());
    emit nameChanged();
}

void FourColorMatrixEditorWidget::applyPoints(bool reference)
{
    if (!fourColorMatrix)
        return;
    QList<QLineEdit *> const &fields = reference ? referenceFields : measurementFields;
    QLineEdit *const nameField = reference ? form->lineEditReference : form->lineEditMeasurement;
    // A refused text is never read as a number (an emptied cell as 0): the
    // set waits until each of its fields takes its text, and goes in whole
    // when the last one is finished.
    for (QLineEdit *field : fields + QList<QLineEdit *> { nameField })
        if (!Utils::TypedField::refusal(field).isEmpty())
            return;
    // A white typed as x 0.3127, y 0.329 and luminance 100 stands at indexes 6, 7 and 8, and is
    // handed to the profile as 100, 0.3127, 0.329.
    float values[9];
    for (int i = 0; i < 9; ++i)
        values[i] = float(Utils::TypedFieldValidator::numberOf(fields[i], 0.0));
    // The profile takes the white's luminance, x, y in that order.
    float const ordered[9] = { values[0], values[1], values[2], values[3], values[4],
                               values[5], values[8], values[6], values[7] };
    QString const name
        = reference ? form->lineEditReference->text() : form->lineEditMeasurement->text();
    if (reference)
        fourColorMatrix->setReference(MatrixPoints::profile(name, ordered));
    else
        fourColorMatrix->setMeasurement(MatrixPoints::profile(name, ordered));
    // Stamped for either set, so editing a matrix of another version turns it into the supported
    // one.
    fourColorMatrix->setVersion(supportedMatrixVersion);
}

void FourColorMatrixEditorWidget::referenceChanged()
{
    // The meter's name is part of the profile, so a new name stores the whole reference set again.
    applyPoints(true);
}

void FourColorMatrixEditorWidget::measurementChanged()
{
    applyPoints(false);
}

void FourColorMatrixEditorWidget::measurementValueChanged(int)
{
    // The index is not needed because the set is stored whole. Storing comes first:
    // updateRMatrix() reads the matrix, not the fields, and would otherwise show the previous
    // solution.
    applyPoints(false);
    updateRMatrix();
}

void FourColorMatrixEditorWidget::referenceValueChanged(int)
{
    applyPoints(true);
    updateRMatrix();
}

void FourColorMatrixEditorWidget::updateRMatrix()
{
    if (!fourColorMatrix)
        return;
    // Versions count from 0 in the matrix and from 1 on screen: a stored 1 reads "(Ver. 2)".
    form->labelRMatrixVersion->setText(
        QStringLiteral("(Ver. %1)").arg(int(fourColorMatrix->version()) + 1));
    bool const solvable = MatrixPoints::isSolvable(*fourColorMatrix);
    // Label 5 shows row 5 / 3 = 1, column 5 % 3 = 2. Without a solution each label shows a dash in
    // place of a number.
    for (int i = 0; i < 9; ++i)
        rMatrixLabels[i]->setText(
            solvable ? Numbers::TypedNumber::numberText((*fourColorMatrix)(i / 3, i % 3), 'g', 6)
                     : QStringLiteral("-"));
    form->labelSolution->setVisible(!solvable);
    // Both tests are needed: a refused cell leaves the matrix at its last stored points, which may
    // well be solvable, so solvability alone would keep OK on beside a bad entry.
    if (QPushButton *ok = form->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(solvable && Utils::TypedField::allAccepted(this));
}

void FourColorMatrixEditorWidget::referenceCaptured(int index)
{
    capture(true, index);
}

void FourColorMatrixEditorWidget::measurementCaptured(int index)
{
    capture(false, index);
}

void FourColorMatrixEditorWidget::capture(bool reference, int index)
{
    // The callback below keeps a copy of this pointer, so the meter lives until the measurement
    // has ended even if the editor is given another.
    Meter::MeterPtr const held = meter();
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    // One capture at a time; without a colorimeter the press does nothing.
    if (!colorimeter || capturing)
        return;
    QPointer<Application::IApplication> lock(application);
    // Kept for comparison by address in showCapture() and not read through, since the matrix may
    // be gone by then.
    Spectrane::FourColorMatrix *const target = fourColorMatrix;
    // Set before the measurement starts, so that a matrix arriving in the meantime finds the flag
    // and leaves the editor off.
    capturing = true;
    setEnabled(false);
    if (lock)
        lock->setAllowClosing(false);
    // Measured off the window's thread: the window answers meanwhile.
    MatrixPoints::measure(
        jobs, colorimeter, held,
        [this, lock, held, target, reference, index](MatrixPoints::Capture const &taken) {
            // Released before the result is looked at, so closing is possible again whether the
            // reading is used, dropped or failed. The QPointer covers an application object that
            // went away first.
            if (lock)
                lock->setAllowClosing(true);
            showCapture(held, target, reference, index, taken);
        });
}

void FourColorMatrixEditorWidget::showCapture(Meter::MeterPtr const &held,
                                              Spectrane::FourColorMatrix const *target,
                                              bool reference, int index,
                                              MatrixPoints::Capture result)
{
    // Cleared ahead of the early return below, or a failed measurement would block later captures.
    capturing = false;
    // A meter or matrix replaced while the meter measured: the reading no
    // longer belongs to what the editor shows.
    if (meter() != held || fourColorMatrix != target) {
        // Treated like a failed measurement, so that the fields stay as they are and the user is
        // told why.
        result.taken = false;
        result.error = tr("The meter or the matrix was changed while the meter measured; the "
                          "measurement was dropped.");
    }
    // Asks for the matrix held now, which may be another than the one the capture began with, or
    // none.
    setEnabled(fourColorMatrix != nullptr);
    if (!result.taken) {
        MatrixPoints::showError(this, result.error);
        return;
    }
    QList<QLineEdit *> const &fields = reference ? referenceFields : measurementFields;
    // Capture order white, red, green, blue; value order red, green, blue,
    // white.
    static int const firstField[4] = { 6, 0, 2, 4 };
    // Green is index 2 and fills fields 2 and 3; white is index 0 and fills 6 and 7, with its
    // luminance at 8. The colours' own luminance is not used.
    if (index >= 0 && index < 4) {
        QPointF const xy = result.value.CIExy();
        fields[firstField[index]]->setText(MatrixPoints::chromaticityText(xy.x()));
        fields[firstField[index] + 1]->setText(MatrixPoints::chromaticityText(xy.y()));
        if (index == 0)
            fields[8]->setText(MatrixPoints::luminanceText(result.value.Y()));
    }
    // Text set by code does not emit editingFinished, so the reading is stored explicitly. If
    // another field of the set is still refused, the reading stays in its fields and goes in with
    // the rest later.
    applyPoints(reference);
    updateRMatrix();
}

} // namespace Sondrel
