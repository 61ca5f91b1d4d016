#include "kinddata.h"

#include <corvane/shell/actionmanager.h>

#include <QAction>
#include <QIcon>

namespace Measurements {
namespace Internal {

QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m)
{
    return qSharedPointerObjectCast<Application::Measurement>(m);
}

QAction *createTypeAction(QObject *type, QString const &text, QString const &toolTip)
{
    auto *action = new QAction(QIcon(), text, type);
    action->setToolTip(
        Application::ActionManager::stringWithAppendedShortcut(toolTip, action->shortcut()));
    return action;
}

void settleRestoredSlots(Application::Measurement &measurement, Application::MeasurementTypeId id,
                         int emptyCount, std::initializer_list<int> counts)
{
    measurement.setType(id);
    int const count = measurement.count();
    bool fits = count == measurement.readings().size();
    if (fits && counts.size() > 0) {
        fits = false;
        for (int allowed : counts)
            fits = fits || allowed == count;
    }
    if (fits)
        return;
    // setCount() resizes the slots only when the count changes.
    if (count == 0)
        measurement.setCount(1);
    measurement.setCount(0);
    measurement.setCount(emptyCount);
}

} // namespace Internal
} // namespace Measurements
