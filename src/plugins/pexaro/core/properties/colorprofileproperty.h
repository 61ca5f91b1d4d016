#pragma once

#include "propertywidget.h"

#include <spectrane/colourspaces/colorprofile.h>

class ClickableLabel;
class QLabel;

// A property that holds a colour profile, set by dropping a profile dragged
// from the COLOR PROFILES panel and cleared by the clear button or the
// context menu; the edit button changes the luminance of its white point.
// Shows nothing itself: RGBColorProfileProperty does.
class ColorProfileProperty : public PropertyWidget
{
    Q_OBJECT

public:
    ColorProfileProperty(int id, QString const &title, Application::IApplication *application,
                         QWidget *parent = nullptr);
    ~ColorProfileProperty() override;

    Spectrane::ColorProfilePtr colorProfile() const;
    // Holds the profile and reports a change unless it is the one held.
    void setColorProfile(Spectrane::ColorProfilePtr profile);

    virtual void displayProperty(Spectrane::ColorProfile const &profile, bool stored);
    virtual void colorProfileChanging(Spectrane::ColorProfile const &profile);
    virtual void colorProfileAccepted(Spectrane::ColorProfile const &profile);
    virtual void colorProfileRejected();

    void displayProperty() override;
    bool isEmpty() const override;

    QString valueText() const;
    bool isClearButtonShown() const;
    bool isEditButtonShown() const;

public slots:
    void clearProperty() override;
    // Edits the luminance of the held profile's white point; nothing when
    // no profile is held.
    virtual void editProperty();

protected:
    void onChanged() override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    QLabel *valueLabel() const { return m_value; }

private:
    void setButtonsVisible(bool visible);

    Spectrane::ColorProfilePtr m_profile;
    ClickableLabel *m_clear;
    ClickableLabel *m_edit;
    QLabel *m_value;
    QLabel *m_information;
};

// The RGB colour profile of the workspace (id 1).
class RGBColorProfileProperty : public ColorProfileProperty
{
    Q_OBJECT

public:
    RGBColorProfileProperty(Application::IApplication *application, QWidget *parent = nullptr);

    void displayProperty(Spectrane::ColorProfile const &profile, bool stored) override;
    using ColorProfileProperty::displayProperty;
    void colorProfileChanging(Spectrane::ColorProfile const &profile) override;
    void colorProfileAccepted(Spectrane::ColorProfile const &profile) override;
    void colorProfileRejected() override;
};
