/*
 * Plain base for file makers, passing the parent to QObject.
 */
#include "ifilefactory.h"

namespace Application {

IFileFactory::IFileFactory(QObject *parent)
    : QObject(parent)
{ }

IFileFactory::~IFileFactory() = default;

} // namespace Application
