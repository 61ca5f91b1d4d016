/*
 * Builds the widgets of a small form for choosing a lamp model: a header row with a tool button, a
 * labelled combo box and a check box. setupUi() creates them inside the widget it is given, names
 * them, has retranslateUi() fill in the texts and finally connects slots by name. retranslateUi()
 * sets texts only, so it can run again after a language change, but it needs the pointers
 * setupUi() stored.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Lumentor {

class Ui_LampConnectWidget
{
public:
    // The pointers are unset until setupUi() has run. The form owns the objects through Qt's
    // parent links, so they must not be used after the form is gone.
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout_2;
    QLabel *labelHeader;
    QToolButton *toolButton;
    QFormLayout *formLayoutConnnect;
    QLabel *labelModel;
    QComboBox *comboBoxModel;
    QCheckBox *checkBoxAutoConnect;

    void setupUi(QWidget *form)
    {
        // A name the caller has already given the form is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("Lumentor__LampConnectWidget"));
        form->resize(494, 206);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        // Created without a parent; addLayout() below hands it to the vertical layout.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        labelHeader = new QLabel(form);
        labelHeader->setObjectName(QStringLiteral("labelHeader"));
        horizontalLayout_2->addWidget(labelHeader);
        toolButton = new QToolButton(form);
        toolButton->setObjectName(QStringLiteral("toolButton"));
        // The border rule only: Qt reports a disabled rule ("-background-color")
        // as an unknown property each time it styles the button.
        toolButton->setStyleSheet(
            QStringLiteral("QToolButton {  \n    border: 0px none #575757;\n}"));
        QIcon icon;
        icon.addFile(QStringLiteral(":/vovuvadoza/icons/images/history-button-active.png"), QSize(),
                     QIcon::Normal, QIcon::Off);
        toolButton->setIcon(icon);
        toolButton->setIconSize(QSize(24, 13));
        toolButton->setAutoRaise(true);
        toolButton->setArrowType(Qt::NoArrow);
        horizontalLayout_2->addWidget(toolButton);
        verticalLayout->addLayout(horizontalLayout_2);
        formLayoutConnnect = new QFormLayout();
        formLayoutConnnect->setObjectName(QStringLiteral("formLayoutConnnect"));
        // Keeps the combo box at its size hint instead of stretching it across the form.
        formLayoutConnnect->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        labelModel = new QLabel(form);
        labelModel->setObjectName(QStringLiteral("labelModel"));
        formLayoutConnnect->setWidget(0, QFormLayout::LabelRole, labelModel);
        comboBoxModel = new QComboBox(form);
        comboBoxModel->setObjectName(QStringLiteral("comboBoxModel"));
        formLayoutConnnect->setWidget(0, QFormLayout::FieldRole, comboBoxModel);
        verticalLayout->addLayout(formLayoutConnnect);
        checkBoxAutoConnect = new QCheckBox(form);
        checkBoxAutoConnect->setObjectName(QStringLiteral("checkBoxAutoConnect"));
        verticalLayout->addWidget(checkBoxAutoConnect);
        retranslateUi(form);
        // Matches slots of the form named like on_comboBoxModel_activated to children by object
        // name, so it must follow the setObjectName() calls, and renaming a child silently drops
        // its connection. Running after retranslateUi() also keeps the initial texts from reaching
        // those slots.
        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget *form)
    {
        // The context string is part of the lookup key: if it differs from the one in the
        // translation files, the source text is shown.
        auto tr = [](char const *text) {
            return QCoreApplication::translate("Lumentor::LampConnectWidget", text);
        };
        form->setWindowTitle(tr("Form"));
        labelHeader->setText(tr("Select the lamp model"));
        toolButton->setText(tr("..."));
        labelModel->setText(tr("Model:"));
        checkBoxAutoConnect->setText(tr("Connect Automatically"));
    }
};

} // namespace Lumentor
