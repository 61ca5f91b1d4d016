/*
 * Collects a lamp's reference record from the form and lets OK through once it is complete. Each
 * field's slot writes its value into m_lightSource and, the notes apart, ends in validate(), which
 * looks at the whole form again. The spectrum and its type are also kept apart from the record,
 * because the record takes the two together and either can change alone.
 */
#include "addlampdialog.h"

#include "addlightsourcedialog.h"
#include "lampdatalistwidget.h"

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextEdit>

namespace Calibrator {

AddLampDialog::AddLampDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_AddLampDialog)
{
    ui->setupUi(this);
    // The item index is the type plus one: -1 lands at index 0 and type 2 at index 3. validate()
    // relies on this when it takes an index above 0 as a real type.
    for (int type = -1; type <= 3; ++type)
        ui->comboBoxRadiometricType->addItem(LampDataListWidget::typeWord(type), type);
    ui->dateEditCalibrationDue->setDateTime(QDateTime::currentDateTime());
    // A typed due date stays as typed; a text that is no date is refused
    // with the reason under the field, and OK waits.
    connect(Utils::TypedField::check(ui->dateEditCalibrationDue),
            &Utils::TypedField::acceptedChanged, this, [this] { validate(); });
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    // textEdited comes from typing alone; a name set by code does not pass through nameChanged().
    connect(ui->lineEditName, &QLineEdit::textEdited, this, &AddLampDialog::nameChanged);
    connect(ui->comboBoxRadiometricType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AddLampDialog::radiometricTypeChanged);
    connect(ui->pushButtonSelectSource, &QPushButton::clicked, this,
            &AddLampDialog::selectSpectralFile);
    connect(ui->dateEditCalibrationDue, &QDateTimeEdit::dateTimeChanged, this, [this] {
        m_lightSource.setCalibrationDue(ui->dateEditCalibrationDue->dateTime());
        validate();
    });
    connect(ui->textEditDescription, &QTextEdit::textChanged, this,
            [this] { m_lightSource.setNotes(ui->textEditDescription->toPlainText()); });
}

AddLampDialog::~AddLampDialog()
{
    // Hidden while whole: a due date still being typed is taken as the
    // field loses the focus, by this dialog's slots, which a dialog half
    // destroyed no longer has.
    hide();
    delete ui;
}

Colorimeter::LampData AddLampDialog::lightSource() const
{
    return m_lightSource;
}

void AddLampDialog::setLightSource(Colorimeter::LampData const &lampData)
{
    if (lampData != m_lightSource)
        m_lightSource = lampData;
}

void AddLampDialog::nameChanged()
{
    m_lightSource.setName(ui->lineEditName->text());
    validate();
}

void AddLampDialog::radiometricTypeChanged(int index)
{
    QVariant const data = ui->comboBoxRadiometricType->itemData(index);
    // With no item selected the index is -1 and the data invalid, which gives type -1 like the
    // first entry.
    m_type = Spectrane::RadiometricType(data.isValid() ? data.toInt() : -1);
    m_lightSource.setSpectrum(m_spectrum, m_type);
    validate();
}

void AddLampDialog::selectSpectralFile()
{
    // A stored value that is empty or not a text falls back to the documents folder.
    QVariant const stored = QSettings().value(QStringLiteral("LightSourceDefaultPath"));
    QString const folder = stored.type() == QVariant::String && !stored.toString().isEmpty()
        ? stored.toString()
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString const path = Utils::openFileName(this, tr("Open Spectral File"), folder,
                                             tr("Comma Separated Values (*.csv *.txt)"));
    // A cancelled question keeps the spectrum that was loaded.
    if (path.isEmpty())
        return;
    loadSpectrumFromFile(path);
}

bool AddLampDialog::loadSpectrumFromFile(QString const &path)
{
    QString name;
    QString reason;
    // Replaces the earlier spectrum even when the read fails, so after a bad file OK stays off
    // until a valid one is loaded.
    m_spectrum = Spectrane::Spectrum::fromFile(path, name, &reason);
    if (!reason.isEmpty())
        Utils::tell(this, QMessageBox::Warning, tr("Open Spectral File"),
                    tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), reason));
    m_lightSource.setSpectrum(m_spectrum, m_type);
    bool const valid = m_spectrum.isValid();
    ui->lineEditSource->setText(m_spectrum.isEmpty() ? QStringLiteral("None")
                                    : valid          ? QFileInfo(path).fileName()
                                                     : QStringLiteral("Error"));
    // A file that gave no valid spectrum does not change where the next chooser starts.
    if (valid)
        QSettings().setValue(QStringLiteral("LightSourceDefaultPath"),
                             QFileInfo(path).absoluteFilePath());
    validate();
    return valid;
}

void AddLampDialog::validate()
{
    QString const name = ui->lineEditName->text();
    // The due date must lie after today, so the current date set at construction is refused and
    // tomorrow is the first that passes.
    bool const valid = !name.isEmpty() && name != QLatin1String("None")
        && ui->comboBoxRadiometricType->currentIndex() > 0 && m_spectrum.isValid()
        && ui->dateEditCalibrationDue->dateTime().date() > QDate::currentDate()
        && Utils::TypedField::refusal(ui->dateEditCalibrationDue).isEmpty();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
}

} // namespace Calibrator
