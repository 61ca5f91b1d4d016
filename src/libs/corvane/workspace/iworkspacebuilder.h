#pragma once

namespace Application {

// A builder of workspaces; it holds nothing yet.
class IWorkspaceBuilder
{
public:
    IWorkspaceBuilder();
};

} // namespace Application
