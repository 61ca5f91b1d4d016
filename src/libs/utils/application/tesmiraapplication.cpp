/*
 * Reports file-open events as handled without acting on them and passes others to QApplication.
 */
#include "tesmiraapplication.h"

#include <QEvent>

TesmiraApplication::TesmiraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool TesmiraApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen)
        return true;
    return QApplication::event(event);
}
