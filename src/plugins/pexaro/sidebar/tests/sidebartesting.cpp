/*
 * Grabs widgets into PNG files, checks that a refusal can be read in full, and hands a panel's
 * open question to the box answers in force; with none in force, the question helpers give null or
 * false.
 */
#include "sidebartesting.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace SidebarTesting {

bool saveScreenshot(QWidget *widget, QString const &name)
{
    QDir dir(QStringLiteral(TEST_BINARY_DIR));
    // mkpath() also succeeds when the folder is already there, so repeated runs pass.
    if (!dir.mkpath(QStringLiteral("screenshots")))
        return false;
    return widget->grab().save(dir.filePath(QStringLiteral("screenshots/%1.png").arg(name)));
}

bool refusalShownWhole(QWidget *window, QLabel *description)
{
    QString const refusal = description->text();
    if (refusal.isEmpty())
        return false;
    // One pixel of slack: a text 201 wide passes in a contents width of 200, one 202 wide fails.
    if (description->isVisible())
        return description->fontMetrics().horizontalAdvance(refusal)
            <= description->contentsRect().width() + 1;
    for (QLabel *line : window->findChildren<QLabel *>(QStringLiteral("typedFieldReason"))) {
        // In window coordinates, so that a line reaching past the window's edge fails contains();
        // heightForWidth() catches wrapped text cut at the bottom.
        QRect const place(line->mapTo(window, QPoint()), line->size());
        if (line->isVisible() && line->text().endsWith(refusal)
            && line->heightForWidth(line->width()) <= line->height()
            && window->rect().contains(place))
            return true;
    }
    return false;
}

TestSupport::MessageBoxAnswers::Asked const *openQuestion(QWidget *owner)
{
    TestSupport::MessageBoxAnswers *answers = TestSupport::MessageBoxAnswers::answering();
    return answers ? answers->waitingOver(owner) : nullptr;
}

bool answerQuestion(QWidget *owner, QMessageBox::StandardButton button)
{
    TestSupport::MessageBoxAnswers *answers = TestSupport::MessageBoxAnswers::answering();
    return answers && answers->answerWaiting(owner, button);
}

} // namespace SidebarTesting

#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/virtualcolorimeterfactory.h>

namespace SidebarTesting {

void loadMeterFactories()
{
    KVColorimeterFactory::LoadMeterFactory();
    VirtualColorimeterFactory::LoadMeterFactory();
}

} // namespace SidebarTesting
