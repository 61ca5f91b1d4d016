#include "matchwizard.h"

#include "matrixpoints.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/shell/iapplication.h>
#include <sondrel/internal/meternames.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace Sondrel {

namespace {

QLabel *matchWizardBoldLabel(QString const &text, char const *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A field's text as a single-precision number in the system locale; 0 when
// it is no number.
double matchWizardNumber(QString const &text)
{
    return Utils::TypedFieldValidator::singleNumber(text);
}

// The notation's row of texts; values other than the four act as Yxy.
int matchWizardNotation(MatchDataType type)
{
    return type == MatchXYZ || type == MatchYuv || type == MatchYupvp ? int(type) : int(MatchYxy);
}

// The factor of one component: the reference over the measurement, 1 when
// either is 0.
double matchWizardFactor(double reference, double measured)
{
    return reference != 0.0 && measured != 0.0 ? reference / measured : 1.0;
}

} // namespace

// The forms of the pages, built in code with the names of their widgets.

class Ui_MatchInfoPage
{
public:
    QLabel *labelDescription = nullptr;
    QLabel *labelName = nullptr;
    QLineEdit *lineEditName = nullptr;
    QLabel *label = nullptr;

    void setupUi(QWizardPage *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__MatchInfoPage"));
        page->setWindowTitle(QStringLiteral("WizardPage"));
        auto *layout = new QVBoxLayout(page);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        labelDescription = new QLabel(
            MatchInfoPage::tr("Please fill out a name for the match calibration"), page);
        labelDescription->setObjectName(QStringLiteral("labelDescription"));
        layout->addWidget(labelDescription);
        auto *form = new QFormLayout;
        form->setObjectName(QStringLiteral("formLayout"));
        labelName = new QLabel(MatchInfoPage::tr("Name"), page);
        labelName->setObjectName(QStringLiteral("labelName"));
        lineEditName = new QLineEdit(page);
        lineEditName->setObjectName(QStringLiteral("lineEditName"));
        form->addRow(labelName, lineEditName);
        layout->addLayout(form);
        layout->addSpacerItem(
            new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        label = new QLabel(
            QStringLiteral("<ol>\n<li>%1</li>\n<li>%2</li>\n<li>%3</li>\n</ol>")
                .arg(MatchInfoPage::tr(
                         "Setup your calibration source standard per manufacturer specifications"),
                     MatchInfoPage::tr("Set the lamp current to the required value according to "
                                       "last calibration certificate. "),
                     MatchInfoPage::tr("Setup the instrument facing the exit port of your "
                                       "calibration source standard.")),
            page);
        label->setObjectName(QStringLiteral("label"));
        label->setTextFormat(Qt::AutoText);
        label->setWordWrap(true);
        layout->addWidget(label);
        layout->addSpacerItem(
            new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    }
};

class Ui_MatchMeasurementPage
{
public:
    QFrame *frameMatchType = nullptr;
    QRadioButton *radioButtonXYZ = nullptr;
    QRadioButton *radioButtonYuv = nullptr;
    QRadioButton *radioButtonYupvp = nullptr;
    QRadioButton *radioButtonYxy = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QGroupBox *groupBoxMeasurement = nullptr;
    QLabel *measurementLabels[3] = {};
    QLineEdit *measurementFields[3] = {};
    QPushButton *pushButtonMeasurement = nullptr;
    QGroupBox *groupBoxReference = nullptr;
    QLabel *label = nullptr;
    QLabel *referenceLabels[3] = {};
    QLineEdit *referenceFields[3] = {};
    QPushButton *pushButtonReference = nullptr;
    QGroupBox *groupBox = nullptr;
    QLabel *rowLabels[3] = {};
    QLabel *multipliers[3] = {};

    void setupUi(QWizardPage *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__MatchMeasurementPage"));
        page->setWindowTitle(QStringLiteral("WizardPage"));
        auto *layout = new QVBoxLayout(page);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        frameMatchType = new QFrame(page);
        frameMatchType->setObjectName(QStringLiteral("frameMatchType"));
        frameMatchType->setFrameShape(QFrame::NoFrame);
        auto *types = new QHBoxLayout(frameMatchType);
        types->setObjectName(QStringLiteral("horizontalLayout_2"));
        types->setContentsMargins(0, 0, 0, 0);
        buttonGroup = new QButtonGroup(page);
        buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
        auto radio = [this, types](char const *name, QString const &text) {
            auto *button = new QRadioButton(text, frameMatchType);
            button->setObjectName(QString::fromLatin1(name));
            types->addWidget(button);
            return button;
        };
        radioButtonXYZ = radio("radioButtonXYZ", QStringLiteral("XYZ"));
        radioButtonYuv = radio("radioButtonYuv", QStringLiteral("Yuv"));
        radioButtonYupvp = radio("radioButtonYupvp", QStringLiteral("Yu'v'"));
        radioButtonYxy = radio("radioButtonYxy", QStringLiteral("Yxy"));
        layout->addWidget(frameMatchType);

        groupBoxMeasurement = new QGroupBox(MatchMeasurementPage::tr("Measurement"), page);
        groupBoxMeasurement->setObjectName(QStringLiteral("groupBoxMeasurement"));
        auto *measurementBox = new QVBoxLayout(groupBoxMeasurement);
        measurementBox->setObjectName(QStringLiteral("verticalLayout_2"));
        auto *measurementForm = new QFormLayout;
        measurementForm->setObjectName(QStringLiteral("formLayout_2"));
        static char const *const measurementLabelNames[3]
            = { "labelMeasurement1Label", "labelMeasurement2Label", "labelMeasurement3Label" };
        for (int i = 0; i < 3; ++i) {
            measurementLabels[i]
                = matchWizardBoldLabel(QString(), measurementLabelNames[i], groupBoxMeasurement);
            measurementFields[i] = new QLineEdit(groupBoxMeasurement);
            measurementFields[i]->setObjectName(QStringLiteral("lineEditMeasurement%1").arg(i + 1));
            measurementForm->addRow(measurementLabels[i], measurementFields[i]);
        }
        pushButtonMeasurement
            = new QPushButton(MatchMeasurementPage::tr("Capture Measurement"), groupBoxMeasurement);
        pushButtonMeasurement->setObjectName(QStringLiteral("pushButtonMeasurement"));
        pushButtonMeasurement->setToolTip(MatchMeasurementPage::tr("Capture measurement point"));
        pushButtonMeasurement->setEnabled(false);
        measurementForm->addRow(nullptr, pushButtonMeasurement);
        measurementBox->addLayout(measurementForm);
        layout->addWidget(groupBoxMeasurement);

        groupBoxReference = new QGroupBox(MatchMeasurementPage::tr("Reference"), page);
        groupBoxReference->setObjectName(QStringLiteral("groupBoxReference"));
        auto *referenceBox = new QVBoxLayout(groupBoxReference);
        referenceBox->setObjectName(QStringLiteral("verticalLayout_3"));
        label = new QLabel(MatchMeasurementPage::tr("Find the values of your calibration source "
                                                    "standard provided in the last calibration "
                                                    "certificate."),
                           groupBoxReference);
        label->setObjectName(QStringLiteral("label"));
        label->setWordWrap(true);
        referenceBox->addWidget(label);
        auto *referenceForm = new QFormLayout;
        referenceForm->setObjectName(QStringLiteral("formLayout"));
        referenceForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        static char const *const referenceLabelNames[3]
            = { "labelReference1Label", "labelReference2Label", "labelReference3Label" };
        for (int i = 0; i < 3; ++i) {
            referenceLabels[i]
                = matchWizardBoldLabel(QString(), referenceLabelNames[i], groupBoxReference);
            referenceFields[i] = new QLineEdit(groupBoxReference);
            referenceFields[i]->setObjectName(QStringLiteral("lineEditReference%1").arg(i + 1));
            referenceForm->addRow(referenceLabels[i], referenceFields[i]);
        }
        pushButtonReference
            = new QPushButton(MatchMeasurementPage::tr(" Capture Reference"), groupBoxReference);
        pushButtonReference->setObjectName(QStringLiteral("pushButtonReference"));
        pushButtonReference->setToolTip(MatchMeasurementPage::tr("Capture reference point"));
        pushButtonReference->setEnabled(false);
        referenceForm->addRow(nullptr, pushButtonReference);
        referenceBox->addLayout(referenceForm);
        layout->addWidget(groupBoxReference);

        groupBox
            = new QGroupBox(MatchMeasurementPage::tr("Calibration correction multiplier"), page);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        auto *factors = new QFormLayout(groupBox);
        factors->setObjectName(QStringLiteral("formLayout_3"));
        static char const *const rowNames[3] = { "labelRow0", "labelRow1", "labelRow2" };
        static char const *const rowTexts[3] = { "X:", "Y:", "Z:" };
        for (int i = 0; i < 3; ++i) {
            rowLabels[i]
                = matchWizardBoldLabel(QString::fromLatin1(rowTexts[i]), rowNames[i], groupBox);
            rowLabels[i]->setAlignment(Qt::AlignCenter);
            multipliers[i] = new QLabel(QStringLiteral("0"), groupBox);
            multipliers[i]->setObjectName(QStringLiteral("labelMultiplier%1").arg(i + 1));
            multipliers[i]->setAlignment(Qt::AlignCenter);
            factors->addRow(rowLabels[i], multipliers[i]);
        }
        layout->addWidget(groupBox);
    }
};

class Ui_MatchFinalPage
{
public:
    void setupUi(QWizardPage *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__MatchFinalPage"));
        page->setWindowTitle(QStringLiteral("WizardPage"));
        auto *layout = new QVBoxLayout(page);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        auto *label = new QLabel(MatchFinalPage::tr("Calibration correction multiplier"), page);
        label->setObjectName(QStringLiteral("label"));
        layout->addWidget(label);
        auto *grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("gridLayout"));
        static char const *const rowNames[3] = { "labelRow0", "labelRow1", "labelRow2" };
        static char const *const rowTexts[3] = { "X", "Y", "Z" };
        static char const *const valueNames[3]
            = { "labelRMatrix0", "labelRMatrix3", "labelRMatrix6" };
        for (int i = 0; i < 3; ++i) {
            QLabel *row = matchWizardBoldLabel(QString::fromLatin1(rowTexts[i]), rowNames[i], page);
            row->setAlignment(Qt::AlignCenter);
            auto *value = new QLabel(QStringLiteral("0"), page);
            value->setObjectName(QString::fromLatin1(valueNames[i]));
            value->setAlignment(Qt::AlignCenter);
            grid->addWidget(row, i, 0);
            grid->addWidget(value, i, 1);
        }
        layout->addLayout(grid);
        layout->addStretch();
    }
};

class Ui_MatchReferencePage
{
public:
    void setupUi(QWizardPage *page)
    {
        page->setObjectName(QStringLiteral("Sondrel__MatchReferencePage"));
        page->setWindowTitle(QStringLiteral("WizardPage"));
    }
};

// The wizard

MatchWizard::MatchWizard(QWidget *parent)
    : QWizard(parent)
{
    setWizardStyle(QWizard::MacStyle);
    setOptions(QWizard::IndependentPages | QWizard::ExtendedWatermarkPixmap);
    setWindowTitle(tr("Match Calibration Wizard"));
    setPage(1, new MatchInfoPage(this));
    setPage(2, new MatchMeasurementPage(this));
    setPage(3, new MatchFinalPage(this));
    setStartId(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBaseSize(sizeHint());
}

MatchWizard::~MatchWizard() = default;

Colorimeter::IColorimeter *MatchWizard::measurementMeter() const
{
    return m_measurementMeter.data();
}

void MatchWizard::setMeasurementMeter(Colorimeter::IColorimeter *meter)
{
    m_measurementMeter = meter;
    if (!m_measurementShared || m_measurementShared.data() != meter)
        m_measurementShared.clear();
}

void MatchWizard::setMeasurementMeterShared(Meter::MeterPtr meter)
{
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
    m_measurementShared = colorimeter ? meter : Meter::MeterPtr();
    m_measurementMeter = colorimeter;
}

Meter::MeterPtr MatchWizard::measurementMeterShared() const
{
    return m_measurementShared;
}

void MatchWizard::setApplication(Application::IApplication *application)
{
    m_application = application;
}

Application::IApplication *MatchWizard::application() const
{
    return m_application.data();
}

Spectrane::MatchCorrectionPtr MatchWizard::match() const
{
    Spectrane::MatchCorrectionPtr const created(new Spectrane::MatchCorrection);
    created->setName(field(QStringLiteral("Name")).toString());
    Spectrane::Tristimulus factors(1.0, 1.0, 1.0);
    if (auto *values = qobject_cast<MatchMeasurementPage *>(page(2))) {
        Spectrane::Tristimulus const reference = values->reference();
        Spectrane::Tristimulus const measured = values->measurement();
        factors.setX(matchWizardFactor(reference.X(), measured.X()));
        factors.setY(matchWizardFactor(reference.Y(), measured.Y()));
        factors.setZ(matchWizardFactor(reference.Z(), measured.Z()));
    }
    created->setTristimulus(factors);
    return created;
}

void MatchWizard::beginCapture()
{
    if (m_captures++ == 0 && m_application)
        m_application->setAllowClosing(false);
}

void MatchWizard::endCapture()
{
    if (m_captures <= 0)
        return;
    if (--m_captures == 0 && m_application)
        m_application->setAllowClosing(true);
}

bool MatchWizard::isCapturing() const
{
    return m_captures > 0;
}

void MatchWizard::accept()
{
    done(QDialog::Accepted);
}

void MatchWizard::done(int result)
{
    // The capture's slot is still on the stack: the wizard must outlive it.
    if (m_captures > 0)
        return;
    QWizard::done(result);
}

// Information page

MatchInfoPage::MatchInfoPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchInfoPage)
{
    form->setupUi(this);
    setTitle(tr("Information"));
    registerField(QStringLiteral("Name*"), form->lineEditName);
    connect(form->lineEditName, &QLineEdit::textChanged, this, &MatchInfoPage::nameChanged);
    Internal::checkMeterName(form->lineEditName, Internal::MatchNameLength, false);
}

MatchInfoPage::~MatchInfoPage()
{
    delete form;
}

void MatchInfoPage::initializePage() { }

bool MatchInfoPage::isComplete() const
{
    return !form->lineEditName->text().isEmpty() && Utils::TypedField::allAccepted(this);
}

int MatchInfoPage::nextId() const
{
    return 2;
}

void MatchInfoPage::nameChanged(QString const &)
{
    emit completeChanged();
}

// Measurement page

MatchMeasurementPage::MatchMeasurementPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchMeasurementPage)
{
    form->setupUi(this);
    // The wizard grows to the page: no field is squeezed.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    for (QLineEdit *field : form->measurementFields)
        field->setReadOnly(true);
    form->pushButtonReference->hide();
    form->buttonGroup->addButton(form->radioButtonXYZ, MatchXYZ);
    form->buttonGroup->addButton(form->radioButtonYxy, MatchYxy);
    form->buttonGroup->addButton(form->radioButtonYuv, MatchYuv);
    form->buttonGroup->addButton(form->radioButtonYupvp, MatchYupvp);
    form->buttonGroup->setExclusive(true);
    // References are kept as typed: "-3" or "1e39" is refused with its
    // reason under the field, never made into 3 or 139.
    luminanceLimits
        = Utils::TypedFieldValidator::number(0.0, std::numeric_limits<double>::infinity(), this);
    luminanceLimits->setSinglePrecision(true);
    chromaticityLimits = Utils::TypedFieldValidator::number(0.0, 0.9999, this);
    chromaticityLimits->setDecimals(4);
    setMatchType(MatchXYZ);
    for (QLineEdit *field : form->referenceFields)
        connect(Utils::TypedField::of(field), &Utils::TypedField::acceptedChanged, this,
                &QWizardPage::completeChanged);

    connect(form->buttonGroup, &QButtonGroup::idClicked, this,
            &MatchMeasurementPage::matchTypeChanged);
    connect(form->pushButtonMeasurement, &QPushButton::clicked, this,
            &MatchMeasurementPage::captureMeasurement);
    for (QLineEdit *field : form->measurementFields)
        connect(field, &QLineEdit::editingFinished, this,
                &MatchMeasurementPage::measurementChanged);
    connect(form->pushButtonReference, &QPushButton::clicked, this,
            &MatchMeasurementPage::captureReference);
    for (QLineEdit *field : form->referenceFields)
        connect(field, &QLineEdit::editingFinished, this, &MatchMeasurementPage::referenceChanged);
}

MatchMeasurementPage::~MatchMeasurementPage()
{
    // A field losing its focus as the page goes ends its editing: that no
    // longer reaches the page.
    for (QLineEdit *field : form->measurementFields)
        disconnect(field, nullptr, this, nullptr);
    for (QLineEdit *field : form->referenceFields)
        disconnect(field, nullptr, this, nullptr);
    delete form;
}

Colorimeter::IColorimeter *MatchMeasurementPage::measurementMeter() const
{
    auto *owner = qobject_cast<MatchWizard *>(wizard());
    return owner ? owner->measurementMeter() : nullptr;
}

void MatchMeasurementPage::initializePage()
{
    Colorimeter::IColorimeter *meter = measurementMeter();
    form->pushButtonMeasurement->setEnabled(meter && meter->isOpen());
}

bool MatchMeasurementPage::isComplete() const
{
    return !referenceValue.isEmpty() && !measured.isEmpty() && Utils::TypedField::allAccepted(this);
}

int MatchMeasurementPage::nextId() const
{
    return -1;
}

Spectrane::Tristimulus MatchMeasurementPage::reference() const
{
    return referenceValue;
}

Spectrane::Tristimulus MatchMeasurementPage::measurement() const
{
    return measured;
}

void MatchMeasurementPage::matchTypeChanged(int value)
{
    setMatchType(MatchDataType(value));
}

void MatchMeasurementPage::setMatchType(MatchDataType value)
{
    type = value;
    for (QAbstractButton *button : form->buttonGroup->buttons())
        button->setVisible(true);
    int const notation = matchWizardNotation(type);
    if (QAbstractButton *button = form->buttonGroup->button(notation))
        button->setChecked(true);
    static char const *const labels[4][3] = {
        { "X:", "Y:", "Z:" }, { "Y:", "x:", "y:" }, { "Y:", "u:", "v:" }, { "Y:", "u':", "v':" }
    };
    for (int i = 0; i < 3; ++i) {
        form->measurementLabels[i]->setText(QString::fromLatin1(labels[notation][i]));
        form->referenceLabels[i]->setText(QString::fromLatin1(labels[notation][i]));
    }
    // The limits sit on the fields the user types: the reference.
    Utils::TypedFieldValidator *other = notation == MatchXYZ ? luminanceLimits : chromaticityLimits;
    Utils::TypedField::check(form->referenceFields[0], luminanceLimits);
    Utils::TypedField::check(form->referenceFields[1], other);
    Utils::TypedField::check(form->referenceFields[2], other);
    updateMeasurement();
    updateReference();
}

namespace {

void matchWizardShow(QLineEdit *const (&fields)[3], Spectrane::Tristimulus const &value,
                     MatchDataType type)
{
    QLocale const locale = QLocale::system();
    int const notation = matchWizardNotation(type);
    if (notation == MatchXYZ) {
        fields[0]->setText(locale.toString(value.X(), 'g', 6));
        fields[1]->setText(locale.toString(value.Y(), 'g', 6));
        fields[2]->setText(locale.toString(value.Z(), 'g', 6));
        return;
    }
    QPointF const chromaticity = notation == MatchYuv ? value.CIEuv()
        : notation == MatchYupvp                      ? value.CIEupvp()
                                                      : value.CIExy();
    fields[0]->setText(locale.toString(value.Y(), 'g', 6));
    fields[1]->setText(locale.toString(chromaticity.x(), 'f', 4));
    fields[2]->setText(locale.toString(chromaticity.y(), 'f', 4));
}

Spectrane::Tristimulus matchWizardRead(QLineEdit *const (&fields)[3], MatchDataType type)
{
    double const a = matchWizardNumber(fields[0]->text());
    double const b = matchWizardNumber(fields[1]->text());
    double const c = matchWizardNumber(fields[2]->text());
    switch (matchWizardNotation(type)) {
    case MatchXYZ:
        return Spectrane::Tristimulus::fromXYZ(a, b, c);
    case MatchYuv:
        return Spectrane::Tristimulus::fromYuv(a, b, c);
    case MatchYupvp:
        return Spectrane::Tristimulus::fromYupvp(a, b, c);
    default:
        return Spectrane::Tristimulus::fromYxy(a, b, c);
    }
}

} // namespace

void MatchMeasurementPage::updateMeasurement()
{
    matchWizardShow(form->measurementFields, measured, type);
}

void MatchMeasurementPage::updateReference()
{
    matchWizardShow(form->referenceFields, referenceValue, type);
}

void MatchMeasurementPage::measurementChanged()
{
    measured = matchWizardRead(form->measurementFields, type);
    updateFactors();
    emit completeChanged();
}

void MatchMeasurementPage::referenceChanged()
{
    // A refused text is never read as a number: the reference waits.
    if (!Utils::TypedField::allAccepted(form->groupBoxReference)) {
        emit completeChanged();
        return;
    }
    referenceValue = matchWizardRead(form->referenceFields, type);
    updateFactors();
    emit completeChanged();
}

void MatchMeasurementPage::updateFactors()
{
    double const reference[3] = { referenceValue.X(), referenceValue.Y(), referenceValue.Z() };
    double const measurement[3] = { measured.X(), measured.Y(), measured.Z() };
    // The label shows the factor match() gives: 1 where either value is 0.
    for (int i = 0; i < 3; ++i)
        form->multipliers[i]->setText(Utils::TypedFieldValidator::numberText(
            matchWizardFactor(reference[i], measurement[i]), 'g', 6));
}

void MatchMeasurementPage::captureMeasurement()
{
    auto *owner = qobject_cast<MatchWizard *>(wizard());
    Colorimeter::IColorimeter *meter = owner ? owner->measurementMeter() : nullptr;
    if (!meter)
        return;
    // Held for the whole measurement when the wizard was given it shared.
    Meter::MeterPtr const held = owner->measurementMeterShared();
    QPointer<MatchMeasurementPage> self(this);
    QPointer<MatchWizard> wizardAlive(owner);
    form->pushButtonMeasurement->setEnabled(false);
    owner->beginCapture();
    MatrixPoints::Capture const result = MatrixPoints::measure(meter, held);
    if (wizardAlive)
        wizardAlive->endCapture();
    if (!self)
        return;
    form->pushButtonMeasurement->setEnabled(true);
    if (!result.taken) {
        MatrixPoints::showError(this, result.error);
        return;
    }
    measured = result.value;
    updateMeasurement();
    updateFactors();
    emit completeChanged();
}

void MatchMeasurementPage::captureReference() { }

// Final and reference pages

MatchFinalPage::MatchFinalPage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchFinalPage)
{
    form->setupUi(this);
}

MatchFinalPage::~MatchFinalPage()
{
    delete form;
}

void MatchFinalPage::initializePage() { }

int MatchFinalPage::nextId() const
{
    return -1;
}

MatchReferencePage::MatchReferencePage(QWidget *parent)
    : QWizardPage(parent)
    , form(new Ui_MatchReferencePage)
{
    form->setupUi(this);
}

MatchReferencePage::~MatchReferencePage()
{
    delete form;
}

} // namespace Sondrel
