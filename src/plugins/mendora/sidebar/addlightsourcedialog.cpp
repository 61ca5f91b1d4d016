#include "addlightsourcedialog.h"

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
#include <QStringList>
#include <QTextEdit>

namespace Calibrator {

namespace {

QString lightSourceDefaultFolder()
{
    QVariant const stored = QSettings().value(QStringLiteral("LightSourceDefaultPath"));
    // A value of another kind than a text reads as the default.
    if (stored.type() == QVariant::String && !stored.toString().isEmpty())
        return stored.toString();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

AddLightSourceDialog::AddLightSourceDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_AddLightSourceDialog)
{
    ui->setupUi(this);
    // The marks keep their room while hidden: a mark coming or going moves
    // nothing.
    for (QLabel *mark : { ui->labelSourceError, ui->labelNameError, ui->labelTypeError,
                          ui->labelCalibrationDueError }) {
        QSizePolicy kept = mark->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(kept);
    }
    // As high as the four reasons: the buttons below stay where they are
    // as reasons come and go.
    ui->labelRefusals->setMinimumHeight(4 * ui->labelRefusals->fontMetrics().lineSpacing() + 2);
    ui->labelSourceProblem->hide();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    ui->comboBoxRadiometricType->addItem(QDialog::tr("None"), -1);
    ui->comboBoxRadiometricType->addItem(QDialog::tr("Radiance"), 0);
    ui->comboBoxRadiometricType->addItem(QDialog::tr("Irradiance"), 1);
    ui->comboBoxRadiometricType->addItem(QDialog::tr("Radiant Intensity"), 2);
    ui->comboBoxRadiometricType->addItem(QDialog::tr("Radiant Flux"), 3);
    ui->lineEditName->setPlaceholderText(tr("Enter a name"));
    ui->dateEditCalibrationDue->setDateTime(QDateTime::currentDateTime());
    // A typed due date stays as typed; a text that is no date is refused
    // with the reason under the field, and OK waits.
    connect(Utils::TypedField::check(ui->dateEditCalibrationDue),
            &Utils::TypedField::acceptedChanged, this, [this] { validate(); });
    connect(ui->lineEditName, &QLineEdit::textEdited, this, &AddLightSourceDialog::nameChanged);
    connect(ui->textEditNotes, &QTextEdit::textChanged, this, &AddLightSourceDialog::notesChanged);
    connect(ui->dateEditCalibrationDue, &QDateTimeEdit::dateTimeChanged, this,
            &AddLightSourceDialog::dateChanged);
    connect(ui->comboBoxRadiometricType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AddLightSourceDialog::radiometricTypeChanged);
    connect(ui->pushButtonSelectSource, &QPushButton::clicked, this,
            &AddLightSourceDialog::selectSpectralFile);
    validate();
}

AddLightSourceDialog::~AddLightSourceDialog()
{
    // Hidden while whole: a due date still being typed is taken as the
    // field loses the focus, by this dialog's slots, which a dialog half
    // destroyed no longer has.
    hide();
    delete ui;
}

Colorimeter::LampData AddLightSourceDialog::lightSource() const
{
    return m_lightSource;
}

void AddLightSourceDialog::setLightSource(Colorimeter::LampData const &lampData)
{
    if (!(lampData != m_lightSource))
        return;
    m_lightSource = lampData;
    m_spectrum = lampData.spectrum();
    m_type = lampData.type();
    displayLightSource();
}

void AddLightSourceDialog::displayLightSource()
{
    Spectrane::Spectrum const spectrum = m_lightSource.spectrum();
    if (spectrum.isEmpty())
        ui->lineEditSpectrum->setText(QStringLiteral("None"));
    else if (spectrum.isValid())
        ui->lineEditSpectrum->setText(tr("%1 to %2 every %3 nm.")
                                          .arg(spectrum.start())
                                          .arg(spectrum.end())
                                          .arg(spectrum.delta()));
    else
        ui->lineEditSpectrum->setText(QStringLiteral("Error"));
    ui->lineEditName->setText(m_lightSource.name());
    {
        QSignalBlocker blocker(ui->textEditNotes);
        ui->textEditNotes->setPlainText(m_lightSource.notes());
    }
    ui->comboBoxRadiometricType->setCurrentIndex(
        ui->comboBoxRadiometricType->findData(int(m_type)));
}

void AddLightSourceDialog::validate()
{
    bool valid = true;
    QStringList reasons;
    auto check = [&valid, &reasons](QLabel *mark, bool passes, char const *tip) {
        mark->setVisible(!passes);
        mark->setToolTip(passes ? QString() : QString::fromLatin1(tip));
        if (!passes)
            reasons << QString::fromLatin1(tip);
        valid = valid && passes;
    };
    QString const name = ui->lineEditName->text();
    check(ui->labelNameError, !name.isEmpty() && name != QLatin1String("None"),
          "A valid name for the lamp data is required");
    check(ui->labelTypeError, ui->comboBoxRadiometricType->currentIndex() > 0,
          "A radiometic type selection is required");
    check(ui->labelSourceError, m_spectrum.isValid(), "A valid spectral source is required");
    check(ui->labelCalibrationDueError,
          ui->dateEditCalibrationDue->dateTime().date() > QDate::currentDate()
              && Utils::TypedField::refusal(ui->dateEditCalibrationDue).isEmpty(),
          "Please set a future calibration due date");
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
    // Read without hovering over each mark: why OK is off.
    ui->labelRefusals->setText(reasons.join(QLatin1Char('\n')));
}

void AddLightSourceDialog::nameChanged()
{
    m_lightSource.setName(ui->lineEditName->text());
    validate();
}

void AddLightSourceDialog::notesChanged()
{
    m_lightSource.setNotes(ui->textEditNotes->toPlainText());
}

void AddLightSourceDialog::dateChanged()
{
    m_lightSource.setCalibrationDue(ui->dateEditCalibrationDue->dateTime());
    validate();
}

void AddLightSourceDialog::radiometricTypeChanged(int index)
{
    QVariant const data = ui->comboBoxRadiometricType->itemData(index);
    m_type = Spectrane::RadiometricType(data.isValid() ? data.toInt() : -1);
    m_lightSource.setSpectrum(m_spectrum, m_type);
    validate();
}

void AddLightSourceDialog::selectSpectralFile()
{
    QString const fileName
        = Utils::openFileName(this, tr("Open Spectral File"), lightSourceDefaultFolder(),
                              tr("Comma Separated Values (*.csv *.txt)"));
    // A cancelled question keeps the spectrum that was loaded.
    if (fileName.isEmpty())
        return;
    QFileInfo const info(fileName);
    QString unreadable;
    // A file that gives no spectrum says why, with the layout that is read:
    // a table of wavelength and value pairs is not that layout.
    if (loadSpectrumFromFile(fileName, &unreadable)) {
        ui->labelSourceProblem->clear();
        ui->labelSourceProblem->hide();
    } else {
        QString const name = QDir::toNativeSeparators(info.fileName());
        ui->labelSourceProblem->setText(
            unreadable.isEmpty()
                ? tr("%1 holds no spectrum that can be read. The file must give a name, then "
                     "the first wavelength, the last wavelength and the step in nm, then one "
                     "value for every wavelength from the first to the last, separated by commas "
                     "or line breaks; for example: Lamp A, 380, 780, 5 and 81 values. A table "
                     "of wavelength and value pairs is not read.")
                      .arg(name)
                : tr("%1 could not be read: %2").arg(name, unreadable));
        ui->labelSourceProblem->show();
    }
    displayLightSource();
    validate();
}

bool AddLightSourceDialog::loadSpectrumFromFile(QString const &fileName, QString *unreadable)
{
    QString name;
    QString reason;
    QFileInfo const info(fileName);
    // Only a regular spectral file of a few megabytes at most is read; any
    // other is refused at once, and the user is told why.
    m_spectrum = Spectrane::Spectrum::fromFile(fileName, name, &reason);
    if (unreadable)
        *unreadable = reason;
    if (!reason.isEmpty())
        Utils::tell(this, QMessageBox::Warning, tr("Open Spectral File"),
                    tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(fileName), reason));
    // Only a file that gives a spectrum names the light source: the name
    // of a refused one would stay on a light source it is not.
    if (m_lightSource.name().isEmpty() && m_spectrum.isValid())
        m_lightSource.setName(name.trimmed().isEmpty() ? info.fileName() : name.trimmed());
    m_lightSource.setSpectrum(m_spectrum, m_type);
    if (!m_spectrum.isValid())
        return false;
    QSettings().setValue(QStringLiteral("LightSourceDefaultPath"), info.absoluteFilePath());
    return true;
}

} // namespace Calibrator
