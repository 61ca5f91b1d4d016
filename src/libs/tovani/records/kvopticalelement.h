#pragma once

#include <colorimeter/iopticalelement.h>

namespace Tovani {

// Abstract base of the optical element records. It holds no image; the
// records override every operation.
class KVOpticalElement : public virtual Colorimeter::IOpticalElementEditor
{
public:
    KVOpticalElement();
    ~KVOpticalElement() override;

    QByteArray data() const override;
    short dataVersion() const override = 0;
    short dataIdentifier() const override = 0;
    bool isEmpty() const override;
    bool isEnabled() const override;
    QByteArray identifier() const override;
    QString name() const override;
    QString description() const override;
    short identifierIndex() const override;

    bool setData(QByteArray const &bytes) override;
    void setDataIdentifier(short value) override = 0;
    void setDataVersion(short value) override = 0;
    void setEnabled(bool enabled) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setDescription(QString const &description) override;
    void setIdentifierIndex(short index) override;
};

// Placeholders the library exports without data or behaviour.
class KVOpticalHead
{
public:
    KVOpticalHead();
};

class KVSensor
{
public:
    KVSensor();
};

} // namespace Tovani
