/*
 * Plain base for page providers, passing the parent to QObject.
 */
#include "ioptionspagefactory.h"

namespace Application {

IOptionsPageFactory::IOptionsPageFactory(QObject *parent)
    : QObject(parent)
{ }

IOptionsPageFactory::~IOptionsPageFactory() = default;

} // namespace Application
