#pragma once

#include <utils/utils_global.h>

#include <QObject>

class QWizard;

namespace Utils {

// A wizard that keeps one size on every page: as it first shows, it takes
// the size its largest page asks, so that going from page to page neither
// grows the window nor moves Back, Next and Cancel (a click aimed at Next
// landed elsewhere once a larger page came).
class UTILS_EXPORT SteadyWizard : public QObject
{
    Q_OBJECT

public:
    // Watches the wizard (its pages may still be added after this).
    static void keep(QWizard *wizard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SteadyWizard(QWizard *wizard);
    void sizePages();

    QWizard *m_wizard;
    bool m_sized = false;
};

} // namespace Utils
