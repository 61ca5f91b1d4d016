/*
 * Keeps the factory corrections in two static tables, one for matrices and one for match
 * corrections, which the static register functions fill and every instance reads. Matrix lists are
 * filed under a key built by matrixKey from model and version, match lists under the model alone.
 * The calls for the user's own corrections neither store anything nor emit signals, and the saved
 * state is empty.
 */
#include "usercorrectionmanager.h"

#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>

#include <QHash>
#include <QMap>

namespace Application {
namespace Internal {

class UserCorrectionManagerPrivate
{
public:
    QMap<QByteArray, QList<QSharedPointer<Spectrane::RMatrix>>> matrices;
    QMap<QByteArray, QList<QSharedPointer<Spectrane::MatchCorrection>>> matches;
};

} // namespace Internal

namespace {

// The table is created on first use, so a registration may run during static initialization in any
// order. Access is not locked, so registering must not overlap with other use on another thread.
QHash<QByteArray, UserCorrectionManager::MatrixList> &factoryMatrices()
{
    static QHash<QByteArray, UserCorrectionManager::MatrixList> table;
    return table;
}

QHash<QByteArray, UserCorrectionManager::MatchList> &factoryMatches()
{
    static QHash<QByteArray, UserCorrectionManager::MatchList> table;
    return table;
}

} // namespace

UserCorrectionManager::UserCorrectionManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::UserCorrectionManagerPrivate)
{ }

// Defined here because the unique_ptr can only delete the private class where that class is
// complete.
UserCorrectionManager::~UserCorrectionManager() = default;

void UserCorrectionManager::serialize(QMap<QString, QVariant> &,
                                      Core::ISerializationContext *) const
{ }

void UserCorrectionManager::deserialize(QMap<QString, QVariant> const &,
                                        Core::ISerializationContext *)
{ }

QByteArray UserCorrectionManager::matrixKey(QByteArray const &model, unsigned short version)
{
    if (version == 0)
        return model;
    // A model may be padded with zero bytes, which would otherwise end up in the middle of the
    // key. The bytes "AB\0\0" with version 2 give "AB_V2"; with version 0 all four bytes are kept,
    // so register and lookup must then pass the same padding.
    int const end = model.indexOf('\0');
    QByteArray const text = end < 0 ? model : model.left(end);
    return text + QStringLiteral("_V%1").arg(version).toLatin1();
}

void UserCorrectionManager::registerFactoryMatrixCorrection(QByteArray const &model,
                                                            unsigned short version,
                                                            MatrixList &matrices)
{
    // Returning early matters because operator[] below would create an entry even for an empty
    // list.
    if (matrices.isEmpty())
        return;
    // Registering the same key again extends the list, without looking for duplicates.
    factoryMatrices()[matrixKey(model, version)].append(matrices);
}

UserCorrectionManager::MatrixList
UserCorrectionManager::factoryMatrixCorrection(QByteArray const &model,
                                               unsigned short version) const
{
    // An unknown key gives an empty list and adds no entry. There is no fallback to another
    // version of the same model.
    return factoryMatrices().value(matrixKey(model, version));
}

void UserCorrectionManager::registerFactoryMatchCorrection(QByteArray const &model,
                                                           MatchList &corrections)
{
    if (corrections.isEmpty())
        return;
    // The model is used byte for byte, without the cut at a zero byte that matrixKey makes, so
    // lookups must pass exactly the same bytes.
    factoryMatches()[model].append(corrections);
}

UserCorrectionManager::MatchList
UserCorrectionManager::factoryMatchCorrection(QByteArray const &model) const
{
    return factoryMatches().value(model);
}

bool UserCorrectionManager::addMatrix(QByteArray const &,
                                      QSharedPointer<Spectrane::RMatrix> const &)
{
    return false;
}

bool UserCorrectionManager::removeMatrix(QByteArray const &,
                                         QSharedPointer<Spectrane::RMatrix> const &)
{
    return false;
}

bool UserCorrectionManager::removeMatrix(QByteArray const &, int)
{
    return false;
}

void UserCorrectionManager::clearMatrix(QByteArray const &) { }

QList<QSharedPointer<Spectrane::RMatrix>>
UserCorrectionManager::matrixCorrection(QByteArray const &) const
{
    return QList<QSharedPointer<Spectrane::RMatrix>>();
}

bool UserCorrectionManager::addMatch(QByteArray const &,
                                     QSharedPointer<Spectrane::MatchCorrection> const &)
{
    return false;
}

bool UserCorrectionManager::removeMatch(QByteArray const &,
                                        QSharedPointer<Spectrane::MatchCorrection> const &)
{
    return false;
}

bool UserCorrectionManager::removeMatch(QByteArray const &, int)
{
    return false;
}

void UserCorrectionManager::clearMatch(QByteArray const &) { }

QList<QSharedPointer<Spectrane::MatchCorrection>>
UserCorrectionManager::matchCorrection(QByteArray const &) const
{
    return QList<QSharedPointer<Spectrane::MatchCorrection>>();
}

QByteArray UserCorrectionManager::saveState() const
{
    return QByteArray();
}

} // namespace Application
