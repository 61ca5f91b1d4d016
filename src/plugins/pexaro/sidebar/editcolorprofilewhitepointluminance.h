#pragma once

#include <spectrane/colourspaces/colorprofile.h>

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace Utils {
class TypedFieldValidator;
}

namespace Pexaro {

// "Edit Color Profile White Point": shows a colour profile's primaries,
// white point and tone correction and takes a new name and the target
// luminance of the white point. It changes nothing itself; the caller
// applies name() and whitePointY() to a copy of the profile.
class EditColorProfileWhitePointLuminance : public QDialog
{
    Q_OBJECT

public:
    explicit EditColorProfileWhitePointLuminance(QWidget *parent = nullptr);
    ~EditColorProfileWhitePointLuminance() override;

    void setColorProfile(Spectrane::ColorProfilePtr profile);
    Spectrane::ColorProfilePtr colorProfile() const;

    // "Color Profile" when the field is empty.
    QString name() const;
    void setName(QString const &name);
    bool isNameEnabled() const;
    void setNameEnabled(bool enabled);

    // The target luminance; 1.0 for an empty, unreadable or non-positive
    // entry.
    double whitePointY() const;
    void setWhitePointY(double y);

private slots:
    void updateAcceptable();

private:
    QLineEdit *m_name;
    QLineEdit *m_luminance;
    QLabel *m_content;
    QDialogButtonBox *m_buttons;
    Utils::TypedFieldValidator *m_validator;
    Spectrane::ColorProfilePtr m_profile;
};

} // namespace Pexaro
