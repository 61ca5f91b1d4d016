#include "calibrationeditorcontrols.h"

#include "icalibrationeditor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Calibrator {

void Ui_CalibrationEditorControls::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("Calibrator__CalibrationEditorControls"));
    form->resize(559, 56);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto button = [form](char const *name) {
        auto *b = new QPushButton(form);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    pushButtonCancel = button("pushButtonCancel");
    pushButtonReset = button("pushButtonReset");
    pushButtonPrevious = button("pushButtonPrevious");
    pushButtonNext = button("pushButtonNext");
    pushButtonSkip = button("pushButtonSkip");
    pushButtonFinish = button("pushButtonFinish");
    horizontalLayout->addWidget(pushButtonCancel);
    horizontalLayout->addWidget(pushButtonReset);
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(pushButtonPrevious);
    horizontalLayout->addWidget(pushButtonNext);
    horizontalLayout->addWidget(pushButtonSkip);
    horizontalLayout->addWidget(pushButtonFinish);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi(form);
}

void Ui_CalibrationEditorControls::retranslateUi(QWidget *form)
{
    char const *context = "Calibrator::CalibrationEditorControls";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    pushButtonCancel->setText(QCoreApplication::translate(context, "Cancel"));
    pushButtonReset->setText(QCoreApplication::translate(context, "Reset"));
    pushButtonPrevious->setText(QCoreApplication::translate(context, "Previous"));
    pushButtonNext->setText(QCoreApplication::translate(context, "Next"));
    pushButtonSkip->setText(QCoreApplication::translate(context, "Skip"));
    pushButtonFinish->setText(QCoreApplication::translate(context, "Finish"));
}

CalibrationEditorControls::CalibrationEditorControls(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_CalibrationEditorControls)
{
    ui->setupUi(this);
}

CalibrationEditorControls::~CalibrationEditorControls()
{
    delete ui;
}

void CalibrationEditorControls::setCalibrationEditor(ICalibrationEditor *editor)
{
    for (QMetaObject::Connection const &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_editor = editor;
    if (!editor)
        return;
    m_connections
        << connect(ui->pushButtonCancel, &QPushButton::clicked, editor,
                   [editor] { editor->cancel(true); })
        << connect(ui->pushButtonReset, &QPushButton::clicked, editor, &ICalibrationEditor::reset)
        << connect(ui->pushButtonPrevious, &QPushButton::clicked, editor,
                   &ICalibrationEditor::previous)
        << connect(ui->pushButtonNext, &QPushButton::clicked, editor, &ICalibrationEditor::next)
        << connect(ui->pushButtonSkip, &QPushButton::clicked, editor, &ICalibrationEditor::skip)
        << connect(ui->pushButtonFinish, &QPushButton::clicked, editor, &ICalibrationEditor::finish)
        << connect(editor, &ICalibrationEditor::statusChanged, this,
                   &CalibrationEditorControls::updateControls);
}

ICalibrationEditor *CalibrationEditorControls::editor() const
{
    return m_editor;
}

void CalibrationEditorControls::setSupportSkip(bool support)
{
    ui->pushButtonSkip->setVisible(support);
}

bool CalibrationEditorControls::supportsSkip() const
{
    return ui->pushButtonSkip->isVisible();
}

void CalibrationEditorControls::updateControls()
{
    ICalibrationEditor *editor = m_editor;
    ui->pushButtonReset->setEnabled(editor && editor->canReset());
    ui->pushButtonCancel->setEnabled(editor && editor->canCancel());
    ui->pushButtonFinish->setEnabled(editor && editor->canFinish());
    ui->pushButtonNext->setEnabled(editor && editor->canNext());
    ui->pushButtonPrevious->setEnabled(editor && editor->canPrevious());
    ui->pushButtonSkip->setEnabled(editor && editor->canSkip());
    showWorking(editor ? editor->finishingText() : QString());
}

void CalibrationEditorControls::showWorking(QString const &text)
{
    if (text.isEmpty()) {
        delete m_working.data();
        return;
    }
    if (!m_working) {
        m_working = new QLabel(this);
        m_working->setObjectName(QStringLiteral("labelWorking"));
        m_working->setTextFormat(Qt::PlainText);
        // Said while the editor around it is off, and read as any label.
        QPalette palette = m_working->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        m_working->setPalette(palette);
        ui->horizontalLayout->insertWidget(2, m_working);
        m_working->show();
    }
    m_working->setText(text);
}

void Ui_InstructionStepWidget::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("Calibrator__InstructionStepWidget"));
    form->resize(316, 274);
    verticalLayout_2 = new QVBoxLayout(form);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    labelTitle = new QLabel(form);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    QFont titleFont = labelTitle->font();
    titleFont.setWeight(75);
    labelTitle->setFont(titleFont);
    verticalLayout_2->addWidget(labelTitle);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    labelStep = new QLabel(form);
    labelStep->setObjectName(QStringLiteral("labelStep"));
    QFont stepFont = labelStep->font();
    stepFont.setPointSize(16);
    stepFont.setWeight(75);
    labelStep->setFont(stepFont);
    labelStep->setTextFormat(Qt::PlainText);
    labelStep->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    verticalLayout->addWidget(labelStep);
    labelStepNumber = new QLabel(form);
    labelStepNumber->setObjectName(QStringLiteral("labelStepNumber"));
    QFont numberFont = labelStepNumber->font();
    numberFont.setPointSize(128);
    numberFont.setWeight(75);
    numberFont.setItalic(false);
    labelStepNumber->setFont(numberFont);
    labelStepNumber->setStyleSheet(QStringLiteral("color:rgba(0, 0, 0, 16)"));
    labelStepNumber->setTextFormat(Qt::PlainText);
    labelStepNumber->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    verticalLayout->addWidget(labelStepNumber);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout->addWidget(frame);
    verticalLayout_2->addLayout(horizontalLayout);
    labelInstruction = new QLabel(form);
    labelInstruction->setObjectName(QStringLiteral("labelInstruction"));
    verticalLayout_2->addWidget(labelInstruction);
    retranslateUi(form);
}

void Ui_InstructionStepWidget::retranslateUi(QWidget *form)
{
    char const *context = "Calibrator::InstructionStepWidget";
    form->setWindowTitle(QString());
    labelTitle->setText(QCoreApplication::translate(context, "Align & Focus"));
    labelStep->setText(QCoreApplication::translate(context, "STEP"));
    labelStepNumber->setText(QCoreApplication::translate(context, "2"));
    labelInstruction->setText(
        QCoreApplication::translate(context, "Align and focus the instrument on the standard. "));
}

InstructionStepWidget::InstructionStepWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_InstructionStepWidget)
{
    ui->setupUi(this);
}

InstructionStepWidget::~InstructionStepWidget()
{
    delete ui;
}

} // namespace Calibrator
