#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <QAudio>
#include <QByteArray>
#include <QColor>
#include <QDialog>

namespace PEXARO_VIEWS_NAMESPACE {

class AudioEngine;
class Ui_MeasurementPropertyEditor;

// The modal "Measurement Properties" dialog over the measurements selected in
// a view: name, colour, description and voice note of one measurement, or a
// base name with a running number for several. OK writes the form into the
// measurements; Cancel leaves them as they were. A stored voice note changes
// only through Delete or a new recording.
class MeasurementPropertyEditor : public QDialog
{
    Q_OBJECT

public:
    explicit MeasurementPropertyEditor(QWidget *parent = nullptr,
                                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~MeasurementPropertyEditor() override;

    void setMeasurements(Application::IMeasurementList const &measurements);
    Application::IMeasurementList measurements() const;

    AudioEngine *audioEngine() const;

public slots:
    void accept() override;

private slots:
    void colorClicked();
    void setMeasurementColor(QColor const &color);
    void voiceMemoRecord();
    void voiceMemoDelete();
    // Play and Pause go to the engine itself, and the audio devices are not
    // chosen here (Audio Setup stays hidden): these three do nothing.
    void voiceMemoPlay();
    void voiceMemoPauseResume();
    void voiceMemoSetup();
    void stateChanged(QAudio::Mode mode, QAudio::State state);
    void bufferChanged(qint64 position, qint64 length, QByteArray const &buffer);
    void bufferLengthChanged(qint64 length);
    void dataLengthChanged(qint64 length);

private:
    void updateButtonStates();
    void loadVoiceMemo(QByteArray const &memo);
    QByteArray recordedVoiceMemo() const;

    Ui_MeasurementPropertyEditor *ui;
    Application::IMeasurementList m_measurements;
    QColor m_color = Qt::red;
    bool m_markForExport = true;
    AudioEngine *m_engine;
    qint64 m_bufferPosition = 0;
    qint64 m_bufferLength = 0;
    QByteArray m_buffer;
    qint64 m_dataLength = 0;
    // Whether the engine holds the stored note, and whether the user
    // recorded or deleted: otherwise OK leaves the stored note alone.
    bool m_voiceMemoLoaded = false;
    bool m_voiceMemoChanged = false;
};

// Runs the dialog over the measurements as the views ask for it (the views'
// edit action); the plug-in puts it in place at start.
void editMeasurementProperties(QWidget *parent, Application::IMeasurementList const &measurements);

} // namespace PEXARO_VIEWS_NAMESPACE
