/*
 * Plain base for document files, passing the parent to QObject.
 */
#include "ifile.h"

namespace Application {

IFile::IFile(QObject *parent)
    : QObject(parent)
{ }

IFile::~IFile() = default;

} // namespace Application
