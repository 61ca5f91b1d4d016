#pragma once

#include <utils/utils_global.h>

#include <QObject>

class QWidget;

namespace Utils {

// A part of a window laid out beside others in a splitter (a sidebar) that
// keeps the width its content asks for once it first shows: the splitter
// never squeezes it below that width when another part asks for more room
// (a view brought to the front), so that its texts stay whole and the
// parts beside it stay where they were. The other parts give way, or
// scroll inside themselves.
class UTILS_EXPORT WidthKeptWhole : public QObject
{
    Q_OBJECT

public:
    // From the part's first showing on (at once when it shows now).
    static void keep(QWidget *part);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WidthKeptWhole(QWidget *part);
    void take();

    QWidget *m_part;
};

} // namespace Utils
