#include "referencedialogs.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Typed numbers stay as typed and are taken only when they read whole as a
// number their rule takes, in single precision ("-1" was made 1); while a
// field refuses its text, it counts as 0.
using Limits = Utils::TypedFieldValidator::Limits;

// OK follows the typed fields under the dialog.
void referenceDialogGateOk(QDialog *dialog, QPushButton *ok)
{
    auto const update = [dialog, ok] { ok->setEnabled(Utils::TypedField::allAccepted(dialog)); };
    for (Utils::TypedField *field : dialog->findChildren<Utils::TypedField *>())
        QObject::connect(field, &Utils::TypedField::acceptedChanged, ok, update);
    update();
}

QDialogButtonBox *referenceDialogOkCancel(QWidget *parent)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    box->setObjectName(QStringLiteral("buttonBox"));
    QObject::connect(box, &QDialogButtonBox::accepted, static_cast<QDialog *>(parent),
                     &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, static_cast<QDialog *>(parent),
                     &QDialog::reject);
    return box;
}

QLineEdit *field(QString const &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel *referenceDialogLabel(QString const &name, QString const &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

bool isFinite(Spectrane::Tristimulus const &t)
{
    return std::isfinite(t.X()) && std::isfinite(t.Y()) && std::isfinite(t.Z());
}

} // namespace

namespace Pexaro {

AddTristimulusDialog::AddTristimulusDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("AddTristimulusDialog"));
    setWindowTitle(tr("Add Tristimulus"));
    resize(386, 264);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *radios = new QHBoxLayout;
    radios->setObjectName(QStringLiteral("horizontalLayout"));
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    m_group->setExclusive(true);
    QStringList const names { QStringLiteral("radioButtonXYZ"), QStringLiteral("radioButtonYxy"),
                              QStringLiteral("radioButtonuv"), QStringLiteral("radioButtonupvp") };
    QStringList const texts { tr("XYZ"), tr("Yxy"), tr("uv"), tr("u'v'") };
    for (int id = 0; id < 4; ++id) {
        auto *radio = new QRadioButton(texts.at(id), this);
        radio->setObjectName(names.at(id));
        m_group->addButton(radio, id);
        radios->addWidget(radio);
    }
    layout->addLayout(radios);

    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_nameLabel = referenceDialogLabel(QStringLiteral("labelName"), tr("Name"), this);
    m_name = field(QStringLiteral("lineEditName"), this);
    m_name->setPlaceholderText(tr("Enter a name"));
    form->addRow(m_nameLabel, m_name);
    QStringList const xyz { tr("X"), tr("Y"), tr("Z") };
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = referenceDialogLabel(QStringLiteral("label%1").arg(i + 1), xyz.at(i), this);
        m_fields[i] = field(QStringLiteral("lineEdit%1").arg(i + 1), this);
        form->addRow(m_labels[i], m_fields[i]);
        connect(m_fields[i], &QLineEdit::textChanged, this,
                &AddTristimulusDialog::updateAcceptable);
    }
    layout->addLayout(form);
    layout->addStretch();
    m_buttons = referenceDialogOkCancel(this);
    layout->addWidget(m_buttons);

    m_chromaticityValidator = Utils::TypedFieldValidator::number(Limits::chromaticity(), this);
    m_valueValidator = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    setTristimulusType(Yxy);
    connect(m_group, &QButtonGroup::idClicked, this, &AddTristimulusDialog::tristimulusTypeChanged);
}

AddTristimulusDialog::~AddTristimulusDialog() = default;

void AddTristimulusDialog::tristimulusTypeChanged(int id)
{
    setTristimulusType(TristimulusEditorDataType(id));
}

void AddTristimulusDialog::setTristimulusType(TristimulusEditorDataType kind)
{
    if (kind != XYZ && kind != Yuv && kind != Yupvp)
        kind = Yxy;
    m_kind = kind;
    if (QAbstractButton *radio = m_group->button(kind))
        radio->setChecked(true);
    QStringList texts;
    switch (kind) {
    case XYZ:
        texts = QStringList { tr("X:"), tr("Y:"), tr("Z:") };
        break;
    case Yuv:
        texts = QStringList { tr("Y:"), tr("u:"), tr("v:") };
        break;
    case Yupvp:
        texts = QStringList { tr("Y:"), tr("u':"), tr("v':") };
        break;
    default:
        texts = QStringList { tr("Y:"), tr("x:"), tr("y:") };
        break;
    }
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->setText(texts.at(i));
        bool const chromaticity = kind != XYZ && i > 0;
        Utils::TypedField::check(m_fields[i],
                                 chromaticity ? m_chromaticityValidator : m_valueValidator);
        m_fields[i]->setPlaceholderText(chromaticity
                                            ? Numbers::TypedNumber::numberText(0.0, 'f', 4)
                                            : Numbers::TypedNumber::numberText(1.0, 'f', 2));
    }
    updateAcceptable();
}

TristimulusEditorDataType AddTristimulusDialog::tristimulusType() const
{
    return m_kind;
}

Spectrane::Tristimulus AddTristimulusDialog::tristimulus() const
{
    double const a = Utils::TypedFieldValidator::numberOf(m_fields[0], 0.0);
    double const b = Utils::TypedFieldValidator::numberOf(m_fields[1], 0.0);
    double const c = Utils::TypedFieldValidator::numberOf(m_fields[2], 0.0);
    switch (m_kind) {
    case XYZ:
        return Spectrane::Tristimulus::fromXYZ(a, b, c);
    case Yuv:
        return Spectrane::Tristimulus::fromYuv(a, b, c);
    case Yupvp:
        return Spectrane::Tristimulus::fromYupvp(a, b, c);
    default:
        return Spectrane::Tristimulus::fromYxy(a, b, c);
    }
}

void AddTristimulusDialog::updateAcceptable()
{
    // A chromaticity whose denominator is 0 gives no value at all; OK would
    // store infinities.
    bool acceptable
        = m_reading || (Utils::TypedField::allAccepted(this) && isFinite(tristimulus()));
    if (!m_reading && m_kind != XYZ && Utils::TypedFieldValidator::numberOf(m_fields[2], 0.0) == 0)
        acceptable = false;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(acceptable);
}

void AddTristimulusDialog::setTristimulus(Spectrane::Tristimulus const &value)
{
    if (m_kind == XYZ) {
        m_fields[0]->setText(Numbers::TypedNumber::numberText(value.X(), 'g', 6));
        m_fields[1]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
        m_fields[2]->setText(Numbers::TypedNumber::numberText(value.Z(), 'g', 6));
        return;
    }
    QPointF const c = m_kind == Yuv ? value.CIEuv()
        : m_kind == Yupvp           ? value.CIEupvp()
                                    : value.CIExy();
    m_fields[0]->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
    m_fields[1]->setText(Numbers::TypedNumber::numberText(c.x(), 'f', 4));
    m_fields[2]->setText(Numbers::TypedNumber::numberText(c.y(), 'f', 4));
}

Meter::IReadingPtr AddTristimulusDialog::reading() const
{
    if (m_reading)
        return m_reading;
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        tristimulus(), Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
}

void AddTristimulusDialog::setReading(Meter::IReadingPtr reading)
{
    m_reading = reading;
    for (QLineEdit *f : m_fields)
        f->setEnabled(!reading);
    updateAcceptable();
}

QString AddTristimulusDialog::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddTristimulusDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddTristimulusDialog::allowName() const
{
    return m_allowName;
}

void AddTristimulusDialog::setAllowName(bool allow)
{
    m_allowName = allow;
    m_nameLabel->setVisible(allow);
    m_name->setVisible(allow);
}

void AddTristimulusDialog::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.setValue(QStringLiteral("EditorDataType"), int(m_kind));
    settings.endGroup();
}

void AddTristimulusDialog::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    setTristimulusType(
        TristimulusEditorDataType(settings.value(QStringLiteral("EditorDataType"), 1).toInt()));
    settings.endGroup();
}

AddPhotopicDialog::AddPhotopicDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("AddPhotopicDialog"));
    setWindowTitle(tr("Add Photopic"));
    resize(287, 130);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_nameLabel = referenceDialogLabel(QStringLiteral("labelName"), tr("Name"), this);
    m_name = field(QStringLiteral("lineEditName"), this);
    m_name->setPlaceholderText(tr("Enter a name"));
    m_y = field(QStringLiteral("lineEditY"), this);
    m_valueValidator = Utils::TypedFieldValidator::number(Limits::luminance(), this);
    Utils::TypedField::check(m_y, m_valueValidator);
    m_y->setPlaceholderText(Numbers::TypedNumber::numberText(0.0, 'f', 2));
    form->addRow(m_nameLabel, m_name);
    form->addRow(referenceDialogLabel(QStringLiteral("labelY"), tr("Y"), this), m_y);
    layout->addLayout(form);
    layout->addStretch();
    QDialogButtonBox *buttons = referenceDialogOkCancel(this);
    layout->addWidget(buttons);
    referenceDialogGateOk(this, buttons->button(QDialogButtonBox::Ok));
}

AddPhotopicDialog::~AddPhotopicDialog() = default;

Spectrane::Tristimulus AddPhotopicDialog::tristimulus() const
{
    return Spectrane::Tristimulus::fromY(Utils::TypedFieldValidator::numberOf(m_y, 0.0));
}

void AddPhotopicDialog::setTristimulus(Spectrane::Tristimulus const &value)
{
    m_y->setText(Numbers::TypedNumber::numberText(value.Y(), 'g', 6));
}

Meter::IReadingPtr AddPhotopicDialog::reading() const
{
    if (m_reading)
        return m_reading;
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        tristimulus(), Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
}

void AddPhotopicDialog::setReading(Meter::IReadingPtr reading)
{
    m_reading = reading;
    m_y->setEnabled(!reading);
}

QString AddPhotopicDialog::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddPhotopicDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddPhotopicDialog::allowName() const
{
    return m_allowName;
}

void AddPhotopicDialog::setAllowName(bool allow)
{
    m_allowName = allow;
    m_nameLabel->setVisible(allow);
    m_name->setVisible(allow);
}

void AddPhotopicDialog::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.endGroup();
}

void AddPhotopicDialog::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    settings.endGroup();
}

} // namespace Pexaro

AddReferenceDialog::AddReferenceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddReferenceDialog"));
    setWindowTitle(tr("Add measurement"));
    resize(257, 216);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_name = field(QStringLiteral("lineEditName"), this);
    m_name->setPlaceholderText(tr("Enter a name"));
    m_normalize = new QCheckBox(tr("Normalize"), this);
    m_normalize->setObjectName(QStringLiteral("checkBoxNormalize"));
    m_factor = field(QStringLiteral("lineEditFactor"), this);
    m_factor->setPlaceholderText(Numbers::TypedNumber::numberText(1.0, 'f', 2));
    m_factor->setEnabled(m_normalize->isChecked());
    connect(m_normalize, &QCheckBox::toggled, m_factor, &QLineEdit::setEnabled);
    // A factor is a number above 0, kept as typed; empty is 1 (the
    // placeholder), anything else refused with its reason, never made 1.
    auto *factor = Utils::TypedFieldValidator::number(Limits::factor(), this);
    factor->setEmptyAllowed(true);
    Utils::TypedField::check(m_factor, factor);
    form->addRow(referenceDialogLabel(QStringLiteral("labelName"), tr("Name"), this), m_name);
    form->addRow(m_normalize, m_factor);
    m_content = referenceDialogLabel(QStringLiteral("labelReadingContent"), QString(), this);
    m_content->setFrameShape(QFrame::StyledPanel);
    m_content->setAlignment(Qt::AlignCenter);
    layout->addLayout(form);
    layout->addWidget(m_content);
    layout->addStretch();
    QDialogButtonBox *buttons = referenceDialogOkCancel(this);
    layout->addWidget(buttons);
    referenceDialogGateOk(this, buttons->button(QDialogButtonBox::Ok));
}

AddReferenceDialog::~AddReferenceDialog() = default;

void AddReferenceDialog::setReading(Meter::IReadingPtr reading)
{
    m_reading = reading;
    auto tristimulusReading = reading.dynamicCast<Colorimeter::ITristimulusReading>();
    if (!tristimulusReading) {
        m_content->clear();
        m_content->hide();
        return;
    }
    Spectrane::Tristimulus const t
        = tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    m_content->setText(
        QStringLiteral("<b>Measurement:</b><p><b>Y:</b> %1 <br/><b>x:</b> %2 <br/><b>y:</b> %3</p>")
            .arg(Numbers::TypedNumber::numberText(t.Y(), 'g', 6),
                 Numbers::TypedNumber::numberText(xy.x(), 'f', 4),
                 Numbers::TypedNumber::numberText(xy.y(), 'f', 4)));
    m_content->show();
}

Meter::IReadingPtr AddReferenceDialog::reading() const
{
    return m_reading;
}

QString AddReferenceDialog::name() const
{
    return m_name->text().isEmpty() ? QStringLiteral("Tristimulus") : m_name->text();
}

void AddReferenceDialog::setName(QString const &name)
{
    m_name->setText(name);
}

bool AddReferenceDialog::isNameEnabled() const
{
    return m_name->isEnabled();
}

void AddReferenceDialog::setNameEnabled(bool enabled)
{
    m_name->setEnabled(enabled);
}

double AddReferenceDialog::factor() const
{
    if (m_factor->text().isEmpty())
        return 1.0;
    double const value = Utils::TypedFieldValidator::numberOf(m_factor, 0.0);
    return value > 0 && std::isfinite(value) ? value : 1.0;
}

void AddReferenceDialog::setFactor(double factor)
{
    m_factor->setText(Numbers::TypedNumber::numberText(factor, 'g', 6));
}

bool AddReferenceDialog::isFactorEnabled() const
{
    return m_normalize->isChecked();
}

void AddReferenceDialog::setFactorEnabled(bool enabled)
{
    m_normalize->setChecked(enabled);
}

bool AddReferenceDialog::isFactorVisible() const
{
    return !m_factor->isHidden();
}

void AddReferenceDialog::setFactorVisible(bool visible)
{
    m_normalize->setVisible(visible);
    m_factor->setVisible(visible);
}
