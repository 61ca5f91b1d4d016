#pragma once

#include <QObject>
#include <QString>

namespace Application {

class IMode;

// A registry of modes; nothing uses it yet and every answer is neutral.
class ModeManager : public QObject
{
public:
    explicit ModeManager(QObject *parent = nullptr);
    ~ModeManager() override;

    IMode *currentMode() const;
    IMode *mode(QString const &id) const;
    int indexOf(QString const &id) const;
    void activateMode(QString const &id);
    void setFocusToCurrentMode();
    void currentModeAboutToChange(IMode *mode);
    void currentModeChanged(IMode *current, IMode *previous);
};

} // namespace Application
