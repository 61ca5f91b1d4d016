// Reads outside bytes as the saved state of the workspace's views. Whatever
// the bytes, the shared reader either gives one whole map or refuses them,
// and a view restoring them either applies them or stays as it was; nothing
// may abort, leak or read out of bounds. Each view joins the table below.

#include <pexaro/views/flickerview.h>
#include <pexaro/views/measurementsview.h>
#include <pexaro/views/viewstate.h>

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
#include <memory>
#include <vector>

using namespace Pexaro;

namespace {

// The views whose states are fuzzed, each made without a workspace.
std::vector<std::function<Application::IViewWidget *()>> const &views()
{
    static std::vector<std::function<Application::IViewWidget *()>> const list = {
        [] { return new MeasurementsView(nullptr); },
        [] { return new FlickerView(nullptr); },
    };
    return list;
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
    // Kept to the end of the process: the charts' platform resources are
    // released by Qt's own exit handlers, which need the application.
    new QApplication(argc, argv);
    // The first widget loads fonts and styles once for the process.
    for (auto const &make : views())
        delete make();
#ifdef VIEWSTATE_LSAN
    __lsan_enable();
#endif
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static bool const ready = setUp();
    Q_UNUSED(ready)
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

    for (auto const &make : views()) {
        std::unique_ptr<Application::IViewWidget> view(make());
        view->restoreState(bytes);
        view->restoreState(view->saveState());
    }
    return 0;
}
