#pragma once

#include <corvane/model/readingstandardmodel.h>

namespace Calibrator {

class LampListWidget;

namespace Internal {

// The lamp list's rows: drags carry the row's reading, a dropped reading
// goes to the list.
class LampReadingStandardModel : public Application::ReadingStandardModel
{
    Q_OBJECT

public:
    explicit LampReadingStandardModel(LampListWidget *owner);
    void updateDropItem(int row, QVariant const &reading) override;

private:
    LampListWidget *m_owner;
};

} // namespace Internal

} // namespace Calibrator
