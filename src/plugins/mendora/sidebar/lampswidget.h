#pragma once

#include <colorimeter/lampdata.h>
#include <corvane/readingstandardmodel.h>
#include <lamp/ilamp.h>
#include <meter/ireading.h>
#include <spectrane/spectrum.h>
#include <utils/toolbarwidget.h>

#include <QDialog>
#include <QStyledItemDelegate>

#include <memory>

class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace Application {
class IApplication;
class LampManager;
} // namespace Application

namespace Calibrator {

class LampListWidget;

namespace Internal {

class LampListWidgetPrivate;
class LampsWidgetPrivate;

// The lamp list's rows: drags carry the row's reading, a dropped reading
// goes to the list.
class LampReadingStandardModel : public Application::ReadingStandardModel
{
    Q_OBJECT

public:
    explicit LampReadingStandardModel(LampListWidget *owner);
    void updateDropItem(int row, QVariant const &reading) override;

private:
    LampListWidget *m_owner;
};

// A lamp row: icon, numbered title and a grey description; a disabled row
// is drawn greyed.
class LampListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LampListDelegate(QObject *parent = nullptr);
    void setShowIcon(bool show) { m_showIcon = show; }
    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

private:
    bool m_showIcon = true;
};

} // namespace Internal

// The controllable lamps of the lamp registry, one row each, kept as lamps
// come and go; Remove asks by the lamp's model and serial number.
class LampListWidget : public QWidget
{
    Q_OBJECT

public:
    enum Roles {
        ReadingRole = Qt::UserRole,
        LampRole = Qt::UserRole + 1,
        TitleRole = Qt::UserRole + 4,
        IconRole = Qt::UserRole + 5,
        DescriptionRole = Qt::UserRole + 6,
        DisabledRole = Qt::UserRole + 7
    };

    explicit LampListWidget(Application::LampManager *manager, QWidget *parent = nullptr);
    ~LampListWidget() override;

    Lamp::LampPtr selectedLamp() const;
    void setSelectedLamp(Lamp::LampPtr const &lamp);
    static QString lampName(Lamp::LampPtr const &lamp);

signals:
    void canDelete(bool enable);

public slots:
    void maybeRemoveLamp();
    void removeLamp(int result);
    void onLampAdded(Lamp::LampPtr const &lamp);
    void onLampRemoved(Lamp::LampPtr const &lamp);
    void lampsSelectionChanged(QModelIndex const &current, QModelIndex const &previous);
    void lampItemClicked(QModelIndex const &index);
    void updateLamps();
    void updateLamps(QList<Lamp::LampPtr> const &lamps);
    void addReading(Meter::IReadingPtr reading);

private:
    std::unique_ptr<Internal::LampListWidgetPrivate> d;
};

class Ui_AddLampDialog
{
public:
    QVBoxLayout *verticalLayout;
    QFormLayout *formLayoutLightSource;
    QLabel *labelName;
    QLineEdit *lineEditName;
    QLabel *labelType;
    QComboBox *comboBoxRadiometricType;
    QLabel *labelCalibrationDue;
    QDateTimeEdit *dateEditCalibrationDue;
    QLabel *labelDescription;
    QTextEdit *textEditDescription;
    QLabel *labelSource;
    QHBoxLayout *horizontalLayout;
    QLineEdit *lineEditSource;
    QPushButton *pushButtonSelectSource;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// A lamp's reference record: name, radiometric type, due date, description
// and spectral file; OK only for a complete record, checked as in the
// add-light-source dialog.
class AddLampDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddLampDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddLampDialog() override;

    Colorimeter::LampData lightSource() const;
    void setLightSource(Colorimeter::LampData const &lampData);
    Ui_AddLampDialog *form() const { return ui; }

public slots:
    void nameChanged();
    void radiometricTypeChanged(int index);
    void selectSpectralFile();
    bool loadSpectrumFromFile(QString const &path);

private:
    void validate();

    Ui_AddLampDialog *ui;
    Colorimeter::LampData m_lightSource;
    Spectrane::RadiometricType m_type = Spectrane::RadiometricType(-1);
    Spectrane::Spectrum m_spectrum;
};

// The LAMPS panel: the lamp list with Add (a lamp's reference record for
// the light-source library) and Remove.
class LampsWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit LampsWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~LampsWidget() override;

    LampListWidget *list() const;
    QAction *addAction() const;
    QAction *removeAction() const;

public slots:
    void addLamp();
    void canDeleteLamp(bool enable);
    bool loadSpectrumFromFile(QString const &path);
    bool loadLamp();
    void aboutToShowOptionsMenu();

private:
    void restoreSettings();
    void saveSettings();

    std::unique_ptr<Internal::LampsWidgetPrivate> d;
};

} // namespace Calibrator
