/*
 * Passes the parent to QObject, which then deletes the wizard with it.
 */
#include "iwizard.h"

namespace Application {

IWizard::IWizard(QObject *parent)
    : QObject(parent)
{ }

IWizard::~IWizard() = default;

} // namespace Application
