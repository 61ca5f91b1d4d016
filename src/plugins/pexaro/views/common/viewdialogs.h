#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementdatafield.h>

#include <QList>

#include <QMessageBox>
#include <QString>

class QAbstractItemView;
class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {

// The views' own dialogs, each through one function, so that tests can
// answer them and the embedding program can supply its own property editor
// (their message boxes and file choosers are Utils::DialogSeam's).
struct ViewDialogs
{
    // Runs the modal "Measurement Properties" dialog over the measurements.
    // Null when the program has none; the views then open nothing.
    void (*editMeasurements)(QWidget *parent, Application::IMeasurementList const &measurements);
    // Makes the "Columns" field editor over the fields, controlling the
    // sections of `view`, as a child of `parent`. Null when the program has
    // none; the views then offer no field editor.
    QWidget *(*createFieldsEditor)(QWidget *parent,
                                   QList<Application::MeasurementDataFieldPtr> const &fields,
                                   QAbstractItemView *view);
    // The keyboard modifiers held right now.
    Qt::KeyboardModifiers (*keyboardModifiers)();
};

ViewDialogs &viewDialogs();
ViewDialogs defaultViewDialogs();

} // namespace PEXARO_VIEWS_NAMESPACE
