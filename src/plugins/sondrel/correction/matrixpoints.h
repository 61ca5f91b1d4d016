#pragma once

#include <meter/imeter.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QWidget;
class QWizard;

namespace Application {
class DeviceJobs;
}

namespace Colorimeter {
class IColorimeter;
}

namespace Spectrane {
class ColorProfile;
class FourColorMatrix;
} // namespace Spectrane

namespace Sondrel {

// What the four-colour matrix editor and the matrix wizards share: the
// number formats of the points, reading a typed number, whether four points
// give a matrix, and one capture with a meter.
class MatrixPoints
{
    Q_DECLARE_TR_FUNCTIONS(Sondrel::MatrixPoints)

public:
    // x and y with four decimals, Y with six significant digits, in the
    // system locale.
    static QString chromaticityText(double value);
    static QString luminanceText(double value);
    // The number typed in the wizard's point field of that name (see
    // MatrixColorPage), as its rule takes it; 0 while the field refuses it.
    static float number(QWizard const &wizard, QString const &field);

    // The profile of four points with the primaries at Y = 1 and the white
    // at its own luminance.
    static Spectrane::ColorProfile profile(QString const &name, float const (&values)[9]);

    // Whether both point sets of the matrix span a colour space whose white
    // lies inside it, so the four-colour method has a solution, and the
    // nine values are finite.
    static bool isSolvable(Spectrane::FourColorMatrix const &matrix);

    // The matrix the wizard's fields "m..." and "r..." give, with the name
    // and version.
    static QSharedPointer<Spectrane::FourColorMatrix>
    fromWizardFields(QWizard const &wizard, QString const &name, unsigned short version);

    struct Capture
    {
        bool taken = false;
        Spectrane::Tristimulus value;
        QString error;
    };
    // One measurement with the meter, made off the window's thread by
    // `jobs`; `done` gets it on the thread of `jobs` while `jobs` lives.
    // `held` (the same meter, or null) keeps it alive while it measures.
    // The value is the CIE 1931 2-degree tristimulus of its reading.
    static void measure(Application::DeviceJobs *jobs, Colorimeter::IColorimeter *meter,
                        Meter::MeterPtr const &held, std::function<void(Capture const &)> done);
    // The reason of a failed capture in a message box titled "Error".
    static void showError(QWidget *parent, QString const &text);

private:
    static Capture measureHere(Colorimeter::IColorimeter *meter);
};

} // namespace Sondrel
