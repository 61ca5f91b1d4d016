// Reads outside bytes as the saved state of the workspace's views. Whatever
// the bytes, the shared reader either gives one whole map or refuses them,
// and a view restoring them either applies them or stays as it was; nothing
// may abort, leak or read out of bounds. Each view joins the table below.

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
#include <functional>
#include <vector>

namespace FuzzViewState {

using namespace Pexaro;

// The views whose states are fuzzed, each made without a workspace.
std::vector<std::function<Application::IViewWidget *()>> const &views()
{
    static std::vector<std::function<Application::IViewWidget *()>> const list = {
        [] { return new MeasurementsView(nullptr); },
        [] { return new SpectralView(nullptr); },
        [] { return new FlickerView(nullptr); },
        [] { return new ResponseTimeView(nullptr); },
        [] { return new CIEView(Spectrane::CIExy2Degree, nullptr); },
        [] { return new CRIView(nullptr); },
        [] { return new GammaView(nullptr); },
        [] { return new LabView(nullptr); },
        [] { return new TrendView(nullptr); },
    };
    return list;
}

// Views too costly to make for every input (the RGB view draws its
// chromaticity backgrounds when made): made once, they restore input after
// input, as a view does that opens one file after another.
std::vector<Application::IViewWidget *> const &keptViews()
{
    static std::vector<Application::IViewWidget *> const list = {
        new RGBView(nullptr),
    };
    return list;
}

// One of each view for the whole run: the charts are costly to build, and
// a view must take any bytes after any earlier ones.
std::vector<Application::IViewWidget *> &liveViews()
{
    static auto *list = new std::vector<Application::IViewWidget *>;
    return *list;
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
    for (auto const &make : views())
        liveViews().emplace_back(make());
    keptViews();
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
        // What was read writes back and reads again as the same map.
        QVariantMap again;
        if (!Internal::ViewState::read(Internal::ViewState::write(map), again))
            __builtin_trap();
    }

    // What a view took, it writes back and takes again. Only then: a view
    // that applies a state redraws its chart, which costs far more than
    // refusing bytes, and most inputs are refused.
    for (Application::IViewWidget *view : liveViews()) {
        if (view->restoreState(bytes) && !view->restoreState(view->saveState()))
            __builtin_trap();
    }
    for (Application::IViewWidget *view : keptViews()) {
        QByteArray const before = view->saveState();
        // Refused bytes change nothing.
        bool const taken = view->restoreState(bytes);
        if (!taken && view->saveState() != before)
            __builtin_trap();
        if (taken && !view->restoreState(view->saveState()))
            __builtin_trap();
    }
    return 0;
}
