/*
 * Plain base for pattern makers, passing the parent to QObject.
 */
#include "ipatternfactory.h"

namespace Application {

IPatternFactory::IPatternFactory(QObject *parent)
    : QObject(parent)
{ }

IPatternFactory::~IPatternFactory() = default;

} // namespace Application
