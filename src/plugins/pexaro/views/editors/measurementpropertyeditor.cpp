/*
 * Edits the name, colour, description and voice note of one measurement, or gives several
 * measurements a common name with a running number. setMeasurements copies the values into the
 * dialog's controls, members and audio engine, and only accept writes them back, so cancelling
 * leaves the measurements as they were. The engine reports its buffer and data length through
 * signals, the slots keep the latest values, and recordedVoiceMemo builds the stored note from
 * them. Two flags, for a note loaded and a note changed, decide whether accept touches the stored
 * note.
 */
#include "measurementpropertyeditor.h"

#include "audioengine.h"
#include "ui_measurementpropertyeditor.h"
#include "voicenoteformat.h"

#include <utils/audio/waveaudiofile.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QAudioFormat>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace PEXARO_VIEWS_NAMESPACE {

MeasurementPropertyEditor::MeasurementPropertyEditor(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui_MeasurementPropertyEditor)
{
    ui->setupUi(this);
    // The start number stays as typed: a whole number from 1, or empty;
    // anything else is refused under the field and OK waits.
    auto *startIndex = Utils::TypedFieldValidator::integer(1, std::numeric_limits<int>::max(),
                                                           ui->lineEditStartIndex);
    startIndex->setEmptyAllowed(true);
    // Ties the OK button to the field's verdict; accept checks again for itself.
    connect(Utils::TypedField::check(ui->lineEditStartIndex, startIndex),
            &Utils::TypedField::acceptedChanged, ui->buttonBox->button(QDialogButtonBox::Ok),
            &QPushButton::setEnabled);
    connect(ui->labelColorValue, &ClickableLabel::clicked, this,
            &MeasurementPropertyEditor::colorClicked);
    // The export mark is kept as it is; audio devices are not chosen here.
    ui->checkBoxMarkForExport->hide();
    ui->labelTag->hide();
    ui->pushButtonAudioSetup->hide();

    // The engine is a child of the dialog and is destroyed with it, while the form is deleted in
    // the destructor.
    m_engine = new AudioEngine(this);
    // The buttons start disabled and are released by updateButtonStates according to what the
    // engine can do. The audio set-up button is not handled there and stays disabled.
    for (QPushButton *button : { ui->pushButtonPlay, ui->pushButtonRecord, ui->pushButtonDelete,
                                 ui->pushButtonPause, ui->pushButtonAudioSetup })
        button->setEnabled(false);

    // Record and delete go through the dialog's own slots because they must mark the note as
    // changed. Pause and play do not alter the note and go straight to the engine.
    connect(ui->pushButtonRecord, &QPushButton::clicked, this,
            &MeasurementPropertyEditor::voiceMemoRecord);
    connect(ui->pushButtonPause, &QPushButton::clicked, m_engine, &AudioEngine::suspend);
    connect(ui->pushButtonPlay, &QPushButton::clicked, m_engine, &AudioEngine::startPlayback);
    connect(ui->pushButtonDelete, &QPushButton::clicked, this,
            &MeasurementPropertyEditor::voiceMemoDelete);
    connect(ui->pushButtonAudioSetup, &QPushButton::clicked, this,
            &MeasurementPropertyEditor::voiceMemoSetup);
    connect(m_engine, &AudioEngine::stateChanged, this, &MeasurementPropertyEditor::stateChanged);
    connect(m_engine, &AudioEngine::bufferLengthChanged, this,
            &MeasurementPropertyEditor::bufferLengthChanged);
    connect(m_engine, &AudioEngine::dataLengthChanged, this,
            &MeasurementPropertyEditor::dataLengthChanged);
    connect(m_engine, &AudioEngine::bufferChanged, this, &MeasurementPropertyEditor::bufferChanged);

    // The connections above are already made, so whatever the engine reports while it is reset and
    // initialized reaches the slots.
    m_engine->reset();
    if (m_engine->initializeRecord())
        updateButtonStates();
}

MeasurementPropertyEditor::~MeasurementPropertyEditor()
{
    delete ui;
}

AudioEngine *MeasurementPropertyEditor::audioEngine() const
{
    return m_engine;
}

// Fills the dialog from the first measurement that is not null. The list's size, null entries
// included, decides between editing one measurement and naming several.
void MeasurementPropertyEditor::setMeasurements(Application::IMeasurementList const &measurements)
{
    m_measurements = measurements;
    // These values stand if the list holds no measurement to read from.
    m_color = Qt::red;
    m_markForExport = true;
    m_voiceMemoLoaded = false;
    m_voiceMemoChanged = false;

    QString name;
    QString description;
    for (Application::IMeasurementPtr const &measurement : m_measurements) {
        if (!measurement)
            continue;
        name = measurement->name();
        m_color = measurement->color();
        m_markForExport = measurement->markForExport();
        description = measurement->description();
        QByteArray const memo = measurement->voiceMemo();
        // An empty note is skipped, which leaves the loaded flag false.
        if (!memo.isEmpty())
            loadVoiceMemo(memo);
        break;
    }

    bool const editable = !m_measurements.isEmpty();
    ui->lineEditTitle->setText(name);
    ui->lineEditTitle->setEnabled(editable);
    ui->textEditDescription->setPlainText(description);
    ui->textEditDescription->setEnabled(editable);

    // An empty list counts as single too, though its title and description are disabled. From two
    // measurements on, the start number takes the place of the description, colour and voice note
    // controls.
    bool const single = m_measurements.size() < 2;
    QList<QWidget *> const singleOnly { ui->labelDescription, ui->textEditDescription,
                                        ui->labelColor,       ui->labelColorValue,
                                        ui->pushButtonPlay,   ui->pushButtonRecord,
                                        ui->pushButtonDelete, ui->pushButtonPause,
                                        ui->labelVoiceNotes };
    for (QWidget *widget : singleOnly)
        widget->setVisible(single);
    ui->labelStartIndex->setVisible(!single);
    ui->lineEditStartIndex->setVisible(!single);
    ui->pushButtonAudioSetup->setVisible(false);

    updateButtonStates();
    // The clear placeholder, a quarter larger than the label's height (20 pixels for a height of
    // 16), makes room for the colour swatch when adjustSize lays out the dialog. The swatch is
    // drawn only afterwards, because setMeasurementColor takes its size from the label's final
    // height.
    int const side = qRound(ui->labelColorValue->height() * 1.25);
    QPixmap placeholder(side, side);
    placeholder.fill(Qt::transparent);
    ui->labelColorValue->setPixmap(placeholder);
    ui->checkBoxMarkForExport->setChecked(m_markForExport);
    adjustSize();
    setMeasurementColor(m_color);
    setSizeGripEnabled(single);
}

Application::IMeasurementList MeasurementPropertyEditor::measurements() const
{
    return m_measurements;
}

// Writes the dialog's values into the measurements and closes it. While any typed field is
// refused, it returns early, so the dialog stays open and nothing is written.
void MeasurementPropertyEditor::accept()
{
    if (!Utils::TypedField::allAccepted(this))
        return;
    if (m_measurements.size() == 1) {
        Application::IMeasurementPtr const measurement = m_measurements.first();
        if (measurement) {
            measurement->setColor(m_color);
            measurement->setMarkForExport(m_markForExport);
            measurement->setName(ui->lineEditTitle->text());
            measurement->setDescription(ui->textEditDescription->toPlainText());
            // OK while recording keeps all that was recorded.
            if (m_engine->mode() == QAudio::AudioInput && m_engine->canPause())
                m_engine->stopRecording();
            // Has to come after the recording is stopped, so that the note is built from the final
            // buffer and length.
            QByteArray const memo = recordedVoiceMemo();
            // A note with sound is stored if it was loaded or changed. An empty one is stored only
            // after a change, which is how deleting clears the stored note. If the stored note
            // could not be loaded and nothing was recorded or deleted, neither flag is set and it
            // is left alone.
            if (!memo.isEmpty() ? (m_voiceMemoLoaded || m_voiceMemoChanged) : m_voiceMemoChanged)
                measurement->setVoiceMemo(memo);
        }
    } else if (m_measurements.size() > 1) {
        // An empty start number counts from 0.
        double const typed = Utils::TypedFieldValidator::numberOf(ui->lineEditStartIndex);
        // An empty field reads as NaN, which must be caught before the conversion to int. With the
        // title "Sample " and start number 5, three measurements become "Sample 5", "Sample 6" and
        // "Sample 7".
        int number = std::isnan(typed) ? 0 : int(typed);
        QString const base = ui->lineEditTitle->text();
        // Colours, descriptions, notes and export marks stay each
        // measurement's own.
        for (Application::IMeasurementPtr const &measurement : m_measurements) {
            // Both texts are put in by one arg call, so a title that itself contains "%2" is kept
            // as typed; chained calls would replace it with the number.
            if (measurement)
                measurement->setName(QStringLiteral("%1%2").arg(base, QString::number(number)));
            // A null entry uses up a number too, so numbers follow the position in the list.
            ++number;
        }
    }
    QDialog::accept();
}

void MeasurementPropertyEditor::colorClicked()
{
    // Without a parent: a window of its own over the desktop.
    QColor const color = Utils::chooseColor(nullptr, m_color);
    // A cancelled colour dialog gives an invalid colour, and the present one is kept.
    if (color.isValid())
        setMeasurementColor(color);
}

// The colour is remembered even if the label has no height yet and no swatch can be drawn; accept
// stores the remembered colour, not the picture.
void MeasurementPropertyEditor::setMeasurementColor(QColor const &color)
{
    m_color = color;
    int const side = ui->labelColorValue->height();
    if (side <= 0)
        return;
    QPixmap swatch(side, side);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(Qt::darkGray);
    // A one pixel wide outline reaches one pixel past the rectangle's width and height. Without
    // the adjustment, the right and bottom edges would fall outside the pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    ui->labelColorValue->setPixmap(swatch);
}

void MeasurementPropertyEditor::voiceMemoRecord()
{
    m_voiceMemoChanged = true;
    m_engine->startRecording();
}

// Only empties the engine and sets the flag. The measurement keeps its stored note until accept
// runs.
void MeasurementPropertyEditor::voiceMemoDelete()
{
    m_voiceMemoChanged = true;
    m_engine->clear();
    updateButtonStates();
}

void MeasurementPropertyEditor::voiceMemoPlay() { }

void MeasurementPropertyEditor::voiceMemoPauseResume() { }

void MeasurementPropertyEditor::voiceMemoSetup() { }

// The reported mode and state are not used; the buttons are worked out afresh from what the engine
// says it can do.
void MeasurementPropertyEditor::stateChanged(QAudio::Mode, QAudio::State)
{
    updateButtonStates();
}

// Keeps the engine's latest buffer for recordedVoiceMemo. The buffer may be longer than the sound
// in it, whose length arrives separately in dataLengthChanged.
void MeasurementPropertyEditor::bufferChanged(qint64 position, qint64 length,
                                              QByteArray const &buffer)
{
    m_bufferPosition = position;
    m_bufferLength = length;
    m_buffer = buffer;
}

void MeasurementPropertyEditor::bufferLengthChanged(qint64 length)
{
    m_bufferLength = length;
}

void MeasurementPropertyEditor::dataLengthChanged(qint64 length)
{
    m_dataLength = length;
}

// While the engine can pause, only the pause button is offered, so a running sound cannot be
// recorded over or deleted. Delete shares the condition of play: there must be something to play.
void MeasurementPropertyEditor::updateButtonStates()
{
    bool const pausing = m_engine->canPause();
    ui->pushButtonPause->setEnabled(pausing);
    ui->pushButtonRecord->setEnabled(!pausing && m_engine->canRecord());
    bool const playable = !pausing && m_engine->canPlay();
    ui->pushButtonPlay->setEnabled(playable);
    ui->pushButtonDelete->setEnabled(playable);
}

// Hands the stored note to the engine and sets the loaded flag only once the engine has taken it,
// since accept relies on that flag.
void MeasurementPropertyEditor::loadVoiceMemo(QByteArray const &memo)
{
    // Stored notes come from outside (workspace archives): a note that does
    // not parse, or that the engine refuses, is not loaded and stays stored
    // as it is.
    Utils::WaveAudioFile file;
    if (!file.setData(memo))
        return;
    QAudioFormat format;
    audioFormatFromWaveFile(format, file);
    if (m_engine->setAudio(format, file.audioData())) {
        m_voiceMemoLoaded = true;
        return;
    }
    // The refused sound took the recording set-up with it; a new note can
    // still be recorded in its place.
    m_engine->initializeRecord();
}

// Builds a complete wave file from the engine's format and the kept buffer, or gives an empty
// array if there is no sound.
QByteArray MeasurementPropertyEditor::recordedVoiceMemo() const
{
    if (m_buffer.isEmpty() || m_dataLength <= 0)
        return QByteArray();
    Utils::WaveAudioFile file;
    waveFileFromAudioFormat(file, m_engine->format());
    // Cuts off the unused end of the buffer: with 1000 bytes of buffer and a data length of 400,
    // 400 bytes are kept, and with a length of 1200, all 1000. Taking the minimum before the
    // conversion keeps the value within int.
    file.setAudioData(m_buffer.left(int(qMin<qint64>(m_dataLength, m_buffer.size()))));
    return file.data();
}

// The editor lives on the stack, so runDialog must not return before the dialog has closed.
// Accepted changes are by then already in the measurements, and no result is passed back.
void editMeasurementProperties(QWidget *parent, Application::IMeasurementList const &measurements)
{
    MeasurementPropertyEditor editor(parent);
    editor.setMeasurements(measurements);
    Utils::dialogSeam().runDialog(&editor);
}

} // namespace PEXARO_VIEWS_NAMESPACE
