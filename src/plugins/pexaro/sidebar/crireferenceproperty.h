#pragma once

#include <pexaro/core/properties/readingproperty.h>

// A reading property that holds spectral readings only: a drag of any other
// reading is refused as it enters, and handing one over empties it.
class SpectralReadingProperty : public ReadingProperty
{
public:
    SpectralReadingProperty(int id, QString const &title, Application::IApplication *application,
                            QWidget *parent = nullptr);

    Meter::IReadingPtr reading() const override;
    void setReading(Meter::IReadingPtr reading) override;
    bool canAcceptReading(Meter::IReadingPtr reading) override;
};

// The reference spectrum of the colour-rendering results (id 4). While it
// is empty the results build their own reference, which the panel says.
class CRIReferenceProperty : public SpectralReadingProperty
{
    Q_OBJECT

public:
    explicit CRIReferenceProperty(Application::IApplication *application,
                                  QWidget *parent = nullptr);

    void displayProperty(Meter::IReadingPtr reading, bool stored) override;
    using ReadingProperty::displayProperty;
    void readingChanging(Meter::IReadingPtr reading) override;
    void readingAccepted(Meter::IReadingPtr reading) override;
    void readingRejected() override;
};
