#pragma once

#include <QSharedPointer>

namespace Colorimeter {
class LampData;
}

// A mix-in for classes that work with one reference lamp: it holds the
// current lamp record and calls lampDataChanged() when the record is dropped
// (false, the old record still held) or a new one is taken (true).
class ContainsLampData
{
public:
    ContainsLampData();
    virtual ~ContainsLampData();

    virtual QSharedPointer<Colorimeter::LampData> lampData() const;
    virtual void setLampData(QSharedPointer<Colorimeter::LampData> data);
    virtual void lampDataChanged(bool taken);

private:
    QSharedPointer<Colorimeter::LampData> m_lampData;
};
