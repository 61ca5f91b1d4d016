/*
 * Defines the constructor and destructor of a class without state.
 */
#include "logstream.h"

namespace Application {

LogStream::LogStream() = default;

LogStream::~LogStream() = default;

} // namespace Application
