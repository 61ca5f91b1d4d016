#pragma once

// Factors typed by hand into the tables of Tools > Correction Factors, as a
// user does: the cell found by its row and column headers (or the first one
// editable), opened with a double click, the text typed key by key, Return.

#include "mendoratesting.h"

#include <mendora/tools/correctionfactorstool.h>
#include <mendora/tools/toolsmode.h>

#include <amendis/correctionfactorsnavigatorwidget.h>
#include <corvane/devices/metermanager.h>
#include <utils/dialogs/dialogseam.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

namespace MendoraTest {

// Opens the cell's editor as a user does and types the text key by key;
// the editor, still open.
inline QLineEdit *typeOpenInCell(QTableView *view, QModelIndex const &cell, QString const &text)
{
    view->scrollTo(cell);
    QPoint const centre = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    auto *line = view->viewport()->findChild<QLineEdit *>();
    if (!line)
        return nullptr;
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    for (QChar const c : text)
        QTest::keyClicks(line, QString(c));
    return line;
}

// Double-clicks the cell, types the text over what its editor shows, key by
// key, and ends the edit with Return, as a user does; whether the editor
// closed.
inline bool typeInCell(QTableView *view, QModelIndex const &cell, QString const &text)
{
    QLineEdit *line = typeOpenInCell(view, cell, text);
    if (!line)
        return false;
    QTest::keyClick(line, Qt::Key_Return);
    // The view commits the edit and closes its editor from its event loop.
    QPointer<QLineEdit> const editor(line);
    return QTest::qWaitFor([&editor] { return editor.isNull(); });
}

// The cell of the table under the row and column headers shown (the first
// column for an empty column header); invalid when there is none.
inline QModelIndex cellNamed(QAbstractItemModel const *model, QString const &row,
                             QString const &column)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->headerData(r, Qt::Vertical).toString() != row)
            continue;
        for (int c = 0; c < model->columnCount(); ++c)
            if (column.isEmpty() || model->headerData(c, Qt::Horizontal).toString() == column)
                return model->index(r, c);
    }
    return QModelIndex();
}

// The table's first cell a user may edit, row by row; invalid when there is
// none.
inline QModelIndex firstEditableCell(QAbstractItemModel const *model)
{
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->flags(model->index(row, column)) & Qt::ItemIsEditable)
                return model->index(row, column);
    return QModelIndex();
}

// The editor reads its set afresh from the meter, off the window's thread,
// whenever it is shown or shows another set: whether it came back from that
// (it waits for its meter no more).
inline bool editorSettled(Calibrator::CorrectionFactorsToolEditor *editor)
{
    return editor && QTest::qWaitFor([editor] { return !editor->isWaiting(); }, 60000);
}

// The correction-factor tool's editor of the meter, opened as a user does:
// the meter selected, the Tools mode's Correction Factors, Edit; once it has
// read its set.
inline Calibrator::CorrectionFactorsToolEditor *
openFactorsTool(Application::IApplication *application, Calibrator::ToolsMode &mode,
                Meter::MeterPtr const &meter)
{
    application->meterManager()->setSelectedMeter(meter);
    mode.resize(900, 500);
    mode.show();
    for (QWidget *widget : mode.statusWidgets())
        if (auto *status = qobject_cast<Calibrator::CorrectionFactorsToolStatus *>(widget))
            QTest::mouseClick(status->editButton(), Qt::LeftButton);
    auto *editor = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
    return editorSettled(editor) ? editor : nullptr;
}

// Chooses the set listed under `name` in the tool's list of sets; whether
// the table shows it.
inline bool chooseFactorSet(Calibrator::CorrectionFactorsToolEditor *editor, QString const &name)
{
    QTreeView *sets = editor->navigator()->view();
    for (int row = 0; row < sets->model()->rowCount(); ++row) {
        QModelIndex const item = sets->model()->index(row, 0);
        if (item.data().toString() != name)
            continue;
        QTest::mouseClick(sets->viewport(), Qt::LeftButton, Qt::NoModifier,
                          sets->visualRect(item).center());
        return editorSettled(editor)
            && editor->titleLabel()->fullText() == QStringLiteral("Correction Factors: ") + name;
    }
    return false;
}

} // namespace MendoraTest
