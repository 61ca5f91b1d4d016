#pragma once

#include <corvane/model/domelement.h>

namespace Application {

// An XML record of a colour profile that carries nothing: reading and
// writing it through the base does nothing. Nothing in the system makes one.
class DomColorProfile : public DomElement
{
public:
    DomColorProfile();
};

} // namespace Application
