/*
 * Answers the editor interface with constants: reads give empty values, setData() returns false
 * and the setters do nothing.
 */
#include "kvcorrection.h"

namespace Tovani {

KVCorrection::KVCorrection() = default;
KVCorrection::~KVCorrection() = default;

bool KVCorrection::isEmpty() const
{
    return true;
}
QByteArray KVCorrection::data() const
{
    return QByteArray();
}
QByteArray KVCorrection::serialNumber() const
{
    return QByteArray();
}
QByteArray KVCorrection::model() const
{
    return QByteArray();
}
// False tells the caller that the bytes were not taken, whatever they are.
bool KVCorrection::setData(QByteArray const &)
{
    return false;
}
void KVCorrection::resetData() { }
void KVCorrection::setSerialNumber(QByteArray const &) { }
void KVCorrection::setModel(QByteArray const &) { }

} // namespace Tovani
