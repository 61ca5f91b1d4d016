#pragma once

#include <core/iserializable.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <memory>

namespace Spectrane {
class MatchCorrection;
class RMatrix;
} // namespace Spectrane

namespace Application {

namespace Internal {
class UserCorrectionManagerPrivate;
}

// The library of tristimulus corrections for meters. Factory corrections
// are registered by the meter plug-ins per model (and for matrices per
// matrix version) into process-wide tables that every instance sees. The
// user's own corrections are an interface only: adding is refused and the
// lists stay empty.
class UserCorrectionManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    using MatrixList = QList<QSharedPointer<Spectrane::RMatrix const>>;
    using MatchList = QList<QSharedPointer<Spectrane::MatchCorrection const>>;

    explicit UserCorrectionManager(QObject *parent = nullptr);
    ~UserCorrectionManager() override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    static void registerFactoryMatrixCorrection(QByteArray const &model, unsigned short version,
                                                MatrixList &matrices);
    MatrixList factoryMatrixCorrection(QByteArray const &model, unsigned short version) const;
    static void registerFactoryMatchCorrection(QByteArray const &model, MatchList &corrections);
    MatchList factoryMatchCorrection(QByteArray const &model) const;
    // The table key of a model and matrix version: the model for version 0,
    // otherwise the model followed by "_V" and the version.
    static QByteArray matrixKey(QByteArray const &model, unsigned short version);

    bool addMatrix(QByteArray const &model, QSharedPointer<Spectrane::RMatrix> const &matrix);
    bool removeMatrix(QByteArray const &model, QSharedPointer<Spectrane::RMatrix> const &matrix);
    bool removeMatrix(QByteArray const &model, int index);
    void clearMatrix(QByteArray const &model);
    QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrection(QByteArray const &model) const;
    bool addMatch(QByteArray const &model,
                  QSharedPointer<Spectrane::MatchCorrection> const &correction);
    bool removeMatch(QByteArray const &model,
                     QSharedPointer<Spectrane::MatchCorrection> const &correction);
    bool removeMatch(QByteArray const &model, int index);
    void clearMatch(QByteArray const &model);
    QList<QSharedPointer<Spectrane::MatchCorrection>>
    matchCorrection(QByteArray const &model) const;
    QByteArray saveState() const;

signals:
    void matrixAdded(QSharedPointer<Spectrane::RMatrix> const &matrix);
    void matrixRemoved(QSharedPointer<Spectrane::RMatrix> const &matrix);
    void matrixReset();
    void matchAdded(QSharedPointer<Spectrane::MatchCorrection> const &correction);
    void matchRemoved(QSharedPointer<Spectrane::MatchCorrection> const &correction);
    void matchReset();
    void reset();

private:
    std::unique_ptr<Internal::UserCorrectionManagerPrivate> d;
};

} // namespace Application
