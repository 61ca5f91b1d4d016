/*
 * Walks the user through a matrix wizard: a name, one measured and one reference point for each of
 * four colours, then the matrix they give. Pages hand data on through line edits registered as
 * wizard fields, from which the last page builds the matrix. The meters and the count of running
 * captures belong to the wizard, which the pages look up each time they need it. A capture marks
 * the page busy, tells the wizard it has begun, measures in the background, and in its callback
 * ends the capture before showing the result. Each page decides itself whether it is complete and
 * must emit completeChanged whenever that answer may differ.
 */
#include "matrixwizardpages.h"

#include <corvane/activities/devicejobs.h>

#include "matrixpoints.h"
#include "matrixwizard.h"
#include "ui_matrixcolorpage.h"
#include "ui_matrixfinalpage.h"
#include "ui_matrixinfopage.h"

#include <colorimeter/icolorimeter.h>
#include <numbers/typednumber.h>
#include <sondrel/internal/meternames.h>
#include <spectrane/corrections/fourcolormatrix.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QPointer>

namespace Sondrel {

// ---------------------------------------------------------------------------

MatrixInfoPage::MatrixInfoPage(bool testMode, QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatrixInfoPage)
    , testMode(testMode)
{
    form->setupUi(this);
    setTitle(tr("Information"));
    // The asterisk is Qt's mark for a mandatory field and no part of the name. isComplete is
    // overridden without calling the base class, so it alone decides about Next.
    registerField(QStringLiteral("Name*"), form->lineEditName);
    if (testMode) {
        form->labelDescription->setText(
            QStringLiteral("You are about to begin verification of the following matrix"));
        form->lineEditName->setReadOnly(true);
    } else {
        connect(form->lineEditName, &QLineEdit::textChanged, this, &MatrixInfoPage::nameChanged);
        // A page has no wizard until it is added to one, so the meter's own length limit is
        // unknown here; initializePage sets it.
        Internal::checkMeterName(form->lineEditName, 0, false);
    }
}

MatrixInfoPage::~MatrixInfoPage()
{
    // Frees only the struct of pointers; the widgets themselves are children of the page and go
    // with it.
    delete form;
}

void MatrixInfoPage::initializePage()
{
    // The meter stores names up to its own length: a longer one is refused
    // with the limit, never cut.
    if (testMode)
        return;
    MatrixWizard *host = qobject_cast<MatrixWizard *>(wizard());
    Colorimeter::IColorimeter *meter = host ? host->measurementMeter() : nullptr;
    // Without a meter, or with one that reports no length above 0, the check set up in the
    // constructor stays in force.
    if (meter && meter->maximumMatrixNameLength() > 0)
        Internal::checkMeterName(form->lineEditName, meter->maximumMatrixNameLength(), false);
}

bool MatrixInfoPage::isComplete() const
{
    // In test mode the name is read-only, so nothing the user does could complete the page; it
    // counts as complete at once.
    return testMode
        || (!form->lineEditName->text().isEmpty() && Utils::TypedField::allAccepted(this));
}

int MatrixInfoPage::nextId() const
{
    // These are page ids and must match those the pages are added under. Page 1 is passed over
    // when there are no reference meters.
    return referenceMeters().isEmpty() ? 2 : 1;
}

Meter::MeterList MatrixInfoPage::referenceMeters() const
{
    MatrixWizard *host = qobject_cast<MatrixWizard *>(wizard());
    return host ? host->referenceMeters() : Meter::MeterList();
}

void MatrixInfoPage::nameChanged(QString const &)
{
    emit completeChanged();
}

// ---------------------------------------------------------------------------

MatrixColorPage::MatrixColorPage(bool testMode, ColorType type, QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatrixColorPage)
    , type(type)
    , testMode(testMode)
{
    form->setupUi(this);
    jobs = new Application::DeviceJobs(this);
    // Has to run first: it settles the member type and the title, patch colour and field name part
    // that the lines below use.
    QString const colour = setUpColour();
    // Reads the member, not the parameter of the same name: setUpColour may have turned an unknown
    // type into White, and only the member shows that.
    bool const white = this->type == White;
    // Registers the edit as mandatory but files it under the plain name, so pointField finds
    // "mRedCIEx" without the asterisk.
    auto point = [this](QString const &name, QLineEdit *edit) {
        registerField(name + QLatin1Char('*'), edit);
        pointFields.insert(name, edit);
    };
    point(QLatin1Char('m') + colour + QStringLiteral("CIEx"), form->lineEditMeasurementCIEx);
    point(QLatin1Char('m') + colour + QStringLiteral("CIEy"), form->lineEditMeasurementCIEy);
    // Y is a field on the white page only. Registered on every page, the same name would occur
    // four times, and QWizard refuses duplicates.
    if (white)
        point(QStringLiteral("mWhiteY"), form->lineEditMeasurementY);
    point(QLatin1Char('r') + colour + QStringLiteral("CIEx"), form->lineEditReferenceCIEx);
    point(QLatin1Char('r') + colour + QStringLiteral("CIEy"), form->lineEditReferenceCIEy);
    if (white)
        point(QStringLiteral("rWhiteY"), form->lineEditReferenceY);

    setSubTitle(tr("Capture or enter the %1 Point").arg(title()));

    QPalette palette = form->frameColorPatch->palette();
    palette.setBrush(QPalette::All, form->frameColorPatch->backgroundRole(), patchColor);
    form->frameColorPatch->setPalette(palette);
    // Without this the frame would not paint the background brush just set, and the patch would
    // stay invisible.
    form->frameColorPatch->setAutoFillBackground(true);

    for (QWidget *row : { static_cast<QWidget *>(form->labelReferenceYLabel),
                          static_cast<QWidget *>(form->lineEditReferenceY),
                          static_cast<QWidget *>(form->labelMeasurementYLabel),
                          static_cast<QWidget *>(form->lineEditMeasurementY) })
        row->setVisible(white);

    // Points are kept as typed; the meter keeps them as floats.
    using Limits = Utils::TypedFieldValidator::Limits;
    auto *chromaticity = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    auto *luminance = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    for (QLineEdit *edit :
         { form->lineEditReferenceCIEx, form->lineEditReferenceCIEy, form->lineEditMeasurementCIEx,
           form->lineEditMeasurementCIEy, form->lineEditReferenceY, form->lineEditMeasurementY }) {
        bool const y = edit == form->lineEditReferenceY || edit == form->lineEditMeasurementY;
        // A verdict that changes can change isComplete, so it is passed on to the wizard as
        // completeChanged.
        connect(Utils::TypedField::check(edit, y ? luminance : chromaticity),
                &Utils::TypedField::acceptedChanged, this, &QWizardPage::completeChanged);
    }

    connectPointFields();
}

// Sets the title, the patch colour and the next page of the page's colour
// and gives the colour's name in the page's field names.
QString MatrixColorPage::setUpColour()
{
    struct Colour
    {
        char const *name;
        QColor patch;
        int next;
    };
    // Indexed by ColorType, so the order must stay Red, Green, Blue, White. The last number is the
    // id of the page that follows, for example 3 after Red.
    static Colour const colours[] = { { QT_TR_NOOP("Red"), QColor(255, 0, 0), 3 },
                                      { QT_TR_NOOP("Green"), QColor(0, 255, 0), 4 },
                                      { QT_TR_NOOP("Blue"), QColor(0, 0, 255), 5 },
                                      { QT_TR_NOOP("White"), QColor(255, 255, 255), 6 } };
    // Any other value becomes White, which keeps the index below within the table's 0 to 3.
    if (type != Red && type != Green && type != Blue)
        type = White;
    Colour const &colour = colours[type];
    setTitle(tr(colour.name));
    patchColor = colour.patch;
    next = colour.next;
    // The untranslated name, unlike the title: field names must be the same in every language, or
    // lookups such as "mRedCIEx" would fail.
    return QLatin1String(colour.name);
}

void MatrixColorPage::connectPointFields()
{
    QList<QLineEdit *> const measured
        = { form->lineEditMeasurementCIEx, form->lineEditMeasurementCIEy,
            form->lineEditMeasurementY };
    QList<QLineEdit *> const referenced
        = { form->lineEditReferenceCIEx, form->lineEditReferenceCIEy, form->lineEditReferenceY };
    if (testMode) {
        for (QLineEdit *edit : referenced)
            edit->setReadOnly(true);
        form->pushButtonReference->hide();
    } else {
        for (QLineEdit *edit : measured)
            connect(edit, &QLineEdit::textChanged, this,
                    QOverload<QString const &>::of(&MatrixColorPage::tristimulusChanged));
        connect(form->pushButtonReference, &QPushButton::clicked, this,
                &MatrixColorPage::captureReference);
    }
    // In both modes measured values come from a capture alone; read-only stops typing, while
    // setText in showCapture still works.
    for (QLineEdit *edit : measured)
        edit->setReadOnly(true);
    connect(form->pushButtonMeasurement, &QPushButton::clicked, this,
            &MatrixColorPage::captureMeasurement);
    // editingFinished carries no text, hence the overload without a parameter. It is not emitted
    // by setText, so showCapture announces its own changes.
    for (QLineEdit *edit : referenced)
        connect(edit, &QLineEdit::editingFinished, this,
                QOverload<>::of(&MatrixColorPage::tristimulusChanged));
}

MatrixColorPage::~MatrixColorPage()
{
    delete form;
}

MatrixColorPage::ColorType MatrixColorPage::colorType() const
{
    return type;
}

MatrixWizard *MatrixColorPage::matrixWizard() const
{
    // Null while the page is in no wizard, or in one that is not a MatrixWizard; callers have to
    // check.
    return qobject_cast<MatrixWizard *>(wizard());
}

Colorimeter::IColorimeter *MatrixColorPage::measurementMeter() const
{
    MatrixWizard *host = matrixWizard();
    return host ? host->measurementMeter() : nullptr;
}

Colorimeter::IColorimeter *MatrixColorPage::referenceMeter() const
{
    MatrixWizard *host = matrixWizard();
    return host ? host->referenceMeter() : nullptr;
}

bool MatrixColorPage::referenceReady() const
{
    Colorimeter::IColorimeter *meter = referenceMeter();
    // A reference meter that is present but closed counts as none, and the reference point is then
    // typed.
    return meter && meter->isOpen();
}

void MatrixColorPage::updateCaptureButtons()
{
    Colorimeter::IColorimeter *meter = measurementMeter();
    form->pushButtonMeasurement->setEnabled(!capturing && meter && meter->isOpen());
    // The constructor hid the reference button for test mode; going on would show it again as soon
    // as a reference meter is open.
    if (testMode)
        return;
    bool const ready = referenceReady();
    form->pushButtonReference->setVisible(ready);
    form->pushButtonReference->setEnabled(ready && !capturing);
}

void MatrixColorPage::initializePage()
{
    updateCaptureButtons();
}

void MatrixColorPage::showEvent(QShowEvent *event)
{
    QWizardPage::showEvent(event);
    if (testMode)
        return;
    // Asked on each showing, because the reference meter may have been opened, closed or replaced
    // since the last visit, while initializePage runs on the first entry only.
    bool const ready = referenceReady();
    if (ready) {
        Colorimeter::IColorimeter *meter = referenceMeter();
        form->groupBoxReference->setTitle(
            QStringLiteral("Reference using %1 (%2)")
                .arg(QString::fromLatin1(meter->model().constData()),
                     QString::fromLatin1(meter->serialNumber().constData())));
    } else {
        form->groupBoxReference->setTitle(QStringLiteral("Reference"));
    }
    // With an open reference meter the values come from captures, so typing is blocked; without
    // one the fields are open for entry.
    for (QLineEdit *edit :
         { form->lineEditReferenceCIEx, form->lineEditReferenceCIEy, form->lineEditReferenceY })
        edit->setReadOnly(ready);
    updateCaptureButtons();
}

bool MatrixColorPage::isComplete() const
{
    if (!Utils::TypedField::allAccepted(this))
        return false;
    auto value
        = [](QLineEdit const *edit) { return Utils::TypedFieldValidator::numberOf(edit, 0.0); };
    bool const white = type == White;
    // Zero means not filled in. On the white page x 0.3127, y 0.3290 and Y 0 is incomplete; on the
    // red page the same x and y are enough, since Y is not looked at.
    bool measured = value(form->lineEditMeasurementCIEx) != 0.0
        && value(form->lineEditMeasurementCIEy) != 0.0
        && (!white || value(form->lineEditMeasurementY) != 0.0);
    if (testMode)
        return measured;
    return measured && value(form->lineEditReferenceCIEx) != 0.0
        && value(form->lineEditReferenceCIEy) != 0.0
        && (!white || value(form->lineEditReferenceY) != 0.0);
}

int MatrixColorPage::nextId() const
{
    return next;
}

void MatrixColorPage::tristimulusChanged(QString const &)
{
    emit completeChanged();
}

void MatrixColorPage::tristimulusChanged()
{
    emit completeChanged();
}

void MatrixColorPage::captureMeasurement()
{
    capture(false);
}

void MatrixColorPage::captureReference()
{
    capture(true);
}

bool MatrixColorPage::capture(bool reference)
{
    MatrixWizard *host = matrixWizard();
    Colorimeter::IColorimeter *meter = reference ? referenceMeter() : measurementMeter();
    // Refusing before any state changes keeps beginCapture and endCapture paired: a second click
    // during a capture adds nothing to the wizard's count.
    if (!host || !meter || capturing)
        return false;
    // Keeps a shared meter alive until the measurement is over; for a meter handed over as a plain
    // pointer there is none to hold.
    Meter::MeterPtr const held
        = reference ? host->referenceMeterShared() : host->measurementMeterShared();
    // The wizard can be destroyed while the meter measures, so the callback checks this pointer
    // before it ends the capture.
    QPointer<MatrixWizard> wizard(host);
    // Set before the buttons are updated, since updateCaptureButtons reads it to disable both.
    capturing = true;
    updateCaptureButtons();
    host->beginCapture();
    // Measured off the window's thread: the wizard answers meanwhile.
    MatrixPoints::measure(jobs, meter, held,
                          [this, wizard, meter, reference](MatrixPoints::Capture const &taken) {
                              // Ended before the result is shown, so the wizard is already
                              // released when showCapture reports an error.
                              if (wizard)
                                  wizard->endCapture();
                              showCapture(meter, reference, taken);
                          });
    // True means that the capture was started; its values arrive later through showCapture.
    return true;
}

// The result is taken by value because a reading from a replaced meter is turned into a failure
// here.
void MatrixColorPage::showCapture(Colorimeter::IColorimeter *meter, bool reference,
                                  MatrixPoints::Capture result)
{
    capturing = false;
    // A meter let go while it measured: its reading no longer belongs here.
    if (meter != (reference ? referenceMeter() : measurementMeter())) {
        // Only addresses are compared, so the meter is not touched even if it was deleted. The
        // wizard then gives null, which also counts as changed.
        result.taken = false;
        result.error = tr("The meter was changed while it measured; the measurement was dropped.");
    }
    updateCaptureButtons();
    // Covers failed and dropped measurements alike; the fields keep their earlier values.
    if (!result.taken) {
        MatrixPoints::showError(this, result.error);
        return;
    }
    QPointF const xy = result.value.CIExy();
    QLineEdit *x = reference ? form->lineEditReferenceCIEx : form->lineEditMeasurementCIEx;
    QLineEdit *y = reference ? form->lineEditReferenceCIEy : form->lineEditMeasurementCIEy;
    QLineEdit *luminance = reference ? form->lineEditReferenceY : form->lineEditMeasurementY;
    x->setText(MatrixPoints::chromaticityText(xy.x()));
    y->setText(MatrixPoints::chromaticityText(xy.y()));
    // On the coloured pages the Y field is hidden and no wizard field; it gets a fixed 1 with two
    // decimals instead of the measured luminance.
    luminance->setText(type == White ? MatrixPoints::luminanceText(result.value.Y())
                                     : Numbers::TypedNumber::numberText(1.0, 'f', 2));
    emit completeChanged();
}

// ---------------------------------------------------------------------------

MatrixFinalPage::MatrixFinalPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatrixFinalPage)
{
    form->setupUi(this);
    setTitle(tr("R-Matrix"));
    form->labelSolution->hide();
}

MatrixFinalPage::~MatrixFinalPage()
{
    delete form;
}

// Left empty because it runs on the first entry only, while the points can still change after
// going Back; showEvent works the matrix out on each showing.
void MatrixFinalPage::initializePage() { }

bool MatrixFinalPage::isComplete() const
{
    // The outcome of the last showEvent; false until the page has been shown once, so the wizard
    // cannot be finished before that.
    return solvable;
}

int MatrixFinalPage::nextId() const
{
    // In QWizard -1 means that no page follows, which makes this the finishing page.
    return -1;
}

void MatrixFinalPage::showEvent(QShowEvent *event)
{
    QWizardPage::showEvent(event);
    QLabel *const labels[9] = { form->labelRMatrix0, form->labelRMatrix1, form->labelRMatrix2,
                                form->labelRMatrix3, form->labelRMatrix4, form->labelRMatrix5,
                                form->labelRMatrix6, form->labelRMatrix7, form->labelRMatrix8 };
    // Stays false when the page is in no wizard, so the page is then incomplete and shows the
    // explanation.
    bool now = false;
    if (QWizard *host = wizard()) {
        QSharedPointer<Spectrane::FourColorMatrix> const matrix
            = MatrixPoints::fromWizardFields(*host, QString(), 0);
        now = MatrixPoints::isSolvable(*matrix);
        // Labels run row by row: i = 5 gives row 5 / 3 = 1 and column 5 % 3 = 2. With no solution
        // each shows a dash, so no numbers of an earlier matrix remain.
        for (int i = 0; i < 9; ++i)
            labels[i]->setText(
                now ? Numbers::TypedNumber::numberText((*matrix)(i / 3, i % 3), 'g', 6)
                    : QStringLiteral("-"));
    }
    form->labelSolution->setText(
        now ? QString()
            : tr("The four points give no matrix: the red, green and blue points of the "
                 "measurement or of the reference lie on one line, or the white lies on an "
                 "edge of their triangle. Go back and capture or enter them again."));
    form->labelSolution->setVisible(!now);
    if (now != solvable) {
        // Stored before the signal, because the wizard answers it by calling isComplete, which
        // returns this value. If a new capture puts red, green and blue on one line, it goes from
        // true to false and finishing is blocked.
        solvable = now;
        emit completeChanged();
    }
}

} // namespace Sondrel
