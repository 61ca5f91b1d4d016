/*
 * Ties a row of buttons to one calibration editor at a time. Clicks go straight to the editor, and
 * its statusChanged signal comes back to updateControls(), which asks the editor what it allows
 * and enables the buttons to match. The same pass shows or removes a label with the editor's
 * finishing text. A second, plain widget only sets up its form.
 */
#include "calibrationeditorcontrols.h"

#include "icalibrationeditor.h"
#include "ui_calibrationeditorcontrols.h"
#include "ui_instructionstepwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace Calibrator {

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

// Accepts null, which leaves the buttons tied to no editor. The buttons are not refreshed here;
// their state follows at the next statusChanged or call of updateControls().
void CalibrationEditorControls::setCalibrationEditor(ICalibrationEditor *editor)
{
    // The old links are cut first, even when the same editor is set again; otherwise one click on
    // Next would call next() twice.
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

// Hides or shows the button as a whole, apart from updateControls(), which only enables or
// disables it by canSkip().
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
    // Without an editor every button is disabled and the empty text removes the working label.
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
        // Relies on m_working turning null with its label, as the test below decides by it whether
        // to build a new one.
        delete m_working.data();
        return;
    }
    if (!m_working) {
        m_working = new QLabel(this);
        m_working->setObjectName(QStringLiteral("labelWorking"));
        // Markup in the text is shown as typed, not interpreted.
        m_working->setTextFormat(Qt::PlainText);
        // Said while the editor around it is off, and read as any label.
        QPalette palette = m_working->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        m_working->setPalette(palette);
        ui->horizontalLayout->insertWidget(2, m_working);
        m_working->show();
    }
    // Runs for a label that already exists too, so a changed text replaces the old one in place.
    m_working->setText(text);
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
