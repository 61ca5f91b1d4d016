#pragma once

namespace Application {

// Registers the types that queued signals and variants of the data model
// carry, among them "IMeasurementList" (the lists of the added and removed
// signals), "Application::IMeasurementPtr", "Meter::IReadingPtr",
// Colorimeter::LampData and "Daq::DaqUnits" with their data-stream
// operators. It also registers the data model's persistent classes (the data
// loggers and their manager, the reference, colour-profile and light-source
// libraries) with the class-name registry. The framework's entry object calls
// it before anything else; calling it again does no harm.
void registerMetaTypes();

} // namespace Application
