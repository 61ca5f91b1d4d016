// Reads outside bytes as the saved state of the workspace's views. Whatever
// the bytes, the shared reader either gives one whole map or refuses them,
// and what it gave writes back and reads again. Every view restoring them
// either applies them or refuses them and stays as it saved itself before;
// what it took it writes back and takes again, saving the same once more.
// Nothing may abort, leak or read out of bounds. Each view joins the list
// below.

#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/colour/gammaview.h>
#include <pexaro/views/colour/labview.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeview.h>
#include <pexaro/views/trend/trendview.h>

#include <corvane/iviewwidget.h>

#include <QApplication>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIEWSTATE_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VIEWSTATE_LSAN 1
#endif
#ifdef VIEWSTATE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzViewState {

using namespace Pexaro;

// One of each view for the whole run, each made without a workspace: the
// charts are costly to build (the RGB view draws its chromaticity
// backgrounds when made), and a view must take any bytes after any earlier
// ones, as a view does that opens one file after another. Beside each view,
// the state it saved last.
struct LiveView
{
    Application::IViewWidget *view;
    QByteArray saved;
};

std::vector<LiveView> &liveViews()
{
    static auto *list = new std::vector<LiveView>;
    return *list;
}

std::vector<Application::IViewWidget *> makeViews()
{
    return {
        new MeasurementsView(nullptr),
        new SpectralView(nullptr),
        new FlickerView(nullptr),
        new ResponseTimeView(nullptr),
        new CIEView(Spectrane::CIExy2Degree, nullptr),
        new CRIView(nullptr),
        new GammaView(nullptr),
        new LabView(nullptr),
        new TrendView(nullptr),
        new RGBView(nullptr),
    };
}

bool setUp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_viewstate";
    static char *argv[] = { name, nullptr };
    // What the platform keeps for the process's lifetime is no leak of an
    // input.
#ifdef VIEWSTATE_LSAN
    __lsan_disable();
#endif
    // Made once and never destroyed: the charts' platform resources must
    // not be torn down by exit handlers after the run.
    new QApplication(argc, argv);
    for (Application::IViewWidget *view : makeViews())
        liveViews().push_back({ view, view->saveState() });
#ifdef VIEWSTATE_LSAN
    __lsan_enable();
#endif
    return true;
}

// The views are built once, before the first input (libFuzzer and the replay
// program call LLVMFuzzerInitialize), outside the time an input may take.
bool ready()
{
    static bool const done = setUp();
    return done;
}

} // namespace FuzzViewState

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    using namespace FuzzViewState;
    ready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzViewState;
    ready();
    QByteArray const bytes(reinterpret_cast<char const *>(data), static_cast<int>(size));

    QVariantMap map;
    if (Internal::ViewState::read(bytes, map)) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            Internal::ViewState::toShort(it.value());
            Internal::ViewState::toFiniteDouble(it.value(), 0.0);
        }
        // What was read writes back and reads again as the same map (compared
        // written: a number that is no number equals nothing).
        QByteArray const written = Internal::ViewState::write(map);
        QVariantMap again;
        if (!Internal::ViewState::read(written, again)
            || Internal::ViewState::write(again) != written)
            __builtin_trap();
    }

    // Refused bytes change nothing; what a view took, it writes back and
    // takes again, and then saves the same. The state saved before is kept
    // from the last input: a view that applies a state redraws its chart,
    // which costs far more than refusing bytes, and most inputs are refused.
    for (LiveView &live : liveViews()) {
        bool const taken = live.view->restoreState(bytes);
        QByteArray const after = live.view->saveState();
        if (!taken && after != live.saved)
            __builtin_trap();
        if (taken && (!live.view->restoreState(after) || live.view->saveState() != after))
            __builtin_trap();
        live.saved = after;
    }
    return 0;
}
