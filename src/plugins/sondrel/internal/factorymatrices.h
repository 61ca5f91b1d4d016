#pragma once

#include <spectrane/corrections/rmatrix.h>

#include <QList>

namespace Sondrel {
namespace Internal {

// The display-type correction matrices of the KV-410, made when the plug-in
// is loaded. Each is filed with the user-correction library under its
// version at a place of that version's list; the four "White LED" matrices
// of the BM, LM and CM lines are kept with them but filed nowhere.
struct FactoryMatrix
{
    Spectrane::RMatrix matrix;
    int filedVersion; // -1: not filed
    int position; // 1-based place in its version's list
};

QList<FactoryMatrix> const &factoryMatrices();

} // namespace Internal
} // namespace Sondrel
