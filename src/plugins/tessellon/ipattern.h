#pragma once

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace Tessellon {

class IPattern;
using PatternPtr = QSharedPointer<IPattern>;

// One test pattern that a display under test shows. Implementations call
// setChanged() after every change of their settings.
class IPattern : public QObject
{
    Q_OBJECT

public:
    IPattern();
    ~IPattern() override;

    virtual QByteArray id() const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual PatternPtr clone() const = 0;

    void setChanged();

signals:
    void changed();
};

} // namespace Tessellon
