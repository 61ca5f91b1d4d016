// The table of view and sidebar creators: each entry names the function that
// builds one part of the workspace.

#include "workspacecomponents.h"

#include "sidebar/colorprofilelistwidget.h"
#include "sidebar/crireferenceproperty.h"
#include "sidebar/editcolorprofilewhitepointluminance.h"
#include "sidebar/meterlistwidget.h"
#include "sidebar/metersetupdialog.h"
#include "sidebar/referencedialogs.h"
#include "sidebar/referencelistwidget.h"
#include "sidebar/workspaceinspector.h"
#include "views/colour/cieview.h"
#include "views/colour/criview.h"
#include "views/colour/gammaview.h"
#include "views/colour/labview.h"
#include "views/colour/rgbdatawidget.h"
#include "views/colour/rgbview.h"
#include "views/spectral/spectralview.h"
#include "views/table/measurementsview.h"
#include "views/temporal/flickerview.h"
#include "views/temporal/responsetimeview.h"
#include "views/trend/trendview.h"

#include <corvane/devices/metersetupwidget.h>

#include <utils/dialogs/dialogseam.h>

#include <QLayout>

namespace Pexaro {

namespace {

template<typename View> Application::IViewWidget *viewOf(Application::IWorkspaceWidget *workspace)
{
    return new View(workspace);
}

// The chromaticity space the CIE view starts in.
constexpr Spectrane::CIESpace cieViewSpace = Spectrane::CIExy2Degree;

Application::IViewWidget *cieView(Application::IWorkspaceWidget *workspace)
{
    return new CIEView(cieViewSpace, workspace);
}

QByteArray cieViewMadeState()
{
    return CIEView::madeState(cieViewSpace);
}

bool editWhitePointLuminance(QWidget *parent, Spectrane::ColorProfile const &profile, QString *name,
                             double *whitePointY)
{
    EditColorProfileWhitePointLuminance dialog(parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setColorProfile(Spectrane::ColorProfilePtr::create(profile));
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return false;
    if (name)
        *name = dialog.name();
    if (whitePointY)
        *whitePointY = dialog.whitePointY();
    return true;
}

Application::IViewWidget *rgbView(Application::IWorkspaceWidget *workspace)
{
    // The balance settings edit a profile's white point with the program's
    // editor, looked up when the user asks for it.
    RGBDataWidget::setWhitePointEditor([](QWidget *parent, Spectrane::ColorProfile const &profile,
                                          QString *name, double *whitePointY) {
        auto const edit = workspaceComponents().editWhitePointLuminance;
        return edit && edit(parent, profile, name, whitePointY);
    });
    return new RGBView(workspace);
}

IWorkspaceInspector *inspector(QWidget *parent)
{
    return new WorkspaceInspector(parent);
}

PropertyWidget *criReferenceProperty(Application::IApplication *application, QWidget *parent)
{
    return new CRIReferenceProperty(application, parent);
}

// The selection pop-ups show the sidebar's lists at a fixed size.
template<typename List, typename Source> QWidget *fixedList(Source *source, QWidget *parent)
{
    auto *list = new List(source, parent);
    list->setFixedSize(220, 400);
    return list;
}

// The entry dialogs run through the sidebar's dialog seam.
Meter::IReadingPtr enterTristimulus(QWidget *parent)
{
    AddTristimulusDialog dialog(parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAllowName(false);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return Meter::IReadingPtr();
    return dialog.reading();
}

bool runMeterSetupDialog(Application::IApplication *application,
                         Application::MeterSetupWidget *page, QString const &title, QWidget *parent)
{
    if (!page)
        return false;
    // The dialog adopts the page; the caller keeps it, so it goes back.
    QWidget *const owner = page->parentWidget();
    bool accepted = false;
    {
        MeterSetupDialog dialog(application, page, parent, Qt::WindowTitleHint);
        dialog.setWindowTitle(title);
        dialog.setAllowConnectivity(false);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setModal(true);
        accepted = Utils::dialogSeam().runDialog(&dialog) == QDialog::Accepted;
        page->hide();
        page->setParent(owner);
    }
    return accepted;
}

WorkspaceComponents const DefaultComponents = {
    // Views, in the workspace's index order.
    {
        { &viewOf<MeasurementsView>, nullptr }, // Data
        { &cieView, &cieViewMadeState }, // CIE
        { &viewOf<SpectralView>, &SpectralView::madeState }, // Spectrum
        { &viewOf<TrendView>, &TrendView::madeState }, // Trend
        { &viewOf<LabView>, &LabView::madeState }, // L*a*b*
        { &viewOf<CRIView>, &CRIView::madeState }, // CRI
        { &viewOf<GammaView>, &GammaView::madeState }, // Gamma
        { &rgbView, &RGBView::madeState }, // RGB
        { &viewOf<FlickerView>, &FlickerView::madeState }, // Flicker
        { &viewOf<ResponseTimeView>, &ResponseTimeView::madeState }, // Response Time
    },
    &FlickerView::initialSettings,
    // Sidebar parts.
    &inspector,
    &criReferenceProperty,
    &fixedList<MeterListWidget, Application::IApplication>,
    &fixedList<ReferenceListWidget, Application::ReferenceManager>,
    &fixedList<ColorProfileListWidget, Application::ColorProfileManager>,
    &enterTristimulus,
    &editWhitePointLuminance,
    &runMeterSetupDialog,
};

} // namespace

WorkspaceComponents defaultWorkspaceComponents()
{
    return DefaultComponents;
}

WorkspaceComponents &workspaceComponents()
{
    static WorkspaceComponents components = defaultWorkspaceComponents();
    return components;
}

} // namespace Pexaro
