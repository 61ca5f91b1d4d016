// Reads outside bytes as the state of the libraries a program keeps in its
// state files: the reference, colour-profile and light-source libraries
// (object graphs), the colour-filter library and the logging manager with
// its loggers (plain maps), and the colour-filter mix (one variant). Each
// library starts from a state of its own, read from the seed of its kind.
// Whatever the bytes, a library either takes them or refuses them and saves
// the same state as before; what it took it saves, takes again and saves
// the same once more. Nothing may be freed twice or read out of bounds.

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
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzLibraryState {

using namespace Application;

// The state of one library before an input: read from the seed of its kind.
struct StartingStates
{
    QByteArray references;
    QByteArray profiles;
    QByteArray lights;
    QByteArray filters;
    QByteArray mix;
    QByteArray logging;
};

QByteArray seed(char const *name)
{
    QFile file(QString::fromUtf8(VISTREL_LIBRARY_SEEDS) + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz_librarystate: no seed %s\n", name);
        std::abort();
    }
    return file.readAll();
}

template<typename Library> void asMade(Library &) { }

void withLoggers(LoggingManager &logging)
{
    logging.dataLogger(QStringLiteral("FileDataLogger"));
    logging.dataLogger(QStringLiteral("TcpDataLogger"));
    logging.dataLogger(QStringLiteral("DaqDataLogger"));
}

// Takes the seed into a library and returns what the library saves then: a
// library that refused its own seed would test a refusal on an empty state.
template<typename Library, typename Prepare>
QByteArray startingState(char const *name, Prepare prepare)
{
    Library library;
    prepare(library);
    if (!library.restoreState(seed(name))) {
        std::fprintf(stderr, "fuzz_librarystate: the seed %s is refused\n", name);
        std::abort();
    }
    return library.saveState();
}

StartingStates setUp()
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
    StartingStates states;
    states.references
        = startingState<ReferenceManager>("reference-library", asMade<ReferenceManager>);
    states.profiles
        = startingState<ColorProfileManager>("colour-profile-library", asMade<ColorProfileManager>);
    states.lights
        = startingState<LightSourceManager>("light-source-library", asMade<LightSourceManager>);
    states.filters
        = startingState<ColorFilterManager>("colour-filter-library", asMade<ColorFilterManager>);
    states.mix = startingState<ColorFilterMix>("colour-filter-mix", asMade<ColorFilterMix>);
    states.logging = startingState<LoggingManager>("logging-manager", withLoggers);
    return states;
}

StartingStates const &startingStates()
{
    static StartingStates const states = setUp();
    return states;
}

// A library made as the program makes it, starts from `start`, then gets
// the bytes. `use` runs on the library once it took them. What it then
// saves, a new library takes and saves the same (a new one: the colour-
// filter mix adds what it reads to the filters it holds).
template<typename Library, typename Prepare, typename Use>
void restore(QByteArray const &start, QByteArray const &bytes, Prepare prepare, Use use)
{
    Library library;
    prepare(library);
    if (!library.restoreState(start))
        std::abort();
    QByteArray const before = library.saveState();
    if (!library.restoreState(bytes)) {
        if (library.saveState() != before)
            std::abort();
        return;
    }
    use(library);
    QByteArray const taken = library.saveState();
    Library again;
    prepare(again);
    if (!again.restoreState(taken) || again.saveState() != taken)
        std::abort();
}

} // namespace FuzzLibraryState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLibraryState::startingStates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLibraryState;
    StartingStates const &states = startingStates();
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    restore<ReferenceManager>(states.references, bytes, asMade<ReferenceManager>,
                              [](ReferenceManager &library) {
                                  for (ReferencePtr const &reference : library.references())
                                      reference->normalReading();
                              });
    restore<ColorProfileManager>(states.profiles, bytes, asMade<ColorProfileManager>,
                                 asMade<ColorProfileManager>);
    restore<LightSourceManager>(states.lights, bytes, asMade<LightSourceManager>,
                                [](LightSourceManager &library) {
                                    library.selectedLampData(Spectrane::RadiometricTypeRadiance);
                                });
    restore<ColorFilterManager>(states.filters, bytes, asMade<ColorFilterManager>,
                                [](ColorFilterManager &library) { library.colorFilters(); });
    restore<ColorFilterMix>(states.mix, bytes, asMade<ColorFilterMix>, asMade<ColorFilterMix>);
    restore<LoggingManager>(states.logging, bytes, withLoggers, asMade<LoggingManager>);
    restore<DaqDataLogger>(DaqDataLogger().saveState(), bytes, asMade<DaqDataLogger>,
                           asMade<DaqDataLogger>);
    return 0;
}
