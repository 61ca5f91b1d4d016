#pragma once

#include "propertywidget.h"

#include <meter/ireading.h>

class ClickableLabel;
class QLabel;

// A property that holds a reading, set by dropping a reading dragged from
// the REFERENCES panel (an Application::ReadingMimeData) and cleared by the
// clear button or the context menu.
class ReadingProperty : public PropertyWidget
{
    Q_OBJECT

public:
    ReadingProperty(int id, QString const &title, Application::IApplication *application,
                    QWidget *parent = nullptr);
    ~ReadingProperty() override;

    virtual Meter::IReadingPtr reading() const;
    // Holds the reading and reports a change unless it is the one held.
    virtual void setReading(Meter::IReadingPtr reading);
    virtual bool canAcceptReading(Meter::IReadingPtr reading);
    // Shows a reading in the value label; nothing here.
    virtual void displayProperty(Meter::IReadingPtr reading, bool stored);
    virtual void readingChanging(Meter::IReadingPtr reading);
    virtual void readingAccepted(Meter::IReadingPtr reading);
    virtual void readingRejected();

    void displayProperty() override;
    bool isEmpty() const override;

    QString valueText() const;
    bool isClearButtonShown() const;

public slots:
    void clearProperty() override;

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
    Meter::IReadingPtr m_reading;
    QLabel *m_value;
    QLabel *m_information;
    ClickableLabel *m_clear;
};

// The white point of the dominant-wavelength results (id 0).
class DominantWavelengthWhitePointProperty : public ReadingProperty
{
    Q_OBJECT

public:
    DominantWavelengthWhitePointProperty(Application::IApplication *application,
                                         QWidget *parent = nullptr);

    void displayProperty(Meter::IReadingPtr reading, bool stored) override;
    using ReadingProperty::displayProperty;
    void readingChanging(Meter::IReadingPtr reading) override;
    void readingAccepted(Meter::IReadingPtr reading) override;
    void readingRejected() override;
};

// The second sample of the L*a*b* colour differences (id 2).
class LabSample2ReadingProperty : public ReadingProperty
{
    Q_OBJECT

public:
    LabSample2ReadingProperty(Application::IApplication *application, QWidget *parent = nullptr);

    void displayProperty(Meter::IReadingPtr reading, bool stored) override;
    using ReadingProperty::displayProperty;
    void readingChanging(Meter::IReadingPtr reading) override;
    void readingAccepted(Meter::IReadingPtr reading) override;
    void readingRejected() override;
};

// The second sample of the L*u*v* colour differences (id 3).
class LuvSample2ReadingProperty : public ReadingProperty
{
    Q_OBJECT

public:
    LuvSample2ReadingProperty(Application::IApplication *application, QWidget *parent = nullptr);

    void displayProperty(Meter::IReadingPtr reading, bool stored) override;
    using ReadingProperty::displayProperty;
    void readingChanging(Meter::IReadingPtr reading) override;
    void readingAccepted(Meter::IReadingPtr reading) override;
    void readingRejected() override;
};
