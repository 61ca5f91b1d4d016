#pragma once

#include <meter/ireading.h>

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace Spectrane {
class Tristimulus;
}

namespace Utils {
class TypedFieldValidator;
}

namespace Pexaro {

// How a tristimulus value is entered or shown: X, Y, Z, or luminance with a
// CIE 1931 x, y, CIE 1960 u, v or CIE 1976 u', v' chromaticity.
enum TristimulusEditorDataType : int { XYZ = 0, Yxy = 1, Yuv = 2, Yupvp = 3 };

// Enters a tristimulus value in one of the four forms. OK is offered only
// while the entry makes a finite value (no chromaticity denominator of 0).
class AddTristimulusDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddTristimulusDialog(QWidget *parent = nullptr,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddTristimulusDialog() override;

    void setTristimulusType(TristimulusEditorDataType kind);
    TristimulusEditorDataType tristimulusType() const;
    Spectrane::Tristimulus tristimulus() const;
    void setTristimulus(Spectrane::Tristimulus const &value);
    Meter::IReadingPtr reading() const;
    void setReading(Meter::IReadingPtr reading);
    QString name() const;
    void setName(QString const &name);
    bool allowName() const;
    void setAllowName(bool allow);
    void saveSettings();
    void restoreSettings();

private slots:
    void tristimulusTypeChanged(int id);
    void updateAcceptable();

private:
    QButtonGroup *m_group;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QLabel *m_labels[3];
    QLineEdit *m_fields[3];
    QDialogButtonBox *m_buttons;
    Utils::TypedFieldValidator *m_chromaticityValidator;
    Utils::TypedFieldValidator *m_valueValidator;
    Meter::IReadingPtr m_reading;
    bool m_allowName = true;
    TristimulusEditorDataType m_kind = Yxy;
};

// Enters a luminance alone.
class AddPhotopicDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddPhotopicDialog(QWidget *parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddPhotopicDialog() override;

    Spectrane::Tristimulus tristimulus() const;
    void setTristimulus(Spectrane::Tristimulus const &value);
    Meter::IReadingPtr reading() const;
    void setReading(Meter::IReadingPtr reading);
    QString name() const;
    void setName(QString const &name);
    bool allowName() const;
    void setAllowName(bool allow);
    void saveSettings();
    void restoreSettings();

private:
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QLineEdit *m_y;
    Utils::TypedFieldValidator *m_valueValidator;
    Meter::IReadingPtr m_reading;
    bool m_allowName = true;
};

} // namespace Pexaro

// Names an existing reading for the reference list, shows its Y, x, y and,
// when shown, its normalising switch and factor.
class AddReferenceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddReferenceDialog(QWidget *parent = nullptr);
    ~AddReferenceDialog() override;

    void setReading(Meter::IReadingPtr reading);
    Meter::IReadingPtr reading() const;
    QString name() const;
    void setName(QString const &name);
    bool isNameEnabled() const;
    void setNameEnabled(bool enabled);
    double factor() const;
    void setFactor(double factor);
    bool isFactorEnabled() const;
    void setFactorEnabled(bool enabled);
    bool isFactorVisible() const;
    void setFactorVisible(bool visible);

private:
    QLineEdit *m_name;
    QCheckBox *m_normalize;
    QLineEdit *m_factor;
    QLabel *m_content;
    Meter::IReadingPtr m_reading;
};
