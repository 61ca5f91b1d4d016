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

// The dialogs the views run to a result, each through one function, so that
// tests can answer them and the embedding program can supply its own
// property editor (their file choosers are Utils::DialogSeam's). The
// defaults are Qt's dialogs.
struct ViewDialogs
{
    // A box (a sheet of `parent`) with the icon, OK and Cancel, Escape being
    // Cancel and OK the default; answers the button pressed.
    QMessageBox::StandardButton (*askOkCancel)(QWidget *parent, QMessageBox::Icon icon,
                                               QString const &title, QString const &text);
    // A modal message box with one OK button.
    void (*showMessage)(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                        QString const &text);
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
