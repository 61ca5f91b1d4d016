#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace Meter {

// The measurement setup an instrument stores. Editors announce a change of
// one section with changed(section); changed() stands for section 0.
class IMeterSetup : public QObject
{
    Q_OBJECT

public:
    IMeterSetup();
    ~IMeterSetup() override;

    virtual bool setData(QByteArray const &) { return false; }
    virtual QByteArray data() const { return QByteArray(); }
    virtual bool isEmpty() const { return true; }
    virtual QByteArray serialNumber() const { return QByteArray(); }
    virtual QByteArray model() const { return QByteArray(); }
    virtual QString alias() const { return QString(); }
    virtual void setAlias(QString const &) { }

    void setChanged(int section);

signals:
    void changed(int section = 0);
};

} // namespace Meter
