// Reads outside bytes as the measurement manager's state file
// ("measurementmanager.data", read at every start of the main program):
// first through the state-file reader, then, whether the file layout fits
// or not, as the manager's state bytes, which hold the current measurement
// kind, the name prefix and the saved state of every kind the workspace
// plug-in registers. Whatever the bytes, the manager takes them or refuses
// them and saves the same state as before; a damaged file says why. What
// it took it saves, takes again and saves the same once more (without a
// current kind, which a kind id that no kind has leaves, taking it again
// selects the kind with id 0). Nothing may
// crash, leak or allocate out of proportion to the input.

#include "pexarotesting.h"

#include <pexaro/core/kinds/colorimetermeasurementtypefactory.h>

#include <core/statefile.h>
#include <corvane/measurementtypes/measurementmanager.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzMeasurementState {

// The magic number of the manager's state file.
constexpr unsigned int measurementStateMagic = 0xF0DFD2E5;

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_measurementstate";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        PexaroTesting::initializePlugin();
        fixture.reset(new PexaroTesting::Fixture);
        manager = fixture->application()->measurementManager();
        // The kinds the plug-in registers at the program's start.
        manager->registerMeasurementTypeFactory(
            new Pexaro::ColorimeterMeasurementTypeFactory(fixture->application()));
        if (manager->measurementTypes().isEmpty())
            std::abort();
        initial = manager->saveState();
        current = initial;
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    Application::MeasurementManager *manager = nullptr;
    QByteArray initial;
    // What the manager saves now.
    QByteArray current;
};

Setup &setup()
{
    // Kept for the life of the process (never destroyed: reachable, so the
    // leak check does not count Qt's platform objects).
    static Setup &instance = *new Setup;
    return instance;
}

void restore(Setup &setup, QByteArray const &state)
{
    if (!setup.manager->restoreState(state)) {
        if (setup.manager->saveState() != setup.current)
            std::abort();
        return;
    }
    QByteArray const taken = setup.manager->saveState();
    // A state whose kind no registered kind has leaves no current kind, and
    // a state saved without one selects the kind with id 0 when restored.
    bool const hasCurrent = setup.manager->measurementType() != nullptr;
    if (!setup.manager->restoreState(taken))
        std::abort();
    if (hasCurrent ? setup.manager->saveState() != taken
                   : setup.manager->measurementType() != setup.manager->measurementType(0))
        std::abort();
    // Each input starts from the same state.
    if (!setup.manager->restoreState(setup.initial))
        std::abort();
    setup.current = setup.manager->saveState();
}

} // namespace FuzzMeasurementState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzMeasurementState::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzMeasurementState;
    Setup &state = setup();
    QByteArray const contents(reinterpret_cast<char const *>(data), int(size));
    QByteArray bytes;
    QString reason;
    switch (Core::StateFile::parse(contents, measurementStateMagic, &bytes, &reason)) {
    case Core::StateFile::Read:
        restore(state, bytes);
        break;
    case Core::StateFile::Damaged:
        if (reason.isEmpty())
            std::abort();
        break;
    case Core::StateFile::Missing:
        std::abort(); // bytes in memory are never missing
    }
    restore(state, contents);
    return 0;
}
