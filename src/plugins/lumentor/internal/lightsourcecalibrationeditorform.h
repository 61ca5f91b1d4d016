/*
 * Builds the widgets of a calibration editor in code: a title, a stack of two pages and a row of
 * buttons below them. One call of setupUi() creates the whole tree under the given form, fills the
 * members with pointers into it and sets the texts in the language of that moment. The object
 * names given on the way matter at the end, when the form's slots are connected by those names.
 * What is shown, enabled or filled in later is left to the user of the class.
 */
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Lumentor {

// Holds plain pointers and owns nothing: the widgets and layouts belong to the Qt parent tree
// under the form and die with it. There is no constructor, so the pointers have no defined value
// until setupUi() has run, and they dangle once the form is gone.
class Ui_LightSourceCalibrationEditor
{
public:
    QVBoxLayout *verticalLayout;
    QWidget *widgetTitle;
    QHBoxLayout *horizontalLayoutTitle;
    QLabel *labelTitle;
    QStackedWidget *stackedWidget;
    QWidget *pageSelectLamp;
    QVBoxLayout *verticalLayoutSelectLamp;
    QWidget *widgetSelectLampWarning;
    QHBoxLayout *horizontalLayoutWarning;
    QLabel *labelSelectLampWarningIcon;
    QLabel *labelLightSourceMessage;
    QHBoxLayout *horizontalLayoutLightSource;
    QGroupBox *groupBoxLightSource;
    QHBoxLayout *horizontalLayoutModels;
    QComboBox *comboBoxModels;
    QPushButton *pushButtonConnect;
    QPushButton *pushButtonLampSetup;
    QWidget *widgetLightSource;
    QWidget *widgetBackup;
    QHBoxLayout *horizontalLayoutBackup;
    QLabel *labelBackupStatus;
    QToolButton *toolButtonBackup;
    QWidget *pageTargetCurrent;
    QHBoxLayout *horizontalLayoutTarget;
    QVBoxLayout *verticalLayoutLeft;
    QHBoxLayout *horizontalLayoutMessage;
    QLabel *labelMeasurementIcon;
    QLabel *labelMeasurementMessage;
    QHBoxLayout *horizontalLayoutMode;
    QRadioButton *radioButtonPartialCalibration;
    QRadioButton *radioButtonCompleteCalibration;
    QButtonGroup *buttonGroupCalibrationMode;
    QLabel *labelTarget;
    QFormLayout *formLayoutTarget;
    QLineEdit *lineEditTargetColorTemp;
    QPushButton *pushButtonEditCCT;
    QLineEdit *lineEditCurrentReading;
    QLabel *labelColorTemperature;
    QTableWidget *tableWidgetColorTemp;
    QLabel *labelUnitsLinearity;
    QFormLayout *formLayoutLinearity;
    QLineEdit *lineEditReferenceCurrent;
    QLineEdit *lineEditReferenceLuminance;
    QRadioButton *radioButtonUnits1;
    QRadioButton *radioButtonUnits2;
    QButtonGroup *buttonGroupLuminanceUnits;
    QVBoxLayout *verticalLayoutRight;
    QGroupBox *groupBoxSetup;
    QLabel *labelSetup;
    QGroupBox *groupBox;
    QLabel *labelReading;
    QTableWidget *tableWidgetReading;
    QToolButton *toolButtonCapture;
    QHBoxLayout *horizontalLayoutButtons;
    QPushButton *pushButtonCancel;
    QPushButton *pushButtonPrevious;
    QPushButton *pushButtonNext;
    QPushButton *pushButtonFinish;

    // Call it once, with a form that has no layout yet: Qt refuses a second top layout on a
    // widget, and a second call would also overwrite the pointers to the first set of widgets.
    void setupUi(QWidget *form)
    {
        // This class is no QObject, so it has no tr() of its own. The texts are looked up under
        // this fixed context; if the string changes, translations filed under it are no longer
        // found and the English text shows.
        auto tr = [](char const *text) {
            return QCoreApplication::translate("Lumentor::LightSourceCalibrationEditor", text);
        };
        auto named
            = [](QObject *object, char const *name) { object->setObjectName(QLatin1String(name)); };
        // Puts an edit, an optional unit label and an optional further widget side by side. The
        // layout is returned without a parent, so the caller must add it to another layout, which
        // then owns it. With unit "A" and a null extra it holds two widgets; with an empty unit
        // and a null extra it holds the edit alone.
        auto row = [](QWidget *parent, QLineEdit *edit, QString const &unit, QWidget *extra) {
            auto *box = new QHBoxLayout();
            box->addWidget(edit);
            if (!unit.isEmpty())
                box->addWidget(new QLabel(unit, parent));
            if (extra)
                box->addWidget(extra);
            return box;
        };
        // A name the caller has already given is kept, so lookups and style rules that use it go
        // on working.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Lumentor__LightSourceCalibrationEditor"));
        form->resize(969, 580);
        form->setWindowTitle(tr("Form"));
        verticalLayout = new QVBoxLayout(form);
        named(verticalLayout, "verticalLayout");
        // Without margins the title and the pages reach the form's edges; the button row at the
        // bottom brings margins of its own.
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        widgetTitle = new QWidget(form);
        named(widgetTitle, "widgetTitle");
        widgetTitle->setStyleSheet(QStringLiteral("None"));
        // A layout built with a widget as its argument is installed on that widget at once, so no
        // setLayout() call follows here or in the like places below.
        horizontalLayoutTitle = new QHBoxLayout(widgetTitle);
        labelTitle = new QLabel(tr("Light Source Calibration"), widgetTitle);
        named(labelTitle, "labelTitle");
        QFont titleFont;
        titleFont.setPointSize(16);
        titleFont.setBold(true);
        titleFont.setWeight(75);
        labelTitle->setFont(titleFont);
        labelTitle->setStyleSheet(QStringLiteral("color:white"));
        horizontalLayoutTitle->addWidget(labelTitle);
        verticalLayout->addWidget(widgetTitle);

        stackedWidget = new QStackedWidget(form);
        named(stackedWidget, "stackedWidget");

        // Page 0: the light source.
        pageSelectLamp = new QWidget();
        named(pageSelectLamp, "pageSelectLamp");
        verticalLayoutSelectLamp = new QVBoxLayout(pageSelectLamp);
        widgetSelectLampWarning = new QWidget(pageSelectLamp);
        named(widgetSelectLampWarning, "widgetSelectLampWarning");
        horizontalLayoutWarning = new QHBoxLayout(widgetSelectLampWarning);
        labelSelectLampWarningIcon = new QLabel(widgetSelectLampWarning);
        named(labelSelectLampWarningIcon, "labelSelectLampWarningIcon");
        labelSelectLampWarningIcon->setMaximumSize(32, 32);
        labelSelectLampWarningIcon->setPixmap(
            QPixmap(QStringLiteral(":/calibrator/images/warning.png")));
        // Stretches the picture to the label, whose size is capped at 32 by 32 above; without it a
        // larger picture would be cut off instead of shrunk.
        labelSelectLampWarningIcon->setScaledContents(true);
        labelSelectLampWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        horizontalLayoutWarning->addWidget(labelSelectLampWarningIcon);
        labelLightSourceMessage = new QLabel(
            tr("A connection to a light source is required to proceed."), widgetSelectLampWarning);
        named(labelLightSourceMessage, "labelLightSourceMessage");
        // The stretch factor gives the message the spare width, so the icon stays beside it on the
        // left.
        horizontalLayoutWarning->addWidget(labelLightSourceMessage, 1);
        verticalLayoutSelectLamp->addWidget(widgetSelectLampWarning);

        // Has no parent until it is added to the page's layout further down. The widgets for it
        // are therefore created with the page as their parent.
        horizontalLayoutLightSource = new QHBoxLayout();
        groupBoxLightSource = new QGroupBox(tr("Light Source"), pageSelectLamp);
        named(groupBoxLightSource, "groupBoxLightSource");
        horizontalLayoutModels = new QHBoxLayout(groupBoxLightSource);
        // Comes before the controls, so that the spare width gathers on their left and they sit at
        // the right end of the box.
        horizontalLayoutModels->addStretch();
        comboBoxModels = new QComboBox(groupBoxLightSource);
        named(comboBoxModels, "comboBoxModels");
        horizontalLayoutModels->addWidget(comboBoxModels);
        // The box is still empty here; with this policy its width follows the entries that are put
        // in later.
        comboBoxModels->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Created with the longer English text on purpose: the size hint taken below is that of
        // the text the button holds at that moment.
        pushButtonConnect = new QPushButton(tr("Disconnect"), groupBoxLightSource);
        named(pushButtonConnect, "pushButtonConnect");
        // Wide enough for either text.
        pushButtonConnect->setMinimumSize(pushButtonConnect->sizeHint());
        // Has to follow the setting of the minimum size. With "Connect" set first, the hint would
        // be too narrow for "Disconnect", and the button would change its width when the text
        // changes.
        pushButtonConnect->setText(tr("Connect"));
        horizontalLayoutModels->addWidget(pushButtonConnect);
        pushButtonLampSetup = new QPushButton(tr("Setup"), groupBoxLightSource);
        named(pushButtonLampSetup, "pushButtonLampSetup");
        horizontalLayoutModels->addWidget(pushButtonLampSetup);
        horizontalLayoutLightSource->addWidget(groupBoxLightSource);
        // Stays empty here and takes the spare width beside the group box.
        widgetLightSource = new QWidget(pageSelectLamp);
        named(widgetLightSource, "widgetLightSource");
        horizontalLayoutLightSource->addWidget(widgetLightSource, 1);
        verticalLayoutSelectLamp->addLayout(horizontalLayoutLightSource);

        widgetBackup = new QWidget(pageSelectLamp);
        named(widgetBackup, "widgetBackup");
        // Disabling the container disables the label and the button in it as well. To allow a
        // backup, enable this widget: enabling toolButtonBackup alone has no effect while its
        // parent is disabled.
        widgetBackup->setEnabled(false);
        horizontalLayoutBackup = new QHBoxLayout(widgetBackup);
        labelBackupStatus = new QLabel(tr("Please back up the light source data before proceeding"),
                                       widgetBackup);
        named(labelBackupStatus, "labelBackupStatus");
        horizontalLayoutBackup->addWidget(labelBackupStatus);
        toolButtonBackup = new QToolButton(widgetBackup);
        named(toolButtonBackup, "toolButtonBackup");
        toolButtonBackup->setText(tr("Backup"));
        toolButtonBackup->setIcon(
            QIcon(QStringLiteral(":/calibrator/images/backup-files-64x49.png")));
        toolButtonBackup->setIconSize(QSize(48, 48));
        toolButtonBackup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        horizontalLayoutBackup->addWidget(toolButtonBackup);
        verticalLayoutSelectLamp->addWidget(widgetBackup);
        // Takes the spare height at the bottom, so the parts above stay together at the top of the
        // page.
        verticalLayoutSelectLamp->addStretch();
        // The page was created without a parent; the stack adopts it here. The order of the
        // addWidget() calls fixes the page numbers, so this page has index 0, and as the first one
        // added it is also the page shown at the start.
        stackedWidget->addWidget(pageSelectLamp);

        // Page 1: the target current.
        pageTargetCurrent = new QWidget();
        named(pageTargetCurrent, "pageTargetCurrent");
        horizontalLayoutTarget = new QHBoxLayout(pageTargetCurrent);
        verticalLayoutLeft = new QVBoxLayout();
        horizontalLayoutMessage = new QHBoxLayout();
        labelMeasurementIcon = new QLabel(pageTargetCurrent);
        named(labelMeasurementIcon, "labelMeasurementIcon");
        labelMeasurementIcon->setPixmap(
            QPixmap(QStringLiteral(":/calibrator/images/warning_14x14.png")));
        horizontalLayoutMessage->addWidget(labelMeasurementIcon);
        labelMeasurementMessage = new QLabel(tr("Once the required color temperature is attained "
                                                "please proceed to the next step."),
                                             pageTargetCurrent);
        named(labelMeasurementMessage, "labelMeasurementMessage");
        horizontalLayoutMessage->addWidget(labelMeasurementMessage, 1);
        verticalLayoutLeft->addLayout(horizontalLayoutMessage);

        horizontalLayoutMode = new QHBoxLayout();
        radioButtonPartialCalibration
            = new QRadioButton(tr("Quick Calibration"), pageTargetCurrent);
        named(radioButtonPartialCalibration, "radioButtonPartialCalibration");
        radioButtonCompleteCalibration
            = new QRadioButton(tr("Complete Calibration"), pageTargetCurrent);
        named(radioButtonCompleteCalibration, "radioButtonCompleteCalibration");
        // The mode buttons and the unit buttons further down share one parent, and radio buttons
        // under one parent exclude each other unless they are in groups. Without the two groups,
        // choosing "fL" would clear "Complete Calibration". Neither mode button is checked here,
        // so checkedButton() of this group is null until one is chosen.
        buttonGroupCalibrationMode = new QButtonGroup(form);
        named(buttonGroupCalibrationMode, "buttonGroupCalibrationMode");
        buttonGroupCalibrationMode->addButton(radioButtonPartialCalibration);
        buttonGroupCalibrationMode->addButton(radioButtonCompleteCalibration);
        horizontalLayoutMode->addWidget(radioButtonPartialCalibration);
        horizontalLayoutMode->addWidget(radioButtonCompleteCalibration);
        horizontalLayoutMode->addStretch();
        verticalLayoutLeft->addLayout(horizontalLayoutMode);

        labelTarget = new QLabel(tr("Target:"), pageTargetCurrent);
        named(labelTarget, "labelTarget");
        verticalLayoutLeft->addWidget(labelTarget);
        formLayoutTarget = new QFormLayout();
        lineEditTargetColorTemp = new QLineEdit(pageTargetCurrent);
        named(lineEditTargetColorTemp, "lineEditTargetColorTemp");
        lineEditTargetColorTemp->setReadOnly(true);
        pushButtonEditCCT = new QPushButton(tr("Edit"), pageTargetCurrent);
        named(pushButtonEditCCT, "pushButtonEditCCT");
        // The row reads edit, unit, button. The unit is written as the UTF-8 bytes of the degree
        // sign, so it needs fromUtf8(), and it does not go through tr(). The escape ends before
        // "K" because K is no hex digit; a letter from A to F in its place would be read as part
        // of the escape, and the literal would have to be split.
        formLayoutTarget->addRow(tr("Target Color Temperature:"),
                                 row(pageTargetCurrent, lineEditTargetColorTemp,
                                     QString::fromUtf8("\xc2\xb0K"), pushButtonEditCCT));
        lineEditCurrentReading = new QLineEdit(pageTargetCurrent);
        named(lineEditCurrentReading, "lineEditCurrentReading");
        lineEditCurrentReading->setReadOnly(true);
        formLayoutTarget->addRow(tr("Lamp Current:"),
                                 row(pageTargetCurrent, lineEditCurrentReading, tr("A"), nullptr));
        verticalLayoutLeft->addLayout(formLayoutTarget);

        // This label gets no object name, so it can be reached through the member but not by a
        // search for a name. The same holds for labelUnitsLinearity below.
        labelColorTemperature = new QLabel(tr("Color Temperature:"), pageTargetCurrent);
        verticalLayoutLeft->addWidget(labelColorTemperature);
        // Six rows and two columns without items: item() returns null for a cell until one is set,
        // so code that reads or fills the table has to create the items first.
        tableWidgetColorTemp = new QTableWidget(6, 2, pageTargetCurrent);
        named(tableWidgetColorTemp, "tableWidgetColorTemp");
        // Stops editing by the user only; the program can still change the cells.
        tableWidgetColorTemp->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidgetColorTemp->setSelectionBehavior(QAbstractItemView::SelectRows);
        tableWidgetColorTemp->setHorizontalHeaderLabels(
            { QString::fromUtf8("Color Temp (\xc2\xb0K)"), tr("Amperes (A)") });
        // The headers count from 1 and the rows from 0, so the row headed "3" is row 2.
        tableWidgetColorTemp->setVerticalHeaderLabels({ "1", "2", "3", "4", "5", "6" });
        verticalLayoutLeft->addWidget(tableWidgetColorTemp);

        labelUnitsLinearity = new QLabel(tr("Units Linearity:"), pageTargetCurrent);
        verticalLayoutLeft->addWidget(labelUnitsLinearity);
        formLayoutLinearity = new QFormLayout();
        lineEditReferenceCurrent = new QLineEdit(pageTargetCurrent);
        named(lineEditReferenceCurrent, "lineEditReferenceCurrent");
        lineEditReferenceCurrent->setReadOnly(true);
        formLayoutLinearity->addRow(
            tr("Target Current:"),
            row(pageTargetCurrent, lineEditReferenceCurrent, tr("A"), nullptr));
        lineEditReferenceLuminance = new QLineEdit(pageTargetCurrent);
        named(lineEditReferenceLuminance, "lineEditReferenceLuminance");
        lineEditReferenceLuminance->setReadOnly(true);
        radioButtonUnits1 = new QRadioButton(tr("cd/m2(nits)"), pageTargetCurrent);
        named(radioButtonUnits1, "radioButtonUnits1");
        // Makes nits the unit chosen at the start. The check is kept when the button joins its
        // group below.
        radioButtonUnits1->setChecked(true);
        radioButtonUnits2 = new QRadioButton(tr("fL"), pageTargetCurrent);
        named(radioButtonUnits2, "radioButtonUnits2");
        buttonGroupLuminanceUnits = new QButtonGroup(form);
        named(buttonGroupLuminanceUnits, "buttonGroupLuminanceUnits");
        buttonGroupLuminanceUnits->addButton(radioButtonUnits1);
        buttonGroupLuminanceUnits->addButton(radioButtonUnits2);
        // The unit is a choice here and not a fixed text, so the row is asked for without a label
        // and the two radio buttons are appended to it.
        auto *luminanceRow = row(pageTargetCurrent, lineEditReferenceLuminance, QString(), nullptr);
        luminanceRow->addWidget(radioButtonUnits1);
        luminanceRow->addWidget(radioButtonUnits2);
        formLayoutLinearity->addRow(tr("Luminance:"), luminanceRow);
        verticalLayoutLeft->addLayout(formLayoutLinearity);
        // The left column has the stretch factor 1 and the right one none, so spare width goes to
        // the left and the right column keeps about its preferred width.
        horizontalLayoutTarget->addLayout(verticalLayoutLeft, 1);

        verticalLayoutRight = new QVBoxLayout();
        groupBoxSetup = new QGroupBox(pageTargetCurrent);
        named(groupBoxSetup, "groupBoxSetup");
        // Kept in a local variable because the group box owns it; the same goes for readingLayout.
        auto *setupLayout = new QVBoxLayout(groupBoxSetup);
        labelSetup = new QLabel(tr("Setup:"), groupBoxSetup);
        named(labelSetup, "labelSetup");
        setupLayout->addWidget(labelSetup);
        verticalLayoutRight->addWidget(groupBoxSetup);
        groupBox = new QGroupBox(pageTargetCurrent);
        named(groupBox, "groupBox");
        auto *readingLayout = new QVBoxLayout(groupBox);
        labelReading = new QLabel(tr("Reading:"), groupBox);
        named(labelReading, "labelReading");
        readingLayout->addWidget(labelReading);
        // Unlike the table on the left, this one starts with no rows and no columns. Both counts
        // have to be set before items are put in, since a cell outside them does not exist.
        tableWidgetReading = new QTableWidget(groupBox);
        named(tableWidgetReading, "tableWidgetReading");
        tableWidgetReading->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidgetReading->setSelectionBehavior(QAbstractItemView::SelectRows);
        readingLayout->addWidget(tableWidgetReading);
        toolButtonCapture = new QToolButton(groupBox);
        named(toolButtonCapture, "toolButtonCapture");
        toolButtonCapture->setText(tr("Measure"));
        toolButtonCapture->setIcon(
            QIcon(QStringLiteral(":/calibrator/images/capture_light_64x64.png")));
        toolButtonCapture->setIconSize(QSize(64, 64));
        toolButtonCapture->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        readingLayout->addWidget(toolButtonCapture);
        verticalLayoutRight->addWidget(groupBox);
        horizontalLayoutTarget->addLayout(verticalLayoutRight);
        // Becomes index 1, after the lamp page.
        stackedWidget->addWidget(pageTargetCurrent);
        // The stretch factor gives the pages the spare height, while the title and the buttons
        // keep theirs.
        verticalLayout->addWidget(stackedWidget, 1);

        horizontalLayoutButtons = new QHBoxLayout();
        horizontalLayoutButtons->setContentsMargins(9, 9, 9, 9);
        pushButtonCancel = new QPushButton(tr("Cancel"), form);
        named(pushButtonCancel, "pushButtonCancel");
        horizontalLayoutButtons->addWidget(pushButtonCancel);
        // Splits the row: Cancel stays at the left edge, the other buttons go to the right.
        horizontalLayoutButtons->addStretch();
        pushButtonPrevious = new QPushButton(tr("Previous"), form);
        named(pushButtonPrevious, "pushButtonPrevious");
        horizontalLayoutButtons->addWidget(pushButtonPrevious);
        pushButtonNext = new QPushButton(tr("Next"), form);
        named(pushButtonNext, "pushButtonNext");
        horizontalLayoutButtons->addWidget(pushButtonNext);
        pushButtonFinish = new QPushButton(tr("Finish"), form);
        named(pushButtonFinish, "pushButtonFinish");
        horizontalLayoutButtons->addWidget(pushButtonFinish);
        verticalLayout->addLayout(horizontalLayoutButtons);
        // Must stay last. It searches the form's children by object name and connects slots of the
        // form named on_<object>_<signal>, for example on_pushButtonNext_clicked(). A widget that
        // is created, named or added to the form's tree after this call would not be connected,
        // and renaming an object here silently cuts off its slot.
        QMetaObject::connectSlotsByName(form);
    }
};

} // namespace Lumentor
