/*
 * Plain base for output panes, passing the parent to QObject.
 */
#include "ioutputpane.h"

namespace Application {

IOutputPane::IOutputPane(QObject *parent)
    : QObject(parent)
{ }

IOutputPane::~IOutputPane() = default;

} // namespace Application
