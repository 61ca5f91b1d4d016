/*
 * Panels that hold a shared colour profile and take a new one by drag and drop. The base class
 * handles the drag events, the buttons, clearing and editing, and calls hooks for preview,
 * acceptance and rejection. RGBColorProfileProperty fills these hooks in: entering previews the
 * dragged profile, dropping stores a copy and reports the change, leaving draws the held profile
 * again. Display text is always built from a profile passed in, so preview and held value share
 * one routine.
 */
#include "colorprofileproperty.h"
#include "ui_colorprofileproperty.h"

#include "../../colorprofiledrop.h"
#include "../../colorprofiletext.h"
#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"

#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/widgets/clickablelabel.h>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>

namespace {

QString const emptyText = QStringLiteral("[Empty]");

} // namespace

ColorProfileProperty::ColorProfileProperty(int id, QString const &title,
                                           Application::IApplication *application, QWidget *parent)
    : PropertyWidget(id, application, parent)
    , m_information(new QLabel)
{
    setAcceptDrops(true);
    ::Ui::ColorProfileProperty form;
    form.setupUi(this);
    m_clear = form.ClearButton;
    m_edit = form.EditButton;
    m_value = form.Value;
    setUpForm(form.group, form.row, m_clear, m_edit, m_information);
    connect(m_clear, &ClickableLabel::clicked, this, &ColorProfileProperty::clearProperty);
    connect(m_edit, &ClickableLabel::clicked, this, &ColorProfileProperty::editProperty);
    m_information->setToolTip(
        tr("Drag a profile from the <b>COLOR PROFILES</b> pane into this property."));
    form.buttons->setAlignment(Qt::AlignTop);
    putUnderStrip(title, form.layout, form.groupLayout, { m_information });
}

ColorProfileProperty::~ColorProfileProperty() = default;

Spectrane::ColorProfilePtr ColorProfileProperty::colorProfile() const
{
    return m_profile;
}

void ColorProfileProperty::setColorProfile(Spectrane::ColorProfilePtr profile)
{
    // Compares pointers, so a separate copy with the same values is stored and reported as a
    // change.
    if (profile == m_profile)
        return;
    m_profile = profile;
    setChanged();
}

// The four hooks do nothing here. A subclass that leaves them out still accepts the drop event,
// but shows no value and stores no profile.
void ColorProfileProperty::displayProperty(Spectrane::ColorProfile const &, bool) { }

void ColorProfileProperty::colorProfileChanging(Spectrane::ColorProfile const &) { }

void ColorProfileProperty::colorProfileAccepted(Spectrane::ColorProfile const &) { }

void ColorProfileProperty::colorProfileRejected() { }

void ColorProfileProperty::displayProperty()
{
    // With nothing held, a default-constructed profile is passed on, so subclasses need no null
    // case.
    displayProperty(m_profile ? *m_profile : Spectrane::ColorProfile(), true);
}

bool ColorProfileProperty::isEmpty() const
{
    return !m_profile || m_profile->isEmpty();
}

QString ColorProfileProperty::valueText() const
{
    return m_value->text();
}

bool ColorProfileProperty::isClearButtonShown() const
{
    return m_clear->isVisibleTo(this);
}

bool ColorProfileProperty::isEditButtonShown() const
{
    return m_edit->isVisibleTo(this);
}

void ColorProfileProperty::setButtonsVisible(bool visible)
{
    m_clear->setVisible(visible);
    m_edit->setVisible(visible);
}

// Hides the buttons even while the mouse is over the panel, as there is nothing left to clear or
// edit.
void ColorProfileProperty::clearProperty()
{
    if (m_profile) {
        m_profile.reset();
        setChanged();
    }
    setButtonsVisible(false);
}

// Needs a held profile, and a cancelled dialog changes nothing.
void ColorProfileProperty::editProperty()
{
    if (!m_profile)
        return;
    QString name;
    double whitePointY = 0.0;
    if (!Pexaro::workspaceComponents().editWhitePointLuminance(this, *m_profile, &name,
                                                               &whitePointY))
        return;
    // Works on a copy, because colorProfile() may have given the held pointer to others, who would
    // otherwise see their profile change. The new pointer is swapped in only after name and white
    // point are both set.
    auto edited = Spectrane::ColorProfilePtr::create(*m_profile);
    edited->setName(name);
    edited->setWhite(edited->white().normalize(whitePointY));
    m_profile = edited;
    setChanged();
}

void ColorProfileProperty::onChanged()
{
    displayProperty();
    // A change that arrives while the mouse is elsewhere leaves the buttons alone; enterEvent()
    // shows them later.
    if (underMouse())
        setButtonsVisible(!isEmpty());
}

void ColorProfileProperty::enterEvent(QEvent *event)
{
    if (!isEmpty())
        setButtonsVisible(true);
    PropertyWidget::enterEvent(event);
}

void ColorProfileProperty::leaveEvent(QEvent *event)
{
    setButtonsVisible(false);
    PropertyWidget::leaveEvent(event);
}

// Dragged profiles go through the one checked decoder: bytes that are not a
// usable profile (damaged stream, values that are not finite, no white
// point, primaries that span no triangle) are refused like a drag of
// anything else.
void ColorProfileProperty::dragEnterEvent(QDragEnterEvent *event)
{
    Spectrane::ColorProfile profile;
    if (!Pexaro::ColorProfileDrop::decode(event->mimeData(), profile)) {
        event->ignore();
        return;
    }
    // Previews the profile while it hovers; m_profile is not touched until the drop.
    colorProfileChanging(profile);
    event->setDropAction(Qt::CopyAction);
    event->acceptProposedAction();
}

// Moves come often, so this only checks that a profile is present; the full decoding is done on
// entering and again on dropping.
void ColorProfileProperty::dragMoveEvent(QDragMoveEvent *event)
{
    if (Pexaro::ColorProfileDrop::hasProfile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorProfileProperty::dragLeaveEvent(QDragLeaveEvent *event)
{
    colorProfileRejected();
    PropertyWidget::dragLeaveEvent(event);
}

// The profile decoded on entering was not kept, so the data is decoded again. If that fails, the
// preview is withdrawn before the event is ignored.
void ColorProfileProperty::dropEvent(QDropEvent *event)
{
    Spectrane::ColorProfile profile;
    if (!Pexaro::ColorProfileDrop::decode(event->mimeData(), profile)) {
        colorProfileRejected();
        event->ignore();
        return;
    }
    colorProfileAccepted(profile);
    event->acceptProposedAction();
}

RGBColorProfileProperty::RGBColorProfileProperty(Application::IApplication *application,
                                                 QWidget *parent)
    : ColorProfileProperty(Pexaro::RGBColorProfileId, tr("RGB Color Profile"), application, parent)
{ }

void RGBColorProfileProperty::displayProperty(Spectrane::ColorProfile const &profile, bool)
{
    // Tests the gamut, not the pointer, so a profile without one also reads as empty and no
    // further lines are built.
    if (profile.isGamutEmpty()) {
        valueLabel()->setText(emptyText);
        return;
    }
    QString text = QStringLiteral("<b>%1</b><br/>").arg(profile.name())
        + Pexaro::colorProfileChromaticities(profile);
    text += QStringLiteral("<br/><b>Target White Y</b>:%1")
                .arg(Numbers::TypedNumber::numberText(profile.white().Y(), 'g', 6));
    // Adds one closing line for the tone curve: the exponent for Gamma, a fixed label for sRGB,
    // and the no-correction text for any other value.
    switch (profile.companding()) {
    case Spectrane::ColorProfile::Gamma:
        text += QStringLiteral("<br/><i>Linear Gamma=<b>%1</b></i>")
                    .arg(Numbers::TypedNumber::numberText(profile.gamma(), 'g', 6));
        break;
    case Spectrane::ColorProfile::sRGB:
        text += QStringLiteral("<br/><i>sRGB</i>");
        break;
    default:
        text += QStringLiteral("<br/><i>No Tone Correction</i>");
        break;
    }
    valueLabel()->setText(text);
}

void RGBColorProfileProperty::colorProfileChanging(Spectrane::ColorProfile const &profile)
{
    displayProperty(profile, false);
}

void RGBColorProfileProperty::colorProfileAccepted(Spectrane::ColorProfile const &profile)
{
    // The dropped profile is a local of dropEvent(), so it has to be copied. The copy has a new
    // pointer, so dropping the same profile twice reports two changes.
    setColorProfile(Spectrane::ColorProfilePtr::create(profile));
}

void RGBColorProfileProperty::colorProfileRejected()
{
    displayProperty();
}
