#include "sidebartesting.h"

#include <QAbstractButton>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace SidebarTesting {

bool saveScreenshot(QWidget *widget, QString const &name)
{
    QDir dir(QStringLiteral(TEST_BINARY_DIR));
    if (!dir.mkpath(QStringLiteral("screenshots")))
        return false;
    return widget->grab().save(dir.filePath(QStringLiteral("screenshots/%1.png").arg(name)));
}

QMessageBox *openQuestion(QWidget *owner)
{
    for (QMessageBox *box : owner->findChildren<QMessageBox *>())
        if (box->isVisible())
            return box;
    return nullptr;
}

bool answerQuestion(QWidget *owner, QMessageBox::StandardButton button)
{
    QMessageBox *box = openQuestion(owner);
    if (!box || !box->button(button))
        return false;
    box->button(button)->click();
    return true;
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
