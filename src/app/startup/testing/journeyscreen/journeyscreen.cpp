// The journeys' reader of the screen, which their waits ask many times a
// second:
//   journey-screen digest <window|root> [<width>x<height>+<x>+<y>]
// prints a digest of the pixels the window (or that part of it) shows on
// the screen, equal for equal pictures;
//   journey-screen settle|changed ...
// wait on those pictures (journey_settle and journey_changed in
// journey-common.sh);
//   journey-screen darkest <x> <y> <width> <height>
// prints the darkest grey (0 black to 1 white, Rec. 709 luma of the
// screen's values) in that part of the screen, and region waits on it.
// ImageMagick's import read the whole screen and started its library at
// each look, and the shell started a few processes more: the waits cost
// more processor time than the program they watched. This reads only the
// pixels asked for, straight from the X server, and waits in one process.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Area
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

int fail(char const *what)
{
    std::fprintf(stderr, "journey-screen: %s\n", what);
    return 2;
}

xcb_screen_t *rootScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Where the window lies on the root window, cut to the screen.
bool windowArea(xcb_connection_t *connection, xcb_screen_t *screen, xcb_window_t window, Area *area)
{
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return false;
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    if (!place) {
        std::free(geometry);
        return false;
    }
    *area = Area { place->dst_x, place->dst_y, geometry->width, geometry->height };
    std::free(place);
    std::free(geometry);
    return true;
}

// The part of the area that lies on the screen; empty when none does.
Area onScreen(Area const &area, xcb_screen_t *screen)
{
    int const left = std::max(area.x, 0);
    int const top = std::max(area.y, 0);
    int const right = std::min(area.x + area.width, int(screen->width_in_pixels));
    int const bottom = std::min(area.y + area.height, int(screen->height_in_pixels));
    return Area { left, top, std::max(right - left, 0), std::max(bottom - top, 0) };
}

// Reads the area of the root window as 32-bit pixels (0x00RRGGBB); the
// reply is the caller's to free.
xcb_get_image_reply_t *readArea(xcb_connection_t *connection, xcb_screen_t *screen,
                                Area const &area)
{
    if (area.width <= 0 || area.height <= 0)
        return nullptr;
    return xcb_get_image_reply(connection,
                               xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                             int16_t(area.x), int16_t(area.y), uint16_t(area.width),
                                             uint16_t(area.height), 0x00ffffff),
                               nullptr);
}

bool parseCrop(char const *text, Area *crop)
{
    return std::sscanf(text, "%dx%d+%d+%d", &crop->width, &crop->height, &crop->x, &crop->y) == 4;
}

// The digest of what the window ("root": the whole screen) shows, or the
// part of it the crop names; false (and why on standard error) when the
// window is gone or the crop is not one.
bool picture(xcb_connection_t *connection, char const *window, char const *crop,
             std::string *digest)
{
    xcb_screen_t *screen = rootScreen(connection);
    Area area { 0, 0, screen->width_in_pixels, screen->height_in_pixels };
    if (std::strcmp(window, "root") != 0
        && !windowArea(connection, screen, xcb_window_t(std::strtoul(window, nullptr, 0)), &area)) {
        fail("no such window");
        return false;
    }
    if (crop && *crop) {
        Area part;
        if (!parseCrop(crop, &part)) {
            fail("a crop is <width>x<height>+<x>+<y>");
            return false;
        }
        area = Area { area.x + part.x, area.y + part.y, std::min(part.width, area.width - part.x),
                      std::min(part.height, area.height - part.y) };
    }
    area = onScreen(area, screen);
    // FNV-1a over the area's place and its pixels, eight bytes a step (a
    // whole screen is 5 MB; the tests' tree is built unoptimised).
    uint64_t hash = 14695981039346656037ull;
    auto const mix = [&hash](uint8_t const *bytes, size_t size) {
        size_t i = 0;
        for (uint64_t word; i + 8 <= size; i += 8) {
            std::memcpy(&word, bytes + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(reinterpret_cast<uint8_t const *>(&area), sizeof area);
    if (xcb_get_image_reply_t *image = readArea(connection, screen, area)) {
        mix(xcb_get_image_data(image), size_t(xcb_get_image_data_length(image)));
        std::free(image);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    *digest = text;
    return true;
}

void pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// digest <window|root> [crop]: prints the picture's digest.
int digest(xcb_connection_t *connection, int argc, char **argv)
{
    std::string now;
    if (argc < 3 || !picture(connection, argv[2], argc > 3 ? argv[3] : nullptr, &now))
        return 2;
    std::printf("%s\n", now.c_str());
    return 0;
}

// settle <window|root> <seconds> [digest before]: returns 0 once the
// picture is other than the one before (when given) and holds still over a
// tenth of a second, or is the old one held for half a second; 1 when it
// did neither within the seconds (ten looks a second).
int settle(xcb_connection_t *connection, int argc, char **argv)
{
    if (argc < 4)
        return fail("settle <window|root> <seconds> [digest before]");
    std::string const before = argc > 4 ? argv[4] : "";
    std::string last;
    std::string now;
    if (!picture(connection, argv[2], nullptr, &last))
        return 2;
    int still = 0;
    for (int look = 0; look < std::atoi(argv[3]) * 10; ++look) {
        pause();
        if (!picture(connection, argv[2], nullptr, &now))
            return 2;
        if (now == last) {
            ++still;
            if (now != before || still >= 4)
                return 0;
        } else {
            still = 0;
        }
        last = now;
    }
    std::fprintf(stderr, "the picture of window %s still moved after %ss\n", argv[2], argv[3]);
    return 1;
}

// changed <digest before> <seconds> <window|root> [crop]: returns 0 once
// the picture is other than the one before and holds still over a tenth of
// a second; 1 when it did not within the seconds (ten looks a second).
int changed(xcb_connection_t *connection, int argc, char **argv)
{
    if (argc < 5)
        return fail("changed <digest before> <seconds> <window|root> [crop]");
    std::string const before = argv[2];
    char const *crop = argc > 5 ? argv[5] : nullptr;
    std::string last;
    std::string now;
    for (int look = 0; look < std::atoi(argv[3]) * 10; ++look) {
        if (!picture(connection, argv[4], crop, &now))
            return 2;
        if (now != before && now == last)
            return 0;
        last = now;
        pause();
    }
    return 1;
}

// The darkest grey of the area, or a value below 0 when it cannot be read.
double darkestIn(xcb_connection_t *connection, Area const &asked)
{
    xcb_screen_t *screen = rootScreen(connection);
    Area const area = onScreen(asked, screen);
    xcb_get_image_reply_t *image = readArea(connection, screen, area);
    if (!image || image->depth != 24
        || xcb_get_image_data_length(image) != area.width * area.height * 4) {
        std::free(image);
        return -1.0;
    }
    uint8_t const *pixels = xcb_get_image_data(image);
    double least = 1.0;
    for (int i = 0; i < area.width * area.height; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, pixels + 4 * i, 4);
        double const luma = 0.2126 * ((pixel >> 16) & 0xff) + 0.7152 * ((pixel >> 8) & 0xff)
            + 0.0722 * (pixel & 0xff);
        least = std::min(least, luma / 255.0);
    }
    std::free(image);
    return least;
}

// darkest <x> <y> <width> <height>: prints the area's darkest grey.
int darkest(xcb_connection_t *connection, int argc, char **argv)
{
    if (argc != 6)
        return fail("darkest <x> <y> <width> <height>");
    double const least = darkestIn(
        connection,
        Area { std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) });
    if (least < 0)
        return fail("the area cannot be read as 24-bit pixels");
    std::printf("%g\n", least);
    return 0;
}

// region <dark|light> <seconds> <x> <y> <width> <height>: looks once a
// second until the area holds black text (dark: its darkest grey below
// 0.3) or none (light: above 0.6); prints the last grey and returns 1 when
// that did not come within the seconds.
int region(xcb_connection_t *connection, int argc, char **argv)
{
    if (argc != 8)
        return fail("region <dark|light> <seconds> <x> <y> <width> <height>");
    bool const dark = std::strcmp(argv[2], "dark") == 0;
    Area const area { std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                      std::atoi(argv[7]) };
    double level = -1.0;
    for (int look = 0; look < std::atoi(argv[3]); ++look) {
        level = darkestIn(connection, area);
        if (level < 0)
            return fail("the area cannot be read as 24-bit pixels");
        if (dark ? level < 0.3 : level > 0.6)
            return 0;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::printf("%g\n", level);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return fail("digest, settle, changed, darkest or region, and their arguments");
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return fail("no X server");
    int status = 2;
    std::string const command = argv[1];
    if (command == "digest")
        status = digest(connection, argc, argv);
    else if (command == "settle")
        status = settle(connection, argc, argv);
    else if (command == "changed")
        status = changed(connection, argc, argv);
    else if (command == "darkest")
        status = darkest(connection, argc, argv);
    else if (command == "region")
        status = region(connection, argc, argv);
    else
        fail("digest, settle, changed, darkest or region");
    xcb_disconnect(connection);
    return status;
}
