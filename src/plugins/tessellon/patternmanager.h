#pragma once

#include <tessellon/ipatternfactory.h>

namespace Tessellon {

class PatternsApplication;

// The process-wide registry of pattern factories by identifier, and the two
// full-screen choices of a pattern display: whether full screen is allowed
// and on which screen.
class PatternManager : public IPatternFactory
{
    Q_OBJECT

public:
    // The application object, when given, is also the parent.
    explicit PatternManager(PatternsApplication *application = nullptr);
    ~PatternManager() override;

    PatternsApplication *application() const;

    static void registerFactory(QByteArray const &id, QObject *factory);
    static void registerFactories(QList<QByteArray> const &ids, QObject *factory);
    static void unregisterFactory(QByteArray const &id, QObject *factory);
    static void unregisterFactories(QList<QByteArray> const &ids, QObject *factory);
    static IPatternFactory *factory(QByteArray const &id);
    static QList<IPatternFactory *> factories();

    PatternPtr createPattern(QByteArray const &id) override;
    PatternWidget *createWidget(QByteArray const &id) override;
    PatternSettingsWidget *createSettingsWidget(QByteArray const &id) override;
    QPixmap createPatternIcon(QByteArray const &id, QSize const &size) const override;

    bool allowFullScreen() const;
    void setAllowFullScreen(bool allow);
    int currentScreen() const;
    void setCurrentScreen(int screen);

private:
    PatternsApplication *m_application;
    bool m_allowFullScreen = true;
    int m_currentScreen = 0;
};

} // namespace Tessellon
