#pragma once

#include <QObject>

namespace Application {

// A maker of test patterns; the pattern plug-in uses a factory interface of
// its own instead.
class IPatternFactory : public QObject
{
    Q_OBJECT

public:
    explicit IPatternFactory(QObject *parent = nullptr);
    ~IPatternFactory() override;
};

} // namespace Application
