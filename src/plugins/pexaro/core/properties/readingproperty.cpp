/*
 * Lets the user drop a reading on a panel, previews it during the drag and keeps it after the
 * drop. Entering with an acceptable reading calls readingChanging(), which in the three concrete
 * panels only rewrites the label. Dropping calls readingAccepted(), which leads to setReading()
 * and from there through setChanged() to onChanged() and a fresh display. Leaving calls
 * readingRejected(), which shows the held reading again. The base versions of these hooks are
 * empty, so a new subclass must override them to preview or store anything.
 */
#include "readingproperty.h"
#include "ui_readingproperty.h"

#include "../../workspaceviews.h"

#include <corvane/model/readingstandardmodel.h>

#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/widgets/clickablelabel.h>

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>

namespace {

QString const readingPropertyEmptyText = QStringLiteral("[Empty]");

Application::ReadingMimeData const *readingData(QMimeData const *data)
{
    // The cast gives null for any other kind of mime data, such as plain text, and the drag
    // handlers rely on that to turn foreign drags away.
    return qobject_cast<Application::ReadingMimeData const *>(data);
}

// x and y of the reading's CIE 1931 tristimulus, four decimals each; empty
// for a reading that shows none.
bool readingPropertyChromaticity(Meter::IReadingPtr const &reading, Spectrane::Tristimulus &value)
{
    // The cast comes before isEmpty() for a reason: a null reading yields a null pointer here, so
    // the test stops before the reading is dereferenced. On false, `value` is left as the caller
    // passed it.
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    if (!tristimulus || reading->isEmpty())
        return false;
    value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    return true;
}

QString xyText(Spectrane::Tristimulus const &value)
{
    QPointF const xy = value.CIExy();
    // Chromaticity 0.31271, 0.32902 reads "x: 0.3127 y: 0.3290".
    return QStringLiteral("x: %1 y: %2")
        .arg(Numbers::TypedNumber::numberText(xy.x(), 'f', 4))
        .arg(Numbers::TypedNumber::numberText(xy.y(), 'f', 4));
}

QString readingPropertySampleText(Meter::IReadingPtr const &reading)
{
    Spectrane::Tristimulus value;
    if (!readingPropertyChromaticity(reading, value))
        return readingPropertyEmptyText;
    QPointF const xy = value.CIExy();
    // Y goes through QString::arg() directly, so it is not held to four decimals as x and y are.
    // The break tag puts Y on a line of its own, which needs a label that renders rich text.
    return QStringLiteral("Y:%1<br/>x: %2 y: %3")
        .arg(value.Y())
        .arg(Numbers::TypedNumber::numberText(xy.x(), 'f', 4))
        .arg(Numbers::TypedNumber::numberText(xy.y(), 'f', 4));
}

} // namespace

ReadingProperty::ReadingProperty(int id, QString const &title,
                                 Application::IApplication *application, QWidget *parent)
    : PropertyWidget(id, application, parent)
    , m_information(new QLabel)
{
    // Without this Qt delivers none of the drag events handled below.
    setAcceptDrops(true);
    ::Ui::ReadingProperty form;
    form.setupUi(this);
    // The form is a local that only carries pointers; the widgets belong to this panel and outlive
    // it, so those needed later are copied into members.
    m_value = form.Value;
    m_clear = form.ClearButton;
    // The null stands for the edit button, which this panel does not have.
    setUpForm(form.group, form.row, m_clear, nullptr, m_information);
    connect(m_clear, &ClickableLabel::clicked, this, &ReadingProperty::clearProperty);
    m_information->setToolTip(
        tr("Drag a measurement from the <b>REFERENCES</b> pane into this property."));
    putUnderStrip(title, form.layout, form.groupLayout, { m_information });
}

ReadingProperty::~ReadingProperty() = default;

Meter::IReadingPtr ReadingProperty::reading() const
{
    return m_reading;
}

void ReadingProperty::setReading(Meter::IReadingPtr reading)
{
    // Pointers are compared, not contents: another object with the same values counts as a change.
    if (reading == m_reading)
        return;
    // The reading is stored before setChanged(), because onChanged() displays what reading()
    // returns.
    m_reading = reading;
    setChanged();
}

bool ReadingProperty::canAcceptReading(Meter::IReadingPtr reading)
{
    // Asked when a drag enters; an override can narrow what the panel takes, and a refused reading
    // is never previewed.
    return !reading.isNull();
}

void ReadingProperty::displayProperty(Meter::IReadingPtr, bool) { }

void ReadingProperty::readingChanging(Meter::IReadingPtr) { }

void ReadingProperty::readingAccepted(Meter::IReadingPtr) { }

void ReadingProperty::readingRejected() { }

void ReadingProperty::displayProperty()
{
    // Both calls are virtual, so this reaches the label text of the concrete panel.
    displayProperty(reading(), true);
}

bool ReadingProperty::isEmpty() const
{
    return !m_reading || m_reading->isEmpty();
}

QString ReadingProperty::valueText() const
{
    return m_value->text();
}

bool ReadingProperty::isClearButtonShown() const
{
    // isVisibleTo() disregards whether the panel itself is on screen, so the answer also holds
    // while its tab is hidden.
    return m_clear->isVisibleTo(this);
}

void ReadingProperty::clearProperty()
{
    setReading(Meter::IReadingPtr());
    // Needed besides onChanged(), which touches the button only under the mouse and does not run
    // at all when nothing was held.
    m_clear->hide();
}

void ReadingProperty::onChanged()
{
    displayProperty();
    // A reading set from code while the pointer is elsewhere leaves the button hidden;
    // enterEvent() shows it later.
    if (underMouse())
        m_clear->setVisible(!isEmpty());
}

void ReadingProperty::enterEvent(QEvent *event)
{
    if (!isEmpty())
        m_clear->show();
    PropertyWidget::enterEvent(event);
}

void ReadingProperty::leaveEvent(QEvent *event)
{
    m_clear->hide();
    PropertyWidget::leaveEvent(event);
}

void ReadingProperty::dragEnterEvent(QDragEnterEvent *event)
{
    Application::ReadingMimeData const *data = readingData(event->mimeData());
    if (!data || !canAcceptReading(data->reading())) {
        // Ignoring the enter event keeps the later move events of this drag away, and the label
        // goes on showing the held reading.
        event->ignore();
        return;
    }
    readingChanging(data->reading());
    event->setDropAction(Qt::CopyAction);
    event->acceptProposedAction();
}

void ReadingProperty::dragMoveEvent(QDragMoveEvent *event)
{
    Application::ReadingMimeData const *data = readingData(event->mimeData());
    if (data && data->reading())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReadingProperty::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Qt sends a leave or a drop, not both, so this undoes the preview only when nothing was
    // dropped.
    readingRejected();
    PropertyWidget::dragLeaveEvent(event);
}

void ReadingProperty::dropEvent(QDropEvent *event)
{
    Application::ReadingMimeData const *data = readingData(event->mimeData());
    if (!data) {
        event->ignore();
        return;
    }
    // Storing is left to the hook.
    readingAccepted(data->reading());
    event->acceptProposedAction();
}

// ---- The three reading properties

DominantWavelengthWhitePointProperty::DominantWavelengthWhitePointProperty(
    Application::IApplication *application, QWidget *parent)
    : ReadingProperty(Pexaro::DominantWavelengthReferenceId, tr("Dominant Wavelength"), application,
                      parent)
{ }

void DominantWavelengthWhitePointProperty::displayProperty(Meter::IReadingPtr reading, bool)
{
    Spectrane::Tristimulus value;
    // Shows x and y only, without Y. The unnamed flag is unused, so a preview looks the same as a
    // stored reading.
    valueLabel()->setText(readingPropertyChromaticity(reading, value) ? xyText(value)
                                                                      : readingPropertyEmptyText);
}

void DominantWavelengthWhitePointProperty::readingChanging(Meter::IReadingPtr reading)
{
    displayProperty(reading, true);
}

void DominantWavelengthWhitePointProperty::readingAccepted(Meter::IReadingPtr reading)
{
    // Dropping the reading already held reports no change, and the label is right already from the
    // preview.
    setReading(reading);
}

void DominantWavelengthWhitePointProperty::readingRejected()
{
    // With nothing held, reading() is null and the label returns to "[Empty]".
    displayProperty(reading(), true);
}

LabSample2ReadingProperty::LabSample2ReadingProperty(Application::IApplication *application,
                                                     QWidget *parent)
    : ReadingProperty(Pexaro::LabSample2Id, tr("L*a*b*"), application, parent)
{ }

void LabSample2ReadingProperty::displayProperty(Meter::IReadingPtr reading, bool)
{
    // The label gives Y, x and y of the sample, not its L*a*b* coordinates.
    valueLabel()->setText(readingPropertySampleText(reading));
}

void LabSample2ReadingProperty::readingChanging(Meter::IReadingPtr reading)
{
    displayProperty(reading, true);
}

void LabSample2ReadingProperty::readingAccepted(Meter::IReadingPtr reading)
{
    setReading(reading);
}

void LabSample2ReadingProperty::readingRejected()
{
    displayProperty(reading(), true);
}

LuvSample2ReadingProperty::LuvSample2ReadingProperty(Application::IApplication *application,
                                                     QWidget *parent)
    : ReadingProperty(Pexaro::LuvSample2Id, tr("L*u*v*"), application, parent)
{ }

void LuvSample2ReadingProperty::displayProperty(Meter::IReadingPtr reading, bool)
{
    // The same Y, x and y text as on the L*a*b* panel, not L*u*v* coordinates.
    valueLabel()->setText(readingPropertySampleText(reading));
}

void LuvSample2ReadingProperty::readingChanging(Meter::IReadingPtr reading)
{
    displayProperty(reading, true);
}

void LuvSample2ReadingProperty::readingAccepted(Meter::IReadingPtr reading)
{
    setReading(reading);
}

void LuvSample2ReadingProperty::readingRejected()
{
    displayProperty(reading(), true);
}
