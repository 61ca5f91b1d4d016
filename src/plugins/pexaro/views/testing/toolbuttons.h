#pragma once

// What a tool button shows, as the user sees it.

#include <QAction>
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QToolBar>

namespace ViewsTesting {

// The number of pixels of the first `leftColumns` columns of the button
// that shows the action named `text` on the bar which differ from the same
// button drawn without its text: 0 when the text keeps clear of whatever
// the button draws at its left (an arrow of its border image). -1 when the
// bar has no such button.
int textOverLeftColumns(QToolBar *bar, QString const &text, int leftColumns);

// Shown, a view's "Switch to data" and "Switch to chart" start past the
// arrow their button draws at its left (19 pixels), not over it.
template<class View> void checkSwitchTextsClearOfArrows(View &view)
{
    view.resize(900, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (QString const &text :
         { QStringLiteral("Switch to chart"), QStringLiteral("Switch to data") }) {
        if (text.endsWith(QLatin1String("chart")))
            view.switchToData();
        else
            view.switchToChart();
        QCoreApplication::processEvents();
        QToolBar *bar = nullptr;
        for (QToolBar *each : view.template findChildren<QToolBar *>())
            for (QAction *action : each->actions())
                if (action->text() == text && each->isVisible())
                    bar = each;
        QVERIFY2(bar, qPrintable(text));
        QCOMPARE(textOverLeftColumns(bar, text, 19), 0);
    }
}

} // namespace ViewsTesting
