#pragma once

namespace Application {

// A pane of program output; it holds nothing yet.
class OutputPane
{
public:
    OutputPane();
};

} // namespace Application
