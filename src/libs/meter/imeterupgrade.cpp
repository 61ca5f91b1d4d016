/*
 * Builds the upgrade base without a parent to delete it.
 */
#include "imeterupgrade.h"

namespace Meter {

IMeterUpgrade::IMeterUpgrade()
    : QObject(nullptr)
{ }

IMeterUpgrade::~IMeterUpgrade() = default;

} // namespace Meter
