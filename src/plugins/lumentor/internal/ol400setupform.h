/*
 * Builds the setup form of a lamp in code: two mode buttons on top, a stack with a basic and an
 * advanced page, and a save and a load button below. setupUi() creates the widgets, names them and
 * joins them in layouts and button groups, then has retranslateUi() fill in the texts and picks
 * the page and tab to start with. retranslateUi() can be called again when the language changes,
 * but not before setupUi() has run. No signal is connected here, so switching pages with the mode
 * buttons is up to the user of the class.
 */
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace Lumentor {

// The members are plain pointers into the tree under the form, which owns the objects. They have
// no defined value before setupUi() and must not be used after the form is destroyed.
class Ui_OL400Setup
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget;
    QHBoxLayout *horizontalLayout_8;
    QRadioButton *radioButtonBasic;
    QRadioButton *radioButtonAdvanced;
    QStackedWidget *stackedWidget;
    QWidget *pageBasic;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout_2;
    QLabel *labelVersion;
    QLabel *labelVersionNumber;
    QHBoxLayout *horizontalLayout_4;
    QLabel *labelSerial;
    QLabel *labelSerialNumber;
    QFormLayout *formLayout;
    QLabel *labelTargetCurrent;
    QHBoxLayout *horizontalLayoutTargetCurrent;
    QLineEdit *lineEditTargetCurrent;
    QPushButton *pushButtonTargetCurrent;
    QLabel *labelRange;
    QHBoxLayout *horizontalLayoutRange;
    QCheckBox *checkBoxAutoRange;
    QComboBox *comboBoxRange;
    QLabel *labelUnits;
    QHBoxLayout *horizontalLayout;
    QComboBox *comboBoxUnits;
    QLabel *labelStatus;
    QHBoxLayout *horizontalLayout_3;
    QRadioButton *radioButtonLampOn;
    QRadioButton *radioButtonLampOff;
    QLabel *labelLampTimer;
    QHBoxLayout *horizontalLayoutTimer;
    QLineEdit *lineEditLampTimer;
    QLabel *labelLampTimerUnits;
    QLabel *labelLampLifetime;
    QHBoxLayout *horizontalLayoutLifetime;
    QLineEdit *lineEditLampLifeTime;
    QLabel *labelLampLifetimeUnits;
    QWidget *pageAdvanced;
    QVBoxLayout *verticalLayout_3;
    QTabWidget *tabWidgetAdvanced;
    QWidget *tabUnits;
    QVBoxLayout *verticalLayout_5;
    QHBoxLayout *horizontalLayout_6;
    QGroupBox *groupBoxLampUnits;
    QVBoxLayout *verticalLayout_4;
    QRadioButton *radioButtonLampUnits0;
    QRadioButton *radioButtonLampUnits1;
    QRadioButton *radioButtonLampUnits2;
    QGroupBox *groupBoxLuminance;
    QGridLayout *gridLayout;
    QLabel *labelLinearFactor;
    QLabel *labelUnitName;
    QLabel *labelUnitActive;
    // The four luminance units each have a factor, a name and a radio button whose member names
    // end in the same digit, 0 to 3. Code that goes through them has to keep the three in step.
    QLineEdit *lineEditFactor0;
    QLineEdit *lineEditUnitName0;
    QRadioButton *radioButtonUnitSelect0;
    QLineEdit *lineEditFactor1;
    QLineEdit *lineEditUnitName1;
    QRadioButton *radioButtonUnitSelect1;
    QLineEdit *lineEditFactor2;
    QLineEdit *lineEditUnitName2;
    QRadioButton *radioButtonUnitSelect2;
    QLineEdit *lineEditFactor3;
    QLineEdit *lineEditUnitName3;
    QRadioButton *radioButtonUnitSelect3;
    QWidget *tabColorTemp;
    QGridLayout *gridLayout_2;
    QLabel *labelAmperes;
    QLabel *labelDegreesKelvin;
    QLabel *labelA0;
    // Six pairs of current and color temperature, 0 to 5. The edits of a pair end in the same
    // digit, as do the labels on either side of them.
    QLineEdit *lineEditColorTempA0;
    QLineEdit *lineEditColorTempK0;
    QLabel *labelK0;
    QLabel *labelA1;
    QLineEdit *lineEditColorTempA1;
    QLineEdit *lineEditColorTempK1;
    QLabel *labelK1;
    QLabel *labelA2;
    QLineEdit *lineEditColorTempA2;
    QLineEdit *lineEditColorTempK2;
    QLabel *labelK2;
    QLabel *labelA3;
    QLineEdit *lineEditColorTempA3;
    QLineEdit *lineEditColorTempK3;
    QLabel *labelK3;
    QLabel *labelA4;
    QLineEdit *lineEditColorTempA4;
    QLineEdit *lineEditColorTempK4;
    QLabel *labelK4;
    QLabel *labelA5;
    QLineEdit *lineEditColorTempA5;
    QLineEdit *lineEditColorTempK5;
    QLabel *labelK5;
    QHBoxLayout *horizontalLayout_5;
    QPushButton *pushButtonBackup;
    QPushButton *pushButtonRestore;
    // The groups are no widgets and show nothing. Each makes its buttons exclude one another,
    // independent of the parent they have.
    QButtonGroup *buttonGroupSetupMode;
    QButtonGroup *buttonGroupLampStatus;
    QButtonGroup *buttonGroupLampUnits;
    QButtonGroup *buttonGroupActiveUnits;

    // Needs a form without a layout and is meant to run once per form. The order inside matters:
    // groups before their buttons, widgets before their texts, and pages before the choice of the
    // current one.
    void setupUi(QWidget *form)
    {
        // Only a form without a name gets this one; a name set by the caller stays.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Lumentor__OL400Setup"));
        form->resize(414, 477);
        auto named
            = [](QObject *object, char const *name) { object->setObjectName(QLatin1String(name)); };
        // Makes a new spacer on each call, because a layout takes ownership of its items and one
        // item cannot sit in two layouts. It grows sideways; 40 by 20 is only its preferred size.
        auto hSpacer
            = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
        // The upright counterpart: it takes spare height and so pushes its neighbors together.
        auto vSpacer
            = [] { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); };
// Assigns the member and gives the object the member's own name as text, so the two cannot drift
// apart: for labelRange the object name is "labelRange". It expands to two statements, so under an
// if or a loop it needs braces, and it works only where the lambda `named` is in scope. The last
// statement has no semicolon because the place of use writes it.
#define VISTREL_MAKE(var, expr)                                                                    \
    var = expr;                                                                                    \
    named(var, #var)
        // The groups are made first, since the buttons join them as soon as they are created
        // further down. As children of the form they are deleted with it.
        VISTREL_MAKE(buttonGroupSetupMode, new QButtonGroup(form));
        VISTREL_MAKE(buttonGroupLampStatus, new QButtonGroup(form));
        VISTREL_MAKE(buttonGroupLampUnits, new QButtonGroup(form));
        VISTREL_MAKE(buttonGroupActiveUnits, new QButtonGroup(form));

        VISTREL_MAKE(verticalLayout_2, new QVBoxLayout(form));
        // The outer layout adds no margins, so the inner layouts alone decide the distance to the
        // edges.
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        VISTREL_MAKE(widget, new QWidget(form));
        VISTREL_MAKE(horizontalLayout_8, new QHBoxLayout(widget));
        {
            // Takes the margins the layout has now and puts them back with the bottom one at zero,
            // so the mode buttons sit close to the pages while the other sides keep what the style
            // gives. Margins of 9, 9, 9 and 9 become 9, 9, 9 and 0.
            int l, t, r, b;
            horizontalLayout_8->getContentsMargins(&l, &t, &r, &b);
            horizontalLayout_8->setContentsMargins(l, t, r, 0);
        }
        VISTREL_MAKE(radioButtonBasic, new QRadioButton(widget));
        buttonGroupSetupMode->addButton(radioButtonBasic);
        horizontalLayout_8->addWidget(radioButtonBasic);
        VISTREL_MAKE(radioButtonAdvanced, new QRadioButton(widget));
        buttonGroupSetupMode->addButton(radioButtonAdvanced);
        horizontalLayout_8->addWidget(radioButtonAdvanced);
        verticalLayout_2->addWidget(widget);

        VISTREL_MAKE(stackedWidget, new QStackedWidget(form));
        // Created without a parent; the stack adopts the page when it is added below. The advanced
        // page and the two tabs are handled the same way.
        VISTREL_MAKE(pageBasic, new QWidget());
        VISTREL_MAKE(verticalLayout, new QVBoxLayout(pageBasic));
        VISTREL_MAKE(horizontalLayout_2, new QHBoxLayout());
        // A spacer ahead of the labels pushes them to the right edge; the serial number line below
        // does the same.
        horizontalLayout_2->addItem(hSpacer());
        VISTREL_MAKE(labelVersion, new QLabel(pageBasic));
        horizontalLayout_2->addWidget(labelVersion);
        VISTREL_MAKE(labelVersionNumber, new QLabel(pageBasic));
        // One font for both values, version and serial number. setFont() takes a copy, so a later
        // change to this variable would not reach the labels.
        QFont strong;
        strong.setBold(true);
        strong.setItalic(true);
        strong.setWeight(75);
        labelVersionNumber->setFont(strong);
        horizontalLayout_2->addWidget(labelVersionNumber);
        verticalLayout->addLayout(horizontalLayout_2);
        VISTREL_MAKE(horizontalLayout_4, new QHBoxLayout());
        horizontalLayout_4->addItem(hSpacer());
        VISTREL_MAKE(labelSerial, new QLabel(pageBasic));
        horizontalLayout_4->addWidget(labelSerial);
        VISTREL_MAKE(labelSerialNumber, new QLabel(pageBasic));
        labelSerialNumber->setFont(strong);
        horizontalLayout_4->addWidget(labelSerialNumber);
        verticalLayout->addLayout(horizontalLayout_4);

        VISTREL_MAKE(formLayout, new QFormLayout());
        // Keeps the fields at their preferred width, so the edits do not stretch over the whole
        // form when it is widened.
        formLayout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        VISTREL_MAKE(labelTargetCurrent, new QLabel(pageBasic));
        // The rows of this form are addressed by number, 0 to 5, and not appended. A new row in
        // the middle means renumbering the label and the field of each row after it; two entries
        // for the same cell conflict.
        formLayout->setWidget(0, QFormLayout::LabelRole, labelTargetCurrent);
        VISTREL_MAKE(horizontalLayoutTargetCurrent, new QHBoxLayout());
        VISTREL_MAKE(lineEditTargetCurrent, new QLineEdit(pageBasic));
        horizontalLayoutTargetCurrent->addWidget(lineEditTargetCurrent);
        VISTREL_MAKE(pushButtonTargetCurrent, new QPushButton(pageBasic));
        horizontalLayoutTargetCurrent->addWidget(pushButtonTargetCurrent);
        // The field holds an edit and a button, so a layout goes into the cell instead of a single
        // widget.
        formLayout->setLayout(0, QFormLayout::FieldRole, horizontalLayoutTargetCurrent);

        VISTREL_MAKE(labelRange, new QLabel(pageBasic));
        formLayout->setWidget(1, QFormLayout::LabelRole, labelRange);
        VISTREL_MAKE(horizontalLayoutRange, new QHBoxLayout());
        VISTREL_MAKE(checkBoxAutoRange, new QCheckBox(pageBasic));
        horizontalLayoutRange->addWidget(checkBoxAutoRange);
        // Gets no entries here, and neither does comboBoxUnits below; until they are filled, their
        // current index is -1.
        VISTREL_MAKE(comboBoxRange, new QComboBox(pageBasic));
        horizontalLayoutRange->addWidget(comboBoxRange);
        // Takes the spare width at the end of the row, so the check box and the list stay together
        // on the left.
        horizontalLayoutRange->addItem(hSpacer());
        formLayout->setLayout(1, QFormLayout::FieldRole, horizontalLayoutRange);

        VISTREL_MAKE(labelUnits, new QLabel(pageBasic));
        formLayout->setWidget(2, QFormLayout::LabelRole, labelUnits);
        VISTREL_MAKE(horizontalLayout, new QHBoxLayout());
        VISTREL_MAKE(comboBoxUnits, new QComboBox(pageBasic));
        horizontalLayout->addWidget(comboBoxUnits);
        formLayout->setLayout(2, QFormLayout::FieldRole, horizontalLayout);

        VISTREL_MAKE(labelStatus, new QLabel(pageBasic));
        formLayout->setWidget(3, QFormLayout::LabelRole, labelStatus);
        VISTREL_MAKE(horizontalLayout_3, new QHBoxLayout());
        VISTREL_MAKE(radioButtonLampOn, new QRadioButton(pageBasic));
        // On and Off form their own group. Neither is checked here, so the form claims no lamp
        // state before one is set.
        buttonGroupLampStatus->addButton(radioButtonLampOn);
        horizontalLayout_3->addWidget(radioButtonLampOn);
        VISTREL_MAKE(radioButtonLampOff, new QRadioButton(pageBasic));
        buttonGroupLampStatus->addButton(radioButtonLampOff);
        horizontalLayout_3->addWidget(radioButtonLampOff);
        formLayout->setLayout(3, QFormLayout::FieldRole, horizontalLayout_3);

        VISTREL_MAKE(labelLampTimer, new QLabel(pageBasic));
        formLayout->setWidget(4, QFormLayout::LabelRole, labelLampTimer);
        VISTREL_MAKE(horizontalLayoutTimer, new QHBoxLayout());
        VISTREL_MAKE(lineEditLampTimer, new QLineEdit(pageBasic));
        // The user can select and copy the value but not type over it; setText() still works. The
        // lifetime edit below is set up the same way.
        lineEditLampTimer->setReadOnly(true);
        horizontalLayoutTimer->addWidget(lineEditLampTimer);
        VISTREL_MAKE(labelLampTimerUnits, new QLabel(pageBasic));
        horizontalLayoutTimer->addWidget(labelLampTimerUnits);
        formLayout->setLayout(4, QFormLayout::FieldRole, horizontalLayoutTimer);

        VISTREL_MAKE(labelLampLifetime, new QLabel(pageBasic));
        formLayout->setWidget(5, QFormLayout::LabelRole, labelLampLifetime);
        VISTREL_MAKE(horizontalLayoutLifetime, new QHBoxLayout());
        VISTREL_MAKE(lineEditLampLifeTime, new QLineEdit(pageBasic));
        lineEditLampLifeTime->setReadOnly(true);
        horizontalLayoutLifetime->addWidget(lineEditLampLifeTime);
        VISTREL_MAKE(labelLampLifetimeUnits, new QLabel(pageBasic));
        horizontalLayoutLifetime->addWidget(labelLampLifetimeUnits);
        formLayout->setLayout(5, QFormLayout::FieldRole, horizontalLayoutLifetime);
        verticalLayout->addLayout(formLayout);
        // Holds the rows at the top when the form is higher than they need.
        verticalLayout->addItem(vSpacer());
        // First page added, hence index 0 of the stack.
        stackedWidget->addWidget(pageBasic);

        VISTREL_MAKE(pageAdvanced, new QWidget());
        VISTREL_MAKE(verticalLayout_3, new QVBoxLayout(pageAdvanced));
        VISTREL_MAKE(tabWidgetAdvanced, new QTabWidget(pageAdvanced));
        VISTREL_MAKE(tabUnits, new QWidget());
        VISTREL_MAKE(verticalLayout_5, new QVBoxLayout(tabUnits));
        VISTREL_MAKE(horizontalLayout_6, new QHBoxLayout());
        // One spacer before the group box and another one after it share the spare width evenly,
        // which centers the box.
        horizontalLayout_6->addItem(hSpacer());
        VISTREL_MAKE(groupBoxLampUnits, new QGroupBox(tabUnits));
        VISTREL_MAKE(verticalLayout_4, new QVBoxLayout(groupBoxLampUnits));
        VISTREL_MAKE(radioButtonLampUnits0, new QRadioButton(groupBoxLampUnits));
        VISTREL_MAKE(radioButtonLampUnits1, new QRadioButton(groupBoxLampUnits));
        VISTREL_MAKE(radioButtonLampUnits2, new QRadioButton(groupBoxLampUnits));
        // The order of this list fixes both the order on screen and the ids in the group.
        // addButton() without an id hands out negative ones from -2 downward, so checkedId() gives
        // -2, -3 and -4 for the three buttons and not 0, 1 and 2. Compare the button pointers, or
        // give ids explicitly, before using an id as an index.
        for (QRadioButton *button :
             { radioButtonLampUnits0, radioButtonLampUnits1, radioButtonLampUnits2 }) {
            buttonGroupLampUnits->addButton(button);
            verticalLayout_4->addWidget(button);
        }
        horizontalLayout_6->addWidget(groupBoxLampUnits);
        horizontalLayout_6->addItem(hSpacer());
        verticalLayout_5->addLayout(horizontalLayout_6);

        VISTREL_MAKE(groupBoxLuminance, new QGroupBox(tabUnits));
        // Row 0 holds the headings; below them column 0 is the factor, column 1 the name and
        // column 2 the choice of the active unit.
        VISTREL_MAKE(gridLayout, new QGridLayout(groupBoxLuminance));
        VISTREL_MAKE(labelLinearFactor, new QLabel(groupBoxLuminance));
        gridLayout->addWidget(labelLinearFactor, 0, 0);
        VISTREL_MAKE(labelUnitName, new QLabel(groupBoxLuminance));
        gridLayout->addWidget(labelUnitName, 0, 1);
        VISTREL_MAKE(labelUnitActive, new QLabel(groupBoxLuminance));
        gridLayout->addWidget(labelUnitActive, 0, 2);
        VISTREL_MAKE(lineEditFactor0, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditFactor0, 1, 0);
        VISTREL_MAKE(lineEditUnitName0, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditUnitName0, 1, 1);
        VISTREL_MAKE(radioButtonUnitSelect0, new QRadioButton(groupBoxLuminance));
        // The four buttons of this column join one group, so at most one unit is active. Their ids
        // are given automatically here too: -2 for unit 0 down to -5 for unit 3.
        buttonGroupActiveUnits->addButton(radioButtonUnitSelect0);
        gridLayout->addWidget(radioButtonUnitSelect0, 1, 2);
        VISTREL_MAKE(lineEditFactor1, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditFactor1, 2, 0);
        VISTREL_MAKE(lineEditUnitName1, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditUnitName1, 2, 1);
        VISTREL_MAKE(radioButtonUnitSelect1, new QRadioButton(groupBoxLuminance));
        buttonGroupActiveUnits->addButton(radioButtonUnitSelect1);
        gridLayout->addWidget(radioButtonUnitSelect1, 2, 2);
        VISTREL_MAKE(lineEditFactor2, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditFactor2, 3, 0);
        VISTREL_MAKE(lineEditUnitName2, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditUnitName2, 3, 1);
        VISTREL_MAKE(radioButtonUnitSelect2, new QRadioButton(groupBoxLuminance));
        buttonGroupActiveUnits->addButton(radioButtonUnitSelect2);
        gridLayout->addWidget(radioButtonUnitSelect2, 3, 2);
        VISTREL_MAKE(lineEditFactor3, new QLineEdit(groupBoxLuminance));
        // The last unit is in grid row 5, and row 4 stays empty. The units 0 to 3 thus lie in rows
        // 1, 2, 3 and 5, so a unit's number cannot be worked out as its grid row minus one; go by
        // the members instead.
        gridLayout->addWidget(lineEditFactor3, 5, 0);
        VISTREL_MAKE(lineEditUnitName3, new QLineEdit(groupBoxLuminance));
        gridLayout->addWidget(lineEditUnitName3, 5, 1);
        VISTREL_MAKE(radioButtonUnitSelect3, new QRadioButton(groupBoxLuminance));
        buttonGroupActiveUnits->addButton(radioButtonUnitSelect3);
        gridLayout->addWidget(radioButtonUnitSelect3, 5, 2);
        verticalLayout_5->addWidget(groupBoxLuminance);
        verticalLayout_5->addItem(vSpacer());
        // The title is empty for now: retranslateUi() sets it, which keeps the texts in one place
        // for a change of language.
        tabWidgetAdvanced->addTab(tabUnits, QString());

        VISTREL_MAKE(tabColorTemp, new QWidget());
        // Row 0 holds the headings over the two edit columns, and pair n is in row n + 1: the
        // edits of pair 3 are in row 4, current in column 1 and temperature in column 2. Columns 0
        // and 3 hold the labels of the pair.
        VISTREL_MAKE(gridLayout_2, new QGridLayout(tabColorTemp));
        VISTREL_MAKE(labelAmperes, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelAmperes, 0, 1);
        VISTREL_MAKE(labelDegreesKelvin, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelDegreesKelvin, 0, 2);
        VISTREL_MAKE(labelA0, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA0, 1, 0);
        VISTREL_MAKE(lineEditColorTempA0, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA0, 1, 1);
        VISTREL_MAKE(lineEditColorTempK0, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK0, 1, 2);
        VISTREL_MAKE(labelK0, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelK0, 1, 3);
        VISTREL_MAKE(labelA1, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA1, 2, 0);
        VISTREL_MAKE(lineEditColorTempA1, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA1, 2, 1);
        VISTREL_MAKE(lineEditColorTempK1, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK1, 2, 2);
        VISTREL_MAKE(labelK1, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelK1, 2, 3);
        VISTREL_MAKE(labelA2, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA2, 3, 0);
        VISTREL_MAKE(lineEditColorTempA2, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA2, 3, 1);
        VISTREL_MAKE(lineEditColorTempK2, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK2, 3, 2);
        VISTREL_MAKE(labelK2, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelK2, 3, 3);
        VISTREL_MAKE(labelA3, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA3, 4, 0);
        VISTREL_MAKE(lineEditColorTempA3, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA3, 4, 1);
        VISTREL_MAKE(lineEditColorTempK3, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK3, 4, 2);
        VISTREL_MAKE(labelK3, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelK3, 4, 3);
        VISTREL_MAKE(labelA4, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA4, 5, 0);
        VISTREL_MAKE(lineEditColorTempA4, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA4, 5, 1);
        VISTREL_MAKE(lineEditColorTempK4, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK4, 5, 2);
        VISTREL_MAKE(labelK4, new QLabel(tabColorTemp));
        // This label spans one row and three columns, 3 to 5, while the other labels on this side
        // take column 3 alone. Anything put into columns 4 or 5 of this row would overlap it.
        gridLayout_2->addWidget(labelK4, 5, 3, 1, 3);
        VISTREL_MAKE(labelA5, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelA5, 6, 0);
        VISTREL_MAKE(lineEditColorTempA5, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempA5, 6, 1);
        VISTREL_MAKE(lineEditColorTempK5, new QLineEdit(tabColorTemp));
        gridLayout_2->addWidget(lineEditColorTempK5, 6, 2);
        VISTREL_MAKE(labelK5, new QLabel(tabColorTemp));
        gridLayout_2->addWidget(labelK5, 6, 3);
        // Lies in the row after the last pair and takes the spare height, so the six rows stay
        // close together at the top.
        gridLayout_2->addItem(vSpacer(), 7, 2);
        tabWidgetAdvanced->addTab(tabColorTemp, QString());
        verticalLayout_3->addWidget(tabWidgetAdvanced);
        // Second page added, hence index 1 of the stack.
        stackedWidget->addWidget(pageAdvanced);
        verticalLayout_2->addWidget(stackedWidget);

        // This row belongs to the form's own layout and not to a page, so both buttons stay
        // visible whichever page is shown.
        VISTREL_MAKE(horizontalLayout_5, new QHBoxLayout());
        VISTREL_MAKE(pushButtonBackup, new QPushButton(form));
        horizontalLayout_5->addWidget(pushButtonBackup);
        VISTREL_MAKE(pushButtonRestore, new QPushButton(form));
        horizontalLayout_5->addWidget(pushButtonRestore);
        horizontalLayout_5->addItem(hSpacer());
        verticalLayout_2->addLayout(horizontalLayout_5);
        verticalLayout_2->addItem(vSpacer());
#undef VISTREL_MAKE
        // Runs only now because it writes to widgets from all parts of the form; called earlier,
        // it would go through pointers that are not set yet.
        retranslateUi(form);
        // The form starts with the advanced page. Neither mode button is checked by this code, so
        // whoever uses the form has to bring the buttons and the page into step. The index must be
        // set after the pages are added, as the stack has no page 1 before that.
        stackedWidget->setCurrentIndex(1);
        tabWidgetAdvanced->setCurrentIndex(0);
    }

    // Sets the texts and leaves alone what the edits and lists contain and which buttons are
    // checked, so a second call after a change of language keeps the user's entries.
    void retranslateUi(QWidget *form)
    {
        // The class is no QObject and has no tr() of its own. The context string is part of the
        // key for a translation, so a changed string makes the lookups fall back to the English
        // texts.
        auto tr = [](char const *text) {
            return QCoreApplication::translate("Lumentor::OL400Setup", text);
        };
        form->setWindowTitle(tr("Form"));
        radioButtonBasic->setText(tr("Basic"));
        radioButtonAdvanced->setText(tr("Advanced"));
        labelVersion->setText(tr("Version:"));
        // Each call writes this fixed text again, over a version number that was shown before.
        // After a repeated call the real version has to be set anew, and so has the serial number
        // below.
        labelVersionNumber->setText(tr("0.00A-ABCDEFG"));
        labelSerial->setText(tr("Serial Number"));
        labelSerialNumber->setText(tr("0.00A-ABCDEFG"));
        labelTargetCurrent->setText(tr("Target Current:"));
        pushButtonTargetCurrent->setText(tr("Set Lamp Current"));
        labelRange->setText(tr("Range:"));
        checkBoxAutoRange->setText(tr("Auto"));
        labelUnits->setText(tr("Units:"));
        labelStatus->setText(tr("Lamp:"));
        radioButtonLampOn->setText(tr("On"));
        radioButtonLampOff->setText(tr("Off"));
        labelLampTimer->setText(tr("Lamp Timer:"));
        labelLampTimerUnits->setText(tr("hours"));
        labelLampLifetime->setText(tr("Lamp Lifetime:"));
        labelLampLifetimeUnits->setText(tr("hours"));
        groupBoxLampUnits->setTitle(tr("Lamp Units"));
        // A single "&" in a button text marks the shortcut letter and is not drawn; the doubled
        // one shows as a plain "&", so the user reads "A & V". Translations have to keep it
        // doubled.
        radioButtonLampUnits0->setText(tr("A && V"));
        radioButtonLampUnits1->setText(tr("A && K"));
        radioButtonLampUnits2->setText(tr("A && hr"));
        groupBoxLuminance->setTitle(tr("Luminance"));
        labelLinearFactor->setText(tr("Linear Factor (unit/A)"));
        labelUnitName->setText(tr("Unit Name"));
        labelUnitActive->setText(tr("Active"));
        // The tab is found by its page and not by a fixed number, so the title still lands on the
        // right tab if the order of the tabs changes.
        tabWidgetAdvanced->setTabText(tabWidgetAdvanced->indexOf(tabUnits), tr("Units"));
        labelAmperes->setText(tr("Amperes"));
        labelDegreesKelvin->setText(tr("degrees Kelvin"));
        labelA0->setText(tr("A0"));
        labelK0->setText(tr("K0"));
        labelA1->setText(tr("A1"));
        labelK1->setText(tr("K1"));
        labelA2->setText(tr("A2"));
        labelK2->setText(tr("K2"));
        labelA3->setText(tr("A3"));
        labelK3->setText(tr("K3"));
        labelA4->setText(tr("A4"));
        labelK4->setText(tr("K4"));
        labelA5->setText(tr("A5"));
        labelK5->setText(tr("K5"));
        tabWidgetAdvanced->setTabText(tabWidgetAdvanced->indexOf(tabColorTemp),
                                      tr("Color Temperature"));
        // The user reads Save and Load where the members say Backup and Restore; search for the
        // member names when looking for the code behind these buttons.
        pushButtonBackup->setText(tr("Save..."));
        pushButtonRestore->setText(tr("Load..."));
    }
};

} // namespace Lumentor
