#pragma once

namespace Application {

// An empty record of a four-colour matrix. Nothing in the system makes one.
class DomFourColorMatrix
{
public:
    DomFourColorMatrix();
    ~DomFourColorMatrix();
};

} // namespace Application
