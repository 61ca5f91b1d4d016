#pragma once

#include <QObject>

namespace Application {

// A registry of view factories; it keeps none yet.
class ViewManager : public QObject
{
    Q_OBJECT

public:
    explicit ViewManager(QObject *parent = nullptr);
    ~ViewManager() override;

public slots:
    void registerViewFactory(QObject *factory);
    void unregisterViewFactory(QObject *factory);
};

} // namespace Application
