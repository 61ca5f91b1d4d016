#pragma once

#include <meter/ireading.h>

#include <array>
#include <typeinfo>

namespace Colorimeter {

// The reading as one of the reading interfaces, or null: what dynamic_cast
// gives, with the classes a cast failed for remembered on each thread. A
// failed cast walks the reading's whole class tree, comparing the names of
// its classes; the data fields and views ask each measurement's reading
// for the interfaces of their quantities over and over, and most readings
// are not most of them (a spectral reading holds no light-level series).
// A class's interfaces never change, so a class once refused is refused
// again without the walk; a reading of another class is cast as before.
template<typename Interface> Interface *readingAs(Meter::IReading const *reading)
{
    if (!reading)
        return nullptr;
    // The few classes of the readings a program meets; later ones are
    // cast each time.
    thread_local std::array<std::type_info const *, 8> refused {};
    std::type_info const *const type = &typeid(*reading);
    for (std::type_info const *known : refused) {
        if (!known)
            break;
        if (known == type)
            return nullptr;
    }
    auto *const cast = dynamic_cast<Interface *>(const_cast<Meter::IReading *>(reading));
    if (!cast) {
        for (std::type_info const *&slot : refused) {
            if (!slot) {
                slot = type;
                break;
            }
        }
    }
    return cast;
}

} // namespace Colorimeter
