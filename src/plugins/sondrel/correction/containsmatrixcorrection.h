#pragma once

#include <spectrane/corrections/rmatrix.h>

// A mix-in for screens that work on one shared calibration matrix, in the
// manner of ContainsMeter: it holds the matrix and calls matrixChanged()
// with false before the old one goes (still held during the call) and with
// true once a new non-null one is held. Setting the matrix already held
// calls nothing.
class ContainsMatrixCorrection
{
public:
    ContainsMatrixCorrection();
    virtual ~ContainsMatrixCorrection();

    virtual Spectrane::RMatrixPtr matrix() const;
    virtual void setMatrix(Spectrane::RMatrixPtr value);
    virtual void matrixChanged(bool hasMatrix);

private:
    Spectrane::RMatrixPtr m_heldMatrix;
};
