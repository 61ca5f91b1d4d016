#pragma once

#include <colorimeter/lampdata.h>
#include <spectrane/spectra/spectrum.h>

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace Calibrator {

class Ui_AddLightSourceDialog
{
public:
    QVBoxLayout *verticalLayout;
    QFormLayout *formLayoutLightSource;
    QLabel *labelSource;
    QLineEdit *lineEditSpectrum;
    QLabel *labelSourceError;
    QPushButton *pushButtonSelectSource;
    QLabel *labelName;
    QLineEdit *lineEditName;
    QLabel *labelNameError;
    QLabel *labelType;
    QComboBox *comboBoxRadiometricType;
    QLabel *labelTypeError;
    QLabel *labelCalibrationDue;
    QDateTimeEdit *dateEditCalibrationDue;
    QLabel *labelCalibrationDueError;
    QLabel *labelNotes;
    QTextEdit *textEditNotes;
    // Why the chosen file gave no spectrum, and the layout that is read.
    // What is still missing, in words: the marks' tool tips, seen without
    // hovering.
    QLabel *labelRefusals;
    QLabel *labelSourceProblem;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// One new reference light source: name, radiometric type, a spectrum read
// from a text file, a calibration due date and notes. Each missing or wrong
// entry is marked; Ok only while all four required entries pass.
class AddLightSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddLightSourceDialog(QWidget *parent = nullptr,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddLightSourceDialog() override;

    Colorimeter::LampData lightSource() const;
    void setLightSource(Colorimeter::LampData const &lampData);
    void displayLightSource();
    Ui_AddLightSourceDialog *form() const { return ui; }

public slots:
    void nameChanged();
    void notesChanged();
    void dateChanged();
    void radiometricTypeChanged(int index);
    void selectSpectralFile();
    // False when the file gave no spectrum; *unreadable then holds why the
    // file could not be read at all, empty when it was read but held none.
    bool loadSpectrumFromFile(QString const &fileName, QString *unreadable = nullptr);
    void validate();

private:
    Ui_AddLightSourceDialog *ui;
    Colorimeter::LampData m_lightSource;
    Spectrane::RadiometricType m_type = Spectrane::RadiometricType(-1);
    Spectrane::Spectrum m_spectrum;
};

} // namespace Calibrator
