#pragma once

namespace Measurements {

// Enters every measurement and measurement-type class of the plug-in in the
// class-name registry under its Qt class name, so that saved object graphs
// holding them can be recreated. Safe to call more than once.
void registerClasses();

} // namespace Measurements
