#pragma once

// The picture of a meter tool's editor as it opens, shown at a fixed size:
// every widget with its texts, geometry, visibility, size hints and
// layouts, and the focus chain (testsupport/formpicture.h), compared with a
// stored one, whether the form is written in code or in a designer file.

#include <corvane/devices/imetertool.h>

#include <testsupport/formpicture.h>

#include <QString>
#include <QTest>
#include <QWidget>

namespace MendoraTest {

// Empty when the editor's picture equals the stored one; else what differs.
inline QString toolEditorPictureDifference(Application::IMeterTool &tool, QString const &stored)
{
    QWidget parent;
    QWidget *editor = tool.createEditor(0, &parent);
    if (!editor)
        return QStringLiteral("the tool made no editor");
    parent.resize(850, 467);
    editor->resize(850, 467);
    parent.show();
    if (!QTest::qWaitForWindowExposed(&parent))
        return QStringLiteral("the editor's window was never shown");
    QString difference;
    if (!TestSupport::FormPicture::asStored(editor, stored, &difference))
        return difference;
    return QString();
}

} // namespace MendoraTest
