#pragma once

#include <QMap>

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Amendis {

class IndexedCorrectionEditor;

namespace Internal {

// The factors of one accessory or aperture as the page keeps them.
struct RadiometricFactors
{
    double level = 0.0;
    double photometric = 0.0;
    double x = 0.0; // filter 1
    double y = 0.0; // filter 0
    double z = 0.0; // filter 2
};

// What the accessory and the aperture pages share: the form, the working
// copy by element index, and its load, display, edits and save. The two
// differ in the archive's correction they reach, the configuration's list
// and names, and the title.
class RadiometricCorrectionPage
{
public:
    enum Kind { Accessory, Aperture };

    RadiometricCorrectionPage(IndexedCorrectionEditor *page, Kind kind);

    void archiveChanged();
    void displayFactors();
    void chromaticityChanged(int filter);
    void levelChanged();
    void photometricChanged();
    void save();

    QLabel *labelTitle = nullptr;
    QFormLayout *formLayoutSystem = nullptr;
    QLineEdit *lineEditPhotometric = nullptr;
    QLineEdit *lineEditLevel = nullptr;
    QGroupBox *groupBoxColorimetric = nullptr;
    QLineEdit *lineEditY = nullptr;
    QLineEdit *lineEditX = nullptr;
    QLineEdit *lineEditZ = nullptr;

private:
    void setupUi();
    void edited(QLineEdit *edit, double RadiometricFactors::*field);

    IndexedCorrectionEditor *const m_page;
    Kind const m_kind;
    // By element index, for the elements read: as being edited and as the
    // image held them (or as last written).
    QMap<int, RadiometricFactors> m_factors;
    QMap<int, RadiometricFactors> m_stored;
};

} // namespace Internal
} // namespace Amendis
