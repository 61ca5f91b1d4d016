#pragma once

#include <QDialog>

#include <memory>

namespace Spectrane {
class ColorProfile;
}

namespace Pexaro {

namespace Internal {
class AddColorProfileDialogPrivate;
}

// The editor of an RGB colour profile: name, tone correction, and the red,
// green and blue primaries and the white point in one of four notations,
// with the gamut previewed in a chromaticity chart. It edits its own copy
// of a profile; the caller takes the result through colorProfile() after
// the dialog was accepted. The notation is remembered between uses.
class AddColorProfileDialog : public QDialog
{
    Q_OBJECT

public:
    enum ColorProfileDataType { XYZ = 0, Yxy = 1, Yuv = 2, Yupvp = 3 };

    explicit AddColorProfileDialog(QWidget *parent = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddColorProfileDialog() override;

    Spectrane::ColorProfile colorProfile() const;
    void setColorProfile(Spectrane::ColorProfile const &profile);

    ColorProfileDataType dataType() const;
    void setDataType(ColorProfileDataType const &type);

private slots:
    void cieIndexChanged(int index);
    void nameChanged();
    void profileChanged();
    void whitePointChanged();
    void gammaChanged();
    void compandingTypeChanged(int index);

private:
    void setUpFields();
    void connectFields();
    void updateDataType();
    void displayProfile();
    void displayTristimulus();
    void updateAcceptable();
    void restoreSettings();
    void saveSettings();

    std::unique_ptr<Internal::AddColorProfileDialogPrivate> d;
};

} // namespace Pexaro
