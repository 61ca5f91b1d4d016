#pragma once

// A box a program tells at its start, judged where a user reads it: over
// its main window, where a window manager placed the window. Told before the
// window was placed, the box lay beside it (89 pixels left of it under
// openbox, over its title bar).

#include <testsupport/dialoganswers.h>
#include <testsupport/windowframe.h>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

class StartBoxFrames
{
public:
    // From now on the boxes are the dialogs they are, and the first told
    // is answered as a user reads it: shown, framed with the window, kept
    // on a screenshot <folder>/<program>-<row>-start-box.png, then closed.
    StartBoxFrames(QString const &folder, QString const &program)
    {
        m_dialogs.takeBoxes();
        m_dialogs.answerNext([this, folder, program](QDialog *box) {
            m_title = box->windowTitle();
            box->show();
            // The box and the window as the X server has them, framed.
            if (waitForFrame(
                    box, [](WindowFrame const &) { return true; }, &m_box)
                && m_window)
                (void)waitForFrame(
                    m_window, [](WindowFrame const &) { return true; }, &m_windowFrame);
            keepScreen(folder, program, QStringLiteral("start-box"));
            box->hide();
            return int(QDialog::Accepted);
        });
    }

    // Shows the window as it starts and waits for the box: empty when one
    // box with this title was told, after the window showed, lying inside
    // the window's frame; else what was found.
    QString shownAndTold(QWidget *window, QString const &title)
    {
        if (!m_title.isEmpty())
            return QStringLiteral("\"%1\" was told before the window showed").arg(m_title);
        m_window = window;
        window->show();
        if (!QTest::qWaitFor([this] { return !m_title.isEmpty(); }, 30000))
            return QStringLiteral("no box was told");
        if (m_dialogs.count() != 1 || m_title != title)
            return QStringLiteral("%1 dialogs, the first \"%2\", where one \"%3\" was awaited")
                .arg(m_dialogs.count())
                .arg(m_title, title);
        if (!m_box.known || !m_windowFrame.known)
            return QStringLiteral("not framed: the box %1; the window %2")
                .arg(m_box.text(), m_windowFrame.text());
        if (!m_windowFrame.frame.contains(m_box.frame))
            return QStringLiteral("the box %1 beside the window %2")
                .arg(m_box.text(), m_windowFrame.text());
        return QString();
    }

private:
    DialogAnswers m_dialogs;
    QPointer<QWidget> m_window;
    QString m_title;
    WindowFrame m_box;
    WindowFrame m_windowFrame;
};

} // namespace TestSupport
