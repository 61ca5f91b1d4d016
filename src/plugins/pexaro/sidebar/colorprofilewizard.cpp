#include "colorprofilewizard.h"

#include "metersetupdialog.h"

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <corvane/activities/meterjobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/iapplication.h>
#include <meter/meterstatus.h>
#include <meter/valuecheck.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>
#include <utils/widgets/steadywizard.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace Pexaro {

namespace {

// Numbers in the wizard's fields are written in the system locale and read
// by the fields' rule, in single precision; a text that does not read
// counts as 0.
double colorProfileWizardReadNumber(QString const &text)
{
    return Utils::TypedFieldValidator::singleNumber(text);
}

double fieldNumber(QWizard const *wizard, QString const &name)
{
    return wizard ? colorProfileWizardReadNumber(wizard->field(name).toString()) : 0.0;
}

// Typed numbers stay as typed and are taken only as the number they read
// whole, in single precision; anything else is refused under the field.
Utils::TypedFieldValidator *colorProfileWizardMakeValidator(double bottom, double top, int decimals,
                                                            QObject *parent)
{
    auto *v = Utils::TypedFieldValidator::number(bottom, top, parent);
    v->setDecimals(decimals);
    v->setSinglePrecision(true);
    return v;
}

QString const channelLetters[4]
    = { QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("W") };

} // namespace

namespace Internal {

class ColorProfileWizardPrivate
{
public:
    Application::IApplication *application = nullptr;
    Application::MeterManager *meters = nullptr;
    ColorProfileInfoPage *info = nullptr;
    ColorProfileColorPage *colors[4] = {};
    ColorProfileFinalPage *final = nullptr;
    Colorimeter::IColorimeter *meter = nullptr;
};

} // namespace Internal

// ---------------------------------------------------------------------------

ColorProfileWizard::ColorProfileWizard(Application::IApplication *application, QWidget *parent,
                                       Qt::WindowFlags flags)
    : QWizard(parent, flags)
    , d(new Internal::ColorProfileWizardPrivate)
{
    setObjectName(QStringLiteral("ColorProfileWizard"));
    Utils::SteadyWizard::keep(this);
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::IndependentPages);
    setOption(QWizard::NoBackButtonOnStartPage);
    setWindowTitle(tr("Color Profile Wizard"));
    d->application = application;
    d->meters = application ? application->meterManager() : nullptr;
    d->info = new ColorProfileInfoPage(this);
    for (int channel = 0; channel < 4; ++channel)
        d->colors[channel]
            = new ColorProfileColorPage(ColorProfileColorPage::ColorChannelType(channel), this);
    d->final = new ColorProfileFinalPage(this);
    setPage(0, d->info);
    for (int channel = 0; channel < 4; ++channel)
        setPage(channel + 1, d->colors[channel]);
    setPage(5, d->final);
    setStartId(0);
}

ColorProfileWizard::~ColorProfileWizard()
{
    setMeter(Meter::MeterPtr());
}

Spectrane::ColorProfile ColorProfileWizard::colorProfile() const
{
    Spectrane::ColorProfile profile;
    profile.setName(field(QStringLiteral("Name")).toString());
    auto primary = [this](QString const &letter) {
        return Spectrane::Tristimulus::fromYxy(
            1.0, fieldNumber(this, QStringLiteral("Value%1%2").arg(letter).arg(2)),
            fieldNumber(this, QStringLiteral("Value%1%2").arg(letter).arg(3)));
    };
    profile.setRed(primary(channelLetters[0]));
    profile.setGreen(primary(channelLetters[1]));
    profile.setBlue(primary(channelLetters[2]));
    profile.setWhite(Spectrane::Tristimulus::fromYxy(fieldNumber(this, QStringLiteral("ValueW1")),
                                                     fieldNumber(this, QStringLiteral("ValueW2")),
                                                     fieldNumber(this, QStringLiteral("ValueW3"))));
    // An unfinished gamma entry (empty, below 1) gives the neutral exponent
    // rather than a power law that divides by zero.
    double gamma = fieldNumber(this, QStringLiteral("Gamma"));
    if (!std::isfinite(gamma) || gamma < 1.0)
        gamma = 1.0;
    profile.setGamma(gamma);
    profile.setCompanding(
        Spectrane::ColorProfile::Companding(field(QStringLiteral("Companding")).toInt()));
    return profile;
}

Colorimeter::IColorimeter *ColorProfileWizard::measurementMeter()
{
    return d->meter;
}

void ColorProfileWizard::showSetup()
{
    Meter::MeterPtr const held = meter();
    if (!d->application || !d->meters || !held)
        return;
    Application::MeterSetupWidget *page = d->meters->createSetupWidget(held->model(), nullptr);
    if (!page)
        return;
    page->setMeter(held);
    auto *dialog = new MeterSetupDialog(d->application, page, this, Qt::WindowTitleHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(held->model())));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    dialog->show();
}

void ColorProfileWizard::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    d->meter = attached && held ? qobject_cast<Colorimeter::IColorimeter *>(held.data()) : nullptr;
    for (ColorProfileColorPage *page : d->colors)
        if (page)
            page->meterChanged();
}

bool ColorProfileWizard::isCapturing() const
{
    for (ColorProfileColorPage *page : d->colors)
        if (page && page->isCapturing())
            return true;
    return false;
}

void ColorProfileWizard::accept()
{
    if (isCapturing())
        return;
    QDialog::accept();
}

// The capture's meter waits inside this window's event loop: the window
// stays until the capture has ended or was aborted.
void ColorProfileWizard::reject()
{
    if (isCapturing())
        return;
    QWizard::reject();
}

void ColorProfileWizard::closeEvent(QCloseEvent *event)
{
    if (isCapturing()) {
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

void ColorProfileWizard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWizard::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

ColorProfileInfoPage::ColorProfileInfoPage(QWidget *parent)
    : QWizardPage(parent)
{
    setObjectName(QStringLiteral("ColorProfileInfoPage"));
    setTitle(tr("General Instructions"));
    resize(319, 313);
    auto *layout = new QVBoxLayout(this);
    auto *patches = new QHBoxLayout;
    patches->addStretch();
    for (QString const &sheet :
         { QStringLiteral("background-color:red"), QStringLiteral("background-color:green"),
           QStringLiteral("background-color:blue;"), QStringLiteral("background-color:white;") }) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFixedSize(50, 50);
        frame->setStyleSheet(sheet);
        patches->addWidget(frame);
    }
    patches->addStretch();
    layout->addLayout(patches);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("labelInstructions"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    QFont font = text->font();
    font.setBold(false);
    text->setFont(font);
    text->setText(
        tr("<p>Run the wizard to develop a new color profile. In 4 easy steps you will be able to "
           "create a color profile for your display under test. </p>"
           "<ol style=\"margin-top:12px; margin-bottom:12px;\">"
           "<li>Setup your display as per the manufacturers specification</li>"
           "<li>Allow the display to warm up for a short duration as specified by the "
           "manufacturer. </li>"
           "<li>Setup the instrument perpendicular with the display and at the center of the "
           "channel patch used to capture the reading.</li></ol>"));
    layout->addWidget(text);
    layout->addStretch();
}

bool ColorProfileInfoPage::isComplete() const
{
    return true;
}

int ColorProfileInfoPage::nextId() const
{
    return 1;
}

void ColorProfileInfoPage::initializePage() { }

// ---------------------------------------------------------------------------

struct ColorProfileColorPage::Private
{
    ColorChannelType type = Red;
    QColor color;
    ColorProfileDataType dataType = Yxy;
    bool capturing = false;
    Spectrane::Tristimulus tristimulus;
    Colorimeter::IColorimeter *meter = nullptr;
    // The capture, off the window's thread.
    Application::MeterJobs *jobs = nullptr;
    Utils::TypedFieldValidator *v4 = nullptr;
    Utils::TypedFieldValidator *v10 = nullptr;

    QFrame *patch = nullptr;
    QComboBox *colorSpace = nullptr;
    QLabel *labels[3] = {};
    QLineEdit *values[3] = {};
    QToolButton *capture = nullptr;
    QToolButton *abort = nullptr;
    QToolButton *setup = nullptr;
};

ColorProfileColorPage::ColorProfileColorPage(ColorChannelType type, QWidget *parent)
    : QWizardPage(parent)
    , d(new Private)
{
    static QString const titles[4]
        = { tr("Red Channel"), tr("Green Channel"), tr("Blue Channel"), tr("Target White") };
    static Qt::GlobalColor const colors[4] = { Qt::red, Qt::green, Qt::blue, Qt::white };
    d->type = type;
    d->color = QColor(colors[type]);
    d->jobs = new Application::MeterJobs(this);
    d->v4 = colorProfileWizardMakeValidator(0.0, 0.9999, 4, this);
    d->v10 = colorProfileWizardMakeValidator(0.0, Meter::ValueCheck::largestReference, 10, this);
    setObjectName(QStringLiteral("ColorProfileColorPage%1").arg(int(type)));
    resize(505, 265);

    auto *layout = new QHBoxLayout(this);
    d->patch = new QFrame(this);
    d->patch->setObjectName(QStringLiteral("frameColorPatch"));
    d->patch->setFrameShape(QFrame::StyledPanel);
    d->patch->setMinimumSize(200, 200);
    QPalette palette = d->patch->palette();
    palette.setBrush(QPalette::All, QPalette::Window, d->color);
    d->patch->setPalette(palette);
    d->patch->setAutoFillBackground(true);
    auto *patchLayout = new QVBoxLayout(d->patch);
    QFont big = font();
    big.setPointSize(33);
    big.setBold(true);
    auto *empty = new QLabel(d->patch);
    empty->setObjectName(QStringLiteral("labelEmpty"));
    auto *countdown = new QLabel(QStringLiteral("1"), d->patch);
    countdown->setObjectName(QStringLiteral("labelCountdown"));
    for (QLabel *label : { empty, countdown }) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(100);
        label->setFont(big);
        label->setStyleSheet(QStringLiteral("color:gray;border:red;"));
        patchLayout->addWidget(label);
    }
    countdown->hide();
    layout->addWidget(d->patch);

    auto *reference = new QWidget(this);
    reference->setObjectName(QStringLiteral("widgetReference"));
    auto *form = new QFormLayout(reference);
    form->setObjectName(QStringLiteral("formLayoutReference"));
    d->colorSpace = new QComboBox(reference);
    d->colorSpace->setObjectName(QStringLiteral("comboBoxColorSpace"));
    d->colorSpace->addItems({ QStringLiteral("XYZ"), QStringLiteral("Yxy"), QStringLiteral("Yuv"),
                              QStringLiteral("Yu'v'") });
    d->colorSpace->hide();
    form->addRow(d->colorSpace);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        d->labels[i] = new QLabel(reference);
        d->labels[i]->setObjectName(QStringLiteral("labelValue%1").arg(i + 1));
        d->labels[i]->setFont(bold);
        d->values[i] = new QLineEdit(reference);
        d->values[i]->setObjectName(QStringLiteral("lineEditValue%1").arg(i + 1));
        form->addRow(d->labels[i], d->values[i]);
    }
    auto *buttons = new QHBoxLayout;
    auto makeButton
        = [reference, &buttons](QString const &name, QString const &text, QString const &icon) {
              auto *button = new QToolButton(reference);
              button->setObjectName(name);
              button->setText(text);
              button->setIcon(QIcon(icon));
              button->setIconSize(QSize(32, 32));
              button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
              button->setToolTip(tr("Capture reference point"));
              button->setEnabled(false);
              buttons->addWidget(button);
              return button;
          };
    d->capture = makeButton(QStringLiteral("toolButtonCapture"), tr("Capture"),
                            QStringLiteral(":/pexaro/images/capture_light_64x64.png"));
    d->abort = makeButton(QStringLiteral("toolButtonAbort"), tr("  Abort  "),
                          QStringLiteral(":/pexaro/images/delete_128x128.png"));
    d->setup = makeButton(QStringLiteral("toolButtonSetup"), tr("  Setup  "),
                          QStringLiteral(":/pexaro/images/camera-settings_gray_256x256.png"));
    form->addRow(buttons);
    auto *fullScreen = new QCheckBox(tr("Fullscreen during capture on "), reference);
    fullScreen->setObjectName(QStringLiteral("checkBoxFullScreen"));
    auto *screens = new QComboBox(reference);
    screens->setObjectName(QStringLiteral("comboBoxScreens"));
    form->addRow(fullScreen, screens);
    fullScreen->hide();
    screens->hide();
    layout->addWidget(reference);

    setTitle(titles[type]);
    setSubTitle(tr("Capture or enter the %1 Point").arg(titles[type]));
    for (int i = 0; i < 3; ++i)
        registerField(QStringLiteral("Value%1%2*").arg(channelLetters[type]).arg(i + 1),
                      d->values[i]);
    d->values[0]->setPlaceholderText(Utils::TypedFieldValidator::numberText(1.0, 'f', 2));
    d->values[1]->setPlaceholderText(Utils::TypedFieldValidator::numberText(0.0, 'f', 4));
    d->values[2]->setPlaceholderText(Utils::TypedFieldValidator::numberText(0.0, 'f', 4));
    for (QLineEdit *value : d->values)
        connect(value, &QLineEdit::editingFinished, this,
                QOverload<>::of(&ColorProfileColorPage::tristimulusChanged));
    connect(d->capture, &QToolButton::clicked, this, &ColorProfileColorPage::onCapture,
            Qt::QueuedConnection);
    connect(d->abort, &QToolButton::clicked, this, &ColorProfileColorPage::onAbort);
    connect(d->setup, &QToolButton::clicked, this, &ColorProfileColorPage::onSetup);
    colorSpaceChanged(1);
}

ColorProfileColorPage::~ColorProfileColorPage() = default;

void ColorProfileColorPage::colorSpaceChanged(int index)
{
    d->dataType = index >= XYZ && index <= Yupvp ? ColorProfileDataType(index) : Yxy;
    QStringList labels;
    switch (index) {
    case XYZ:
        labels = QStringList { tr("X:"), tr("Y:"), tr("Z:") };
        break;
    case Yuv:
        labels = QStringList { tr("Y:"), tr("u:"), tr("v:") };
        break;
    case Yupvp:
        labels = QStringList { tr("Y:"), tr("u':"), tr("v':") };
        break;
    default:
        labels = QStringList { tr("Y:"), tr("x:"), tr("y:") };
        break;
    }
    for (int i = 0; i < 3; ++i) {
        d->labels[i]->setText(labels.at(i));
        connect(Utils::TypedField::check(d->values[i], index == XYZ || i == 0 ? d->v10 : d->v4),
                &Utils::TypedField::acceptedChanged, this, &QWizardPage::completeChanged,
                Qt::UniqueConnection);
    }
    if (index == XYZ || d->type == White) {
        d->values[0]->setEnabled(true);
    } else {
        // A primary's luminance is not part of the profile.
        d->values[0]->clear();
        d->values[0]->setEnabled(false);
    }
}

void ColorProfileColorPage::initializePage()
{
    if (QWizard *w = wizard())
        if (QWidget *side = w->sideWidget())
            side->setStyleSheet(QStringLiteral("background-color:%1").arg(d->color.name()));
}

bool ColorProfileColorPage::isComplete() const
{
    if (d->capturing || !Utils::TypedField::allAccepted(this))
        return false;
    double const a = colorProfileWizardReadNumber(d->values[0]->text());
    double const b = colorProfileWizardReadNumber(d->values[1]->text());
    double const c = colorProfileWizardReadNumber(d->values[2]->text());
    // A number too large for single precision reads as infinite and would
    // turn into an empty colour.
    if (!std::isfinite(b) || !std::isfinite(c) || (d->type == White && !std::isfinite(a)))
        return false;
    if (d->type == White)
        return a != 0.0 && b != 0.0 && c != 0.0;
    return b != 0.0 && c != 0.0;
}

int ColorProfileColorPage::nextId() const
{
    if (d->capturing)
        return -1;
    return int(d->type) + 2;
}

ColorProfileColorPage::ColorChannelType ColorProfileColorPage::colorChannelType() const
{
    return d->type;
}

ColorProfileColorPage::ColorProfileDataType ColorProfileColorPage::dataType() const
{
    return d->dataType;
}

void ColorProfileColorPage::setDataType(ColorProfileDataType type)
{
    if (type != d->dataType)
        colorSpaceChanged(int(type));
}

Spectrane::Tristimulus ColorProfileColorPage::tristimulus() const
{
    return d->tristimulus;
}

void ColorProfileColorPage::setTristimulus(Spectrane::Tristimulus const &tristimulus)
{
    if (tristimulus != d->tristimulus)
        d->tristimulus = tristimulus;
}

bool ColorProfileColorPage::isCapturing() const
{
    return d->capturing;
}

Colorimeter::IColorimeter *ColorProfileColorPage::measurementMeter() const
{
    auto *owner = qobject_cast<ColorProfileWizard *>(wizard());
    return owner ? owner->measurementMeter() : nullptr;
}

void ColorProfileColorPage::meterChanged()
{
    d->meter = measurementMeter();
    bool const usable = d->meter && d->meter->isOpen();
    d->capture->setEnabled(usable);
    d->setup->setEnabled(usable);
    d->abort->setEnabled(false);
}

void ColorProfileColorPage::setWizardButtonsEnabled(bool enabled)
{
    if (QWizard *w = wizard())
        for (QWizard::WizardButton which :
             { QWizard::NextButton, QWizard::BackButton, QWizard::CancelButton })
            if (QAbstractButton *button = w->button(which))
                button->setEnabled(enabled);
}

void ColorProfileColorPage::onCapture()
{
    auto *owner = qobject_cast<ColorProfileWizard *>(wizard());
    Meter::MeterPtr const held = owner ? owner->meter() : Meter::MeterPtr();
    if (d->capturing || !d->meter || held.data() != d->meter)
        return;
    d->capturing = true;
    d->capture->setEnabled(false);
    d->setup->setEnabled(false);
    d->abort->setEnabled(true);
    setWizardButtonsEnabled(false);
    // The measurement runs off the window's thread: the page answers (Abort,
    // Escape) while the meter measures.
    d->jobs->run(
        held, [held] { return held->measure(); },
        [this, held](bool measured) {
            d->capture->setEnabled(true);
            d->setup->setEnabled(true);
            d->abort->setEnabled(false);
            d->capturing = false;
            setWizardButtonsEnabled(true);
            showCapture(*held, measured);
            emit completeChanged();
        });
}

void ColorProfileColorPage::showCapture(Meter::IMeter &meter, bool measured)
{
    if (!measured) {
        Meter::MeterStatus const status = meter.lastStatus();
        if (status.type() == Meter::MeterStatus::Error)
            Utils::tell(this, QMessageBox::Critical, tr("Error"), status.toString());
        return;
    }
    Meter::IReadingPtr const reading = meter.reading();
    auto const *values = dynamic_cast<Colorimeter::ITristimulusReading const *>(reading.data());
    if (!values)
        return;
    Spectrane::Tristimulus const t = values->tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    d->values[0]->setText(
        Utils::TypedFieldValidator::numberText(d->type == White ? t.Y() : 1.0, 'g', 6));
    d->values[1]->setText(Utils::TypedFieldValidator::numberText(xy.x(), 'f', 4));
    d->values[2]->setText(Utils::TypedFieldValidator::numberText(xy.y(), 'f', 4));
    setTristimulus(t);
}

void ColorProfileColorPage::onAbort()
{
    if (d->capturing && d->meter)
        d->meter->abort();
}

void ColorProfileColorPage::onSetup()
{
    if (auto *owner = qobject_cast<ColorProfileWizard *>(wizard()))
        owner->showSetup();
}

void ColorProfileColorPage::tristimulusChanged()
{
    emit completeChanged();
}

void ColorProfileColorPage::tristimulusChanged(QString const &)
{
    emit completeChanged();
}

void ColorProfileColorPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        onAbort();
        event->accept();
        return;
    }
    QWizardPage::keyPressEvent(event);
}

void ColorProfileColorPage::resizeEvent(QResizeEvent *event)
{
    QWizardPage::resizeEvent(event);
}

void ColorProfileColorPage::showEvent(QShowEvent *) { }

// ---------------------------------------------------------------------------

ColorProfileFinalPage::ColorProfileFinalPage(QWidget *parent)
    : QWizardPage(parent)
{
    setObjectName(QStringLiteral("ColorProfileFinalPage"));
    resize(402, 403);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(tr("Color Profile"), this);
    header->setObjectName(QStringLiteral("labelHeader"));
    layout->addWidget(header);

    auto *grid = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    auto boldLabel = [this, &bold](QString const &text) {
        auto *label = new QLabel(text, this);
        label->setFont(bold);
        return label;
    };
    grid->addWidget(boldLabel(tr("x")), 0, 1);
    grid->addWidget(boldLabel(tr("y")), 0, 2);
    QString const rows[4] = { tr("Red"), tr("Green"), tr("Blue"), tr("White") };
    QString const names[4] = { QStringLiteral("Red"), QStringLiteral("Green"),
                               QStringLiteral("Blue"), QStringLiteral("White") };
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(boldLabel(rows[row]), row + 1, 0);
        for (int column = 0; column < 2; ++column) {
            auto *value = new QLabel(this);
            value->setObjectName(
                QStringLiteral("label%1CIE%2")
                    .arg(names[row], column == 0 ? QStringLiteral("x") : QStringLiteral("y")));
            value->setMinimumWidth(100);
            grid->addWidget(value, row + 1, column + 1);
            m_values[row][column] = value;
        }
    }
    grid->addWidget(boldLabel(tr("Target White Y")), 5, 0);
    m_whiteY = new QLabel(this);
    m_whiteY->setObjectName(QStringLiteral("labelWhiteY"));
    m_whiteY->setMinimumWidth(100);
    grid->addWidget(m_whiteY, 5, 1, 1, 2);
    layout->addLayout(grid);

    auto *hint = new QLabel(tr("Please fill out a name for the color profile and select the tone "
                               "correction settings"),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    m_name->setPlaceholderText(tr("Enter a name"));
    form->addRow(tr("Name"), m_name);
    auto *tone = new QHBoxLayout;
    m_companding = new QComboBox(this);
    m_companding->setObjectName(QStringLiteral("comboBoxCompanding"));
    m_companding->addItem(tr("None"), 0);
    m_companding->addItem(tr("Gamma"), 1);
    m_companding->addItem(tr("sRGB"), 2);
    m_companding->setCurrentIndex(0);
    m_gamma = new QLineEdit(this);
    m_gamma->setObjectName(QStringLiteral("lineEditGamma"));
    QString const one = Utils::TypedFieldValidator::numberText(1.0, 'f', 1);
    m_gamma->setText(one);
    m_gamma->setPlaceholderText(one);
    connect(Utils::TypedField::check(m_gamma,
                                     colorProfileWizardMakeValidator(
                                         1.0, std::numeric_limits<double>::infinity(), 5, this)),
            &Utils::TypedField::acceptedChanged, this, &QWizardPage::completeChanged);
    m_gamma->hide();
    tone->addWidget(m_companding);
    tone->addWidget(m_gamma);
    form->addRow(tr("Tone Correction"), tone);
    layout->addLayout(form);
    layout->addStretch();

    registerField(QStringLiteral("Name*"), m_name);
    registerField(QStringLiteral("Companding*"), m_companding);
    registerField(QStringLiteral("Gamma*"), m_gamma);
    connect(m_name, &QLineEdit::editingFinished, this, &ColorProfileFinalPage::nameChanged);
    connect(m_companding, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColorProfileFinalPage::compandingChanged);
    connect(m_gamma, &QLineEdit::editingFinished, this, &ColorProfileFinalPage::gammaChanged);
}

ColorProfileFinalPage::~ColorProfileFinalPage() = default;

void ColorProfileFinalPage::showEvent(QShowEvent *event)
{
    QWizardPage::showEvent(event);
    QWizard const *w = wizard();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            m_values[row][column]->setText(Utils::TypedFieldValidator::numberText(
                fieldNumber(w,
                            QStringLiteral("Value%1%2").arg(channelLetters[row]).arg(column + 2)),
                'f', 4));
    m_whiteY->setText(
        Utils::TypedFieldValidator::numberText(fieldNumber(w, QStringLiteral("ValueW1")), 'g', 6));
}

// A name of blanks would make a profile the list shows without a name.
bool ColorProfileFinalPage::isComplete() const
{
    return !m_name->text().trimmed().isEmpty() && Utils::TypedField::allAccepted(this);
}

int ColorProfileFinalPage::nextId() const
{
    return -1;
}

void ColorProfileFinalPage::nameChanged()
{
    emit completeChanged();
}

void ColorProfileFinalPage::gammaChanged()
{
    emit completeChanged();
}

void ColorProfileFinalPage::compandingChanged(int index)
{
    m_gamma->setVisible(index >= 0 && m_companding->itemData(index).toInt() == 1);
    emit completeChanged();
}

} // namespace Pexaro
