#include "viewdialogs.h"

#ifdef PEXARO_VIEWS_SECOND_BUILD
#include <pexaro/views/editors/measurementdatafieldswidget.h>
#include <pexaro/views/editors/measurementpropertyeditor.h>
#endif

#include <QGuiApplication>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

#ifdef PEXARO_VIEWS_SECOND_BUILD
// Nobody initializes the second build's library: its views bring their own
// "Columns" editor and property dialog.
QWidget *libraryFieldsEditor(QWidget *parent,
                             QList<Application::MeasurementDataFieldPtr> const &fields,
                             QAbstractItemView *view)
{
    auto *editor = new MeasurementDataFieldsWidget(parent);
    editor->setFields(fields);
    editor->setView(view);
    return editor;
}
#endif

} // namespace

ViewDialogs defaultViewDialogs()
{
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The library's own build of the "Measurement Properties" dialog.
    return { &editMeasurementProperties, &libraryFieldsEditor,
             &QGuiApplication::queryKeyboardModifiers };
#else
    return { nullptr, nullptr, &QGuiApplication::queryKeyboardModifiers };
#endif
}

ViewDialogs &viewDialogs()
{
    static ViewDialogs dialogs = defaultViewDialogs();
    return dialogs;
}

} // namespace PEXARO_VIEWS_NAMESPACE
