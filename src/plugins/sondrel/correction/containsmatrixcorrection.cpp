#include "containsmatrixcorrection.h"

ContainsMatrixCorrection::ContainsMatrixCorrection() = default;

// Releases the held matrix without calling a subclass's hook.
ContainsMatrixCorrection::~ContainsMatrixCorrection() = default;

Spectrane::RMatrixPtr ContainsMatrixCorrection::matrix() const
{
    return m_heldMatrix;
}

void ContainsMatrixCorrection::setMatrix(Spectrane::RMatrixPtr value)
{
    if (value.data() == m_heldMatrix.data())
        return;
    if (m_heldMatrix)
        matrixChanged(false);
    // Assigning stores the new matrix before the old one is let go.
    m_heldMatrix = value;
    if (m_heldMatrix)
        matrixChanged(true);
}

void ContainsMatrixCorrection::matrixChanged(bool) { }
