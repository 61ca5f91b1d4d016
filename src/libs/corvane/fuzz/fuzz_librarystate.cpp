// Reads outside bytes as the state of the libraries a program keeps in its
// state files: the reference, colour-profile and light-source libraries
// (object graphs), the colour-filter library and the logging manager with
// its loggers (plain maps), and the colour-filter mix (one variant).
// Whatever the bytes, restoring either changes the library or leaves it as
// it was; nothing may be freed twice or read out of bounds.

#include <corvane/colorfiltermanager.h>
#include <corvane/colorfiltermix.h>
#include <corvane/colorprofilemanager.h>
#include <corvane/daqdatalogger.h>
#include <corvane/filedatalogger.h>
#include <corvane/lightsourcemanager.h>
#include <corvane/loggingmanager.h>
#include <corvane/metatypes.h>
#include <corvane/referencemanager.h>
#include <corvane/serializableobjectfactory.h>
#include <corvane/tcpdatalogger.h>

#include <colorimeter/readings.h>
#include <spectrane/spectrum.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzLibraryState {

using namespace Application;

bool setUp()
{
    // The colour-filter library's folder watcher needs an event dispatcher.
    static int argc = 1;
    static char name[] = "fuzz_librarystate";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    registerMetaTypes();
    SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
    SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();
    // Folders named by relative paths are looked for in an empty folder.
    static QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    return true;
}

} // namespace FuzzLibraryState

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLibraryState;
    static bool const ready = setUp();
    Q_UNUSED(ready)
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    ReferenceManager references;
    if (references.restoreState(bytes))
        for (ReferencePtr const &reference : references.references())
            reference->normalReading();
    references.saveState();

    ColorProfileManager profiles;
    profiles.restoreState(bytes);
    profiles.saveState();

    LightSourceManager lights;
    lights.restoreState(bytes);
    lights.selectedLampData(Spectrane::RadiometricTypeRadiance);
    lights.saveState();

    ColorFilterManager filters;
    filters.restoreState(bytes);
    filters.colorFilters();

    ColorFilterMix mix;
    mix.restoreState(bytes);
    mix.saveState();

    LoggingManager logging;
    logging.dataLogger(QStringLiteral("FileDataLogger"));
    logging.dataLogger(QStringLiteral("TcpDataLogger"));
    logging.dataLogger(QStringLiteral("DaqDataLogger"));
    logging.restoreState(bytes);
    logging.saveState();
    DaqDataLogger daq;
    daq.restoreState(bytes);
    daq.saveState();
    return 0;
}
