// Start-up of the four programs beside a bare Qt 5 QMainWindow program built
// with them (startup_bare_window, the least a Qt 5 program with a main
// window must do). Each start is timed from the moment the program is
// started until its first window is mapped on the display, in a fresh home
// (as at a first start) on an Xvfb server of this benchmark's own. The
// programs are started in turn, the bare window before each of them, for
// several rounds; each figure is the median of its rounds, beside the
// median of the bare window's starts. The programs that draw without OpenGL
// do not load the window system's OpenGL integration, which the bare window
// loads as every Qt program does by default; the bare window is also timed
// without it (QT_XCB_GL_INTEGRATION=none), for comparison.
//
// Options: the number of rounds (default 7), then program names to time
// instead of all four.

#include <benchsupport.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string folderOfThisProgram()
{
    char path[PATH_MAX];
    ssize_t const n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string text(path);
    return text.substr(0, text.rfind('/'));
}

int removeEntry(char const *path, struct stat const *, int, struct FTW *)
{
    return std::remove(path);
}

void removeTree(std::string const &folder)
{
    nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// An Xvfb server on a display number it chooses itself.
class Display
{
public:
    // Servers started at the same moment elsewhere on the machine can take
    // the display number this one chose: it then ends, and another try
    // picks the next free one. Three tries at once all failed once among a
    // whole test run's servers: the tries are spread out, and a server's
    // complaints go to the benchmark's error output, which the test shows
    // when it fails.
    bool start()
    {
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (startOnce())
                return true;
            stop();
            usleep(250000);
        }
        return false;
    }

    ~Display() { stop(); }

    std::string const &name() const { return m_name; }

private:
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

    bool startOnce()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            std::string const fd = std::to_string(fds[1]);
            int const null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                   "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes the number and its line end in two writes: the
        // pipe stays open until the line end came, as a server whose second
        // write finds the pipe closed ends ("Cannot write display number").
        char number[16] = {};
        size_t length = 0;
        auto const deadline = Clock::now() + std::chrono::seconds(20);
        while (length < sizeof number - 1 && !std::memchr(number, '\n', length)) {
            int const left
                = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                          .count());
            pollfd waiting { fds[0], POLLIN, 0 };
            if (left <= 0 || poll(&waiting, 1, left) != 1)
                break;
            ssize_t const n = read(fds[0], number + length, sizeof number - 1 - length);
            if (n <= 0)
                break;
            length += size_t(n);
        }
        close(fds[0]);
        if (!std::memchr(number, '\n', length))
            return false;
        m_name = ":" + std::to_string(std::atoi(number));
        return true;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

// Watches the root window for top-level windows being mapped.
class MapWatcher
{
public:
    bool connect(std::string const &display)
    {
        m_connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        uint32_t const mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }

    ~MapWatcher()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits for a top-level window that is not a pop-up to be mapped; false
    // after the time allowed or when the child ended.
    bool waitForMap(pid_t child, Clock::time_point deadline)
    {
        int const fd = xcb_get_file_descriptor(m_connection);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                bool found = false;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                    found = !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
                std::free(event);
                if (found)
                    return true;
            }
            if (waitpid(child, nullptr, WNOHANG) == child)
                return false;
            pollfd waiting { fd, POLLIN, 0 };
            poll(&waiting, 1, 50);
        }
        return false;
    }

private:
    xcb_connection_t *m_connection = nullptr;
};

// The processor time a process has used so far (milliseconds, user and
// system, all its threads).
double cpuMilliseconds(pid_t pid)
{
    std::string const path = "/proc/" + std::to_string(pid) + "/stat";
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return 0.0;
    char text[4096] = {};
    size_t const n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    // The fields after the command's name, which is in parentheses: state
    // is the third field, user and system time the 14th and 15th.
    char const *after = std::strrchr(text, ')');
    if (!after)
        return 0.0;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system)
        != 2)
        return 0.0;
    return double(user + system) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Start
{
    double ms = -1.0; // until the first window is mapped; negative when none came
    double cpuMs = 0.0; // the processor time used until then
};

// One start of the program, timed from the moment it is started until its
// first window is mapped.
Start timeStart(std::string const &program, std::string const &display, MapWatcher &watcher,
                bool withoutOpenGL = false)
{
    char folder[] = "/tmp/bench-startup.XXXXXX";
    if (!mkdtemp(folder))
        return {};
    std::string const root(folder);
    std::string const home = root + "/home";
    std::string const runtime = root + "/runtime";
    for (std::string const &sub :
         { home, root + "/config", root + "/data", root + "/cache", runtime })
        mkdir(sub.c_str(), 0700);
    watcher.drain();

    auto const start = Clock::now();
    pid_t const child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (withoutOpenGL)
            setenv("QT_XCB_GL_INTEGRATION", "none", 1);
        int const null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    bool const mapped = watcher.waitForMap(child, start + std::chrono::seconds(30));
    double const ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double const cpuMs = mapped ? cpuMilliseconds(child) : 0.0;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    removeTree(root);
    Start result;
    if (mapped) {
        result.ms = ms;
        result.cpuMs = cpuMs;
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t const n = values.size();
    if (n == 0)
        return 0.0;
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace

int main(int argc, char *argv[])
{
    int rounds = Bench::sized(7, 1);
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (i == 1 && std::atoi(argv[i]) > 0)
            rounds = std::atoi(argv[i]);
        else
            names.emplace_back(argv[i]);
    }
    if (names.empty())
        names = { "vistrel", "Verilab", "Toolvane", "Tessview" };
    std::string const folder = folderOfThisProgram();
    std::string const bare = folder + "/startup_bare_window";
    if (access(bare.c_str(), X_OK) != 0) {
        std::printf("startup_bare_window is missing beside this benchmark\n");
        return 1;
    }

    Display display;
    MapWatcher watcher;
    if (!display.start() || !watcher.connect(display.name())) {
        std::printf("no Xvfb server could be started\n");
        return 1;
    }
    // The first starts fill the system's caches; they are not counted.
    timeStart(bare, display.name(), watcher);

    std::vector<double> bareTimes, bareCpu, plainTimes;
    std::vector<std::vector<double>> times(names.size()), cpu(names.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t p = 0; p < names.size(); ++p) {
            std::string const program = folder + "/" + names[p];
            if (access(program.c_str(), X_OK) != 0)
                continue;
            if (round == 0)
                timeStart(program, display.name(), watcher);
            Start const base = timeStart(bare, display.name(), watcher);
            Start const own = timeStart(program, display.name(), watcher);
            Start const plain = timeStart(bare, display.name(), watcher, true);
            if (plain.ms > 0)
                plainTimes.push_back(plain.ms);
            if (base.ms > 0) {
                bareTimes.push_back(base.ms);
                bareCpu.push_back(base.cpuMs);
            }
            if (own.ms > 0) {
                times[p].push_back(own.ms);
                cpu[p].push_back(own.cpuMs);
            } else
                std::printf("%s showed no window\n", names[p].c_str());
        }
    }
    double const baseline = median(bareTimes);
    std::printf("start-up until the first window is mapped, median of %d rounds\n", rounds);
    bool allWithin = true;
    for (size_t p = 0; p < names.size(); ++p) {
        if (times[p].empty())
            continue;
        double const ms = median(times[p]);
        std::string const label = "start-up: " + names[p];
        Bench::report(label.c_str(), ms * 1e6, "bare Qt 5 QMainWindow", baseline * 1e6);
        std::printf("    processor time until mapped %.0f ms (bare window %.0f ms); "
                    "ratio to the bare window without OpenGL (%.0f ms) %.2f\n",
                    median(cpu[p]), median(bareCpu), median(plainTimes), ms / median(plainTimes));
        allWithin = allWithin && ms <= 2.0 * baseline;
    }
    std::printf("every program within 2x of the bare window: %s\n", allWithin ? "yes" : "no");
    return 0;
}
