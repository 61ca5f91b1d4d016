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

// The chromaticity space the CIE view starts in.
constexpr Spectrane::CIESpace cieViewSpace = Spectrane::CIExy2Degree;

} // namespace

WorkspaceComponents defaultWorkspaceComponents()
{
    WorkspaceComponents c;
    // Views, in the workspace's index order.
    c.views[0].create = [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
        return new MeasurementsView(workspace);
    }; // Data
    c.views[1] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new CIEView(cieViewSpace, workspace);
                  },
                   [] { return CIEView::madeState(cieViewSpace); } }; // CIE
    c.views[2] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new SpectralView(workspace);
                  },
                   &SpectralView::madeState }; // Spectrum
    c.views[3] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new TrendView(workspace);
                  },
                   &TrendView::madeState }; // Trend
    c.views[4] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new LabView(workspace);
                  },
                   &LabView::madeState }; // L*a*b*
    c.views[5] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new CRIView(workspace);
                  },
                   &CRIView::madeState }; // CRI
    c.views[6] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new GammaView(workspace);
                  },
                   &GammaView::madeState }; // Gamma
    c.views[7] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      // The balance settings edit a profile's white point with
                      // the program's editor, looked up when the user asks for it.
                      RGBDataWidget::setWhitePointEditor([](QWidget *parent,
                                                            Spectrane::ColorProfile const &profile,
                                                            QString *name, double *whitePointY) {
                          auto const edit = workspaceComponents().editWhitePointLuminance;
                          return edit && edit(parent, profile, name, whitePointY);
                      });
                      return new RGBView(workspace);
                  },
                   &RGBView::madeState }; // RGB
    c.views[8] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new FlickerView(workspace);
                  },
                   &FlickerView::madeState }; // Flicker
    c.views[9] = { [](Application::IWorkspaceWidget *workspace) -> Application::IViewWidget * {
                      return new ResponseTimeView(workspace);
                  },
                   &ResponseTimeView::madeState }; // Response Time
    c.flickerViewSettings = &FlickerView::initialSettings;

    // Sidebar parts.
    c.inspector
        = [](QWidget *parent) -> IWorkspaceInspector * { return new WorkspaceInspector(parent); };
    c.criReferenceProperty
        = [](Application::IApplication *application, QWidget *parent) -> PropertyWidget * {
        return new CRIReferenceProperty(application, parent);
    };
    // The selection pop-ups show the sidebar's lists at a fixed size.
    c.meterList = [](Application::IApplication *application, QWidget *parent) -> QWidget * {
        auto *list = new MeterListWidget(application, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    c.referenceList = [](Application::ReferenceManager *manager, QWidget *parent) -> QWidget * {
        auto *list = new ReferenceListWidget(manager, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    c.colorProfileList
        = [](Application::ColorProfileManager *manager, QWidget *parent) -> QWidget * {
        auto *list = new ColorProfileListWidget(manager, parent);
        list->setFixedSize(220, 400);
        return list;
    };
    // The entry dialogs run through the sidebar's dialog seam.
    c.enterTristimulus = [](QWidget *parent) {
        AddTristimulusDialog dialog(parent);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAllowName(false);
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
            return Meter::IReadingPtr();
        return dialog.reading();
    };
    c.editWhitePointLuminance = [](QWidget *parent, Spectrane::ColorProfile const &profile,
                                   QString *name, double *whitePointY) {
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
    };
    c.runMeterSetupDialog
        = [](Application::IApplication *application, Application::MeterSetupWidget *page,
             QString const &title, QWidget *parent) {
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
          };
    return c;
}

WorkspaceComponents &workspaceComponents()
{
    static WorkspaceComponents components = defaultWorkspaceComponents();
    return components;
}

} // namespace Pexaro
