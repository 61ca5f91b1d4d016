// Reads outside bytes as the state of the libraries a program keeps in its
// state files: the reference, colour-profile and light-source libraries
// (object graphs), the colour-filter library and the logging manager with
// its loggers (plain maps), and the colour-filter mix (one variant). Each
// library starts from a state of its own, read from the seed of its kind.
// Whatever the bytes, a library either takes them or refuses them and saves
// the same state as before; what it took it saves, takes again and saves
// the same once more. Nothing may be freed twice or read out of bounds.

#include <corvane/libraries/colorfiltermanager.h>
#include <corvane/libraries/colorfiltermix.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/logging/tcpdatalogger.h>
#include <corvane/metatypes.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <spectrane/spectra/spectrum.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzLibraryState {

using namespace Application;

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

// One library, made as the program makes it and kept at its starting
// state between inputs: building it and reading its starting state took
// most of an input's time, and an input it refuses leaves it as it was
// (which each such input checks). One that it takes changes it: it is then
// built anew.
template<typename Library> class KeptLibrary
{
public:
    using Prepare = void (*)(Library &);

    // The library takes `start`: one that refused its own seed would test
    // a refusal on an empty state.
    KeptLibrary(char const *name, QByteArray const &start, Prepare prepare)
        : m_name(name)
        , m_start(start)
        , m_prepare(prepare)
    {
        rebuild();
    }

    Library &library() { return *m_library; }
    Prepare prepare() const { return m_prepare; }
    // What the library saves at its starting state.
    QByteArray const &saved() const { return m_saved; }

    void rebuild()
    {
        m_library.reset(new Library);
        m_prepare(*m_library);
        if (!m_library->restoreState(m_start)) {
            std::fprintf(stderr, "fuzz_librarystate: the starting state of %s is refused\n",
                         m_name);
            std::abort();
        }
        m_saved = m_library->saveState();
    }

private:
    char const *m_name;
    QByteArray m_start;
    Prepare m_prepare;
    std::unique_ptr<Library> m_library;
    QByteArray m_saved;
};

struct Libraries
{
    KeptLibrary<ReferenceManager> references { "reference-library", seed("reference-library"),
                                               asMade<ReferenceManager> };
    KeptLibrary<ColorProfileManager> profiles { "colour-profile-library",
                                                seed("colour-profile-library"),
                                                asMade<ColorProfileManager> };
    KeptLibrary<LightSourceManager> lights { "light-source-library", seed("light-source-library"),
                                             asMade<LightSourceManager> };
    KeptLibrary<ColorFilterManager> filters { "colour-filter-library",
                                              seed("colour-filter-library"),
                                              asMade<ColorFilterManager> };
    KeptLibrary<ColorFilterMix> mix { "colour-filter-mix", seed("colour-filter-mix"),
                                      asMade<ColorFilterMix> };
    KeptLibrary<LoggingManager> logging { "logging-manager", seed("logging-manager"), withLoggers };
    KeptLibrary<DaqDataLogger> daq { "DAQ logger", DaqDataLogger().saveState(),
                                     asMade<DaqDataLogger> };
};

Libraries &setUp()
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
    // Kept for the life of the process (never destroyed: reachable, so the
    // leak check does not count what the libraries hold).
    return *new Libraries;
}

Libraries &libraries()
{
    static Libraries &kept = setUp();
    return kept;
}

// The kept library, at its starting state, gets the bytes. `use` runs on
// the library once it took them. What it then saves, a new library takes
// and saves the same (a new one: the colour-filter mix adds what it reads
// to the filters it holds).
template<typename Library, typename Use>
void restore(KeptLibrary<Library> &kept, QByteArray const &bytes, Use use)
{
    Library &library = kept.library();
    if (!library.restoreState(bytes)) {
        if (library.saveState() != kept.saved())
            std::abort();
        return;
    }
    use(library);
    QByteArray const taken = library.saveState();
    Library again;
    kept.prepare()(again);
    if (!again.restoreState(taken) || again.saveState() != taken)
        std::abort();
    kept.rebuild();
}

} // namespace FuzzLibraryState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLibraryState::libraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzLibraryState;
    Libraries &kept = libraries();
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));

    restore(kept.references, bytes, [](ReferenceManager &library) {
        for (ReferencePtr const &reference : library.references())
            reference->normalReading();
    });
    restore(kept.profiles, bytes, asMade<ColorProfileManager>);
    restore(kept.lights, bytes, [](LightSourceManager &library) {
        library.selectedLampData(Spectrane::RadiometricTypeRadiance);
    });
    restore(kept.filters, bytes, [](ColorFilterManager &library) { library.colorFilters(); });
    restore(kept.mix, bytes, asMade<ColorFilterMix>);
    restore(kept.logging, bytes, asMade<LoggingManager>);
    restore(kept.daq, bytes, asMade<DaqDataLogger>);
    return 0;
}
