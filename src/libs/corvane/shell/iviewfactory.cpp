/*
 * Gives the pure virtual destructor the body that derived destructors call.
 */
#include "iviewfactory.h"

namespace Application {

IViewFactory::~IViewFactory() = default;

} // namespace Application
