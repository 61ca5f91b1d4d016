#pragma once

#include "../viewsnamespace.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <utils/widgets/toolbarwidget.h>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class RGBDataWidgetPrivate;
}

// The widgets of the "RGB BALANCE SETTINGS" panel, made from its designer
// file (rgbdatawidget.ui), by row and column. Value rows: 0 X, 1 Y, 2 Z, 3
// and 4 the chromaticity pair, 5 CCT.
struct RGBDataWidgetForm
{
    QLabel *rowHeader[6] = {};
    QLabel *reference[6] = {};
    QLabel *measurement[6] = {};
    QLabel *deviation[6] = {};
    QWidget *widgetColorProfile = nullptr;
    QLabel *labelColorProfile = nullptr;
    QPushButton *pushButtonClearProfile = nullptr;
    QLabel *profileHeader[2] = {};
    // Red, green, blue and white; x and y (or the pair of the space).
    QLabel *profile[4][2] = {};
    QLabel *labelCompanding = nullptr;
    QCheckBox *checkBoxUseTargetY = nullptr;
    QLabel *labelWhiteY = nullptr;
    QPushButton *pushButtonEditProfile = nullptr;

    // Makes the widgets on `holder`, in a layout set on it.
    void setupUi(QWidget *holder);
};

// The "RGB BALANCE SETTINGS" panel: the measurement against the white point
// of the colour profile the view balances to (X, Y, Z, a chromaticity pair
// and CCT as Reference, Measurement and Deviation), the profile itself, and
// the "Use Target Y=" switch beside the white point's luminance. Colour
// profiles dragged from the sidebar's list can be dropped on it.
class RGBDataWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    // Edits a profile's name and white-point luminance; true when the user
    // accepted, with the new name and Y.
    using WhitePointEditor = bool (*)(QWidget *parent, Spectrane::ColorProfile const &profile,
                                      QString *name, double *whitePointY);
    // The program's editor; without one the edit button does nothing.
    static void setWhitePointEditor(WhitePointEditor editor);
    static WhitePointEditor whitePointEditor();

    explicit RGBDataWidget(QWidget *parent = nullptr);
    ~RGBDataWidget() override;

    Spectrane::CIESpace CIESpace() const;
    Spectrane::ColorProfile colorProfile() const;
    Spectrane::Tristimulus tristimulus() const;
    bool useTargetY() const;
    // Whether the profile area shows now (false while the panel is hidden).
    bool isColorProfileVisible() const;
    // Whether the user chose to show the profile area, shown or not.
    bool isColorProfileShown() const;
    QAction *showColorProfileAction() const;
    RGBDataWidgetForm const &form() const;

public slots:
    void setCIESpace(Spectrane::CIESpace space);
    void setColorProfile(Spectrane::ColorProfile const &colorProfile);
    void clearColorProfile();
    void setTristimulus(Spectrane::Tristimulus const &tristimulus);
    void setUseTargetY(bool useY);
    void setColorProfileVisible(bool visible);

signals:
    void colorProfileChanged(Spectrane::ColorProfile colorProfile);
    void tristimulusChanged(Spectrane::Tristimulus tristimulus);
    void useTargetYChanged(bool useTargetY);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void editColorProfile();

private:
    void updateLabels();
    void updateMeasurementData();
    void updateColorProfile(Spectrane::ColorProfile const &profile);
    void updateDeviation(Spectrane::ColorProfile const &profile);

    std::unique_ptr<Internal::RGBDataWidgetPrivate> d;
    std::unique_ptr<RGBDataWidgetForm> ui;
};

} // namespace PEXARO_VIEWS_NAMESPACE
