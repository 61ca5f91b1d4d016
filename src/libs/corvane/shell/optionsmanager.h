#pragma once

#include <QList>
#include <QObject>

#include <memory>

namespace Application {

class IOptionsPage;
class IOptionsPageFactory;

namespace Internal {
class OptionsManagerPrivate;
}

// Where plug-ins register the pages of the options dialog: single pages and
// page factories, in one list for the whole process. The dialog takes them
// from here when it is built. Registered objects stay their owners'; one
// that is destroyed drops out by itself. Main thread only.
class OptionsManager : public QObject
{
    Q_OBJECT

public:
    explicit OptionsManager(QObject *parent = nullptr);
    ~OptionsManager() override;

    static void registerPage(IOptionsPage *page);
    static void unregisterPage(IOptionsPage *page);
    static void registerFactory(IOptionsPageFactory *factory);
    static void unregisterFactory(IOptionsPageFactory *factory);
    // In the order of registration.
    static QList<IOptionsPage *> pages();
    static QList<IOptionsPageFactory *> factories();

private:
    std::unique_ptr<Internal::OptionsManagerPrivate> d;
};

} // namespace Application
