#pragma once

#include <corvane/devices/containsmeter.h>

#include <QColor>
#include <QWizard>
#include <QWizardPage>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Application {
class IApplication;
}
namespace Meter {
class IMeter;
}
namespace Colorimeter {
class IColorimeter;
}
namespace Spectrane {
class ColorProfile;
class Tristimulus;
} // namespace Spectrane

namespace Pexaro {

namespace Internal {
class ColorProfileWizardPrivate;
}

// "Color Profile Wizard": builds a display colour profile from the
// chromaticities of the display's red, green and blue primaries and of its
// white point (with its luminance), each captured with the held colorimeter
// while the display shows that colour, or typed in; then a name and a tone
// correction. A capture runs in the wizard's own thread; while it runs only
// Abort (and Escape) act, and the window cannot be closed.
class ColorProfileWizard : public QWizard, public ContainsMeter
{
    Q_OBJECT

public:
    ColorProfileWizard(Application::IApplication *application, QWidget *parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~ColorProfileWizard() override;

    Spectrane::ColorProfile colorProfile() const;
    Colorimeter::IColorimeter *measurementMeter();
    void showSetup();

    void meterChanged(bool attached) override;
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool isCapturing() const;

    std::unique_ptr<Internal::ColorProfileWizardPrivate> d;
};

class ColorProfileInfoPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ColorProfileInfoPage(QWidget *parent = nullptr);

    bool isComplete() const override;
    int nextId() const override;
    void initializePage() override;
};

class ColorProfileColorPage : public QWizardPage
{
    Q_OBJECT

public:
    enum ColorChannelType { Red = 0, Green = 1, Blue = 2, White = 3 };
    enum ColorProfileDataType { XYZ = 0, Yxy = 1, Yuv = 2, Yupvp = 3 };

    explicit ColorProfileColorPage(ColorChannelType type, QWidget *parent = nullptr);
    ~ColorProfileColorPage() override;

    void initializePage() override;
    bool isComplete() const override;
    int nextId() const override;

    ColorChannelType colorChannelType() const;
    ColorProfileDataType dataType() const;
    void setDataType(ColorProfileDataType type);
    Spectrane::Tristimulus tristimulus() const;
    void setTristimulus(Spectrane::Tristimulus const &tristimulus);
    // The number typed in the value field `index` (0 to 2, in the order of
    // the notation), as its rule takes it; 0 while the field refuses it.
    double value(int index) const;
    bool isCapturing() const;
    void meterChanged();
    Colorimeter::IColorimeter *measurementMeter() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void tristimulusChanged();
    void tristimulusChanged(QString const &text);
    void onCapture();
    void onAbort();
    void onSetup();
    void colorSpaceChanged(int index);

private:
    void setWizardButtonsEnabled(bool enabled);
    // Shows what the meter measured, or why it did not.
    void showCapture(Meter::IMeter &meter, bool measured);

    struct Private;
    std::unique_ptr<Private> d;
};

class ColorProfileFinalPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ColorProfileFinalPage(QWidget *parent = nullptr);
    ~ColorProfileFinalPage() override;

    // The gamma typed, as its rule takes it; 0 while the field refuses it.
    double gamma() const;

    bool isComplete() const override;
    int nextId() const override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void nameChanged();
    void gammaChanged();
    void compandingChanged(int index);

private:
    QLineEdit *m_name = nullptr;
    QComboBox *m_companding = nullptr;
    QLineEdit *m_gamma = nullptr;
    QLabel *m_values[4][2] = {};
    QLabel *m_whiteY = nullptr;
};

} // namespace Pexaro
