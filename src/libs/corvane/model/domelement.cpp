/*
 * Defines read and write as no-ops that leave both streams untouched.
 */
#include "domelement.h"

namespace Application {

DomElement::DomElement() = default;

void DomElement::read(QXmlStreamReader &) { }

void DomElement::write(QXmlStreamWriter &, QString const &) const { }

} // namespace Application
