/*
 * Passes the parent to QAction and sets up nothing else.
 */
#include "parameteraction.h"

ParameterAction::ParameterAction(QObject *parent)
    : QAction(parent)
{ }

ParameterAction::~ParameterAction() = default;
