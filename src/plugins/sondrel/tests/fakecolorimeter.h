#pragma once

// A small colorimeter for the correction screens' tests: everything it
// answers is set by the test, every operation the screens call is written
// to a call log, and failures are scripted: a measurement that fails with
// an error status, a setup or matrix list the instrument refuses.

#include <colorimeter/icolorimeter.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace SondrelTesting {

class FakeColorimeter : public Colorimeter::IColorimeter
{
    Q_OBJECT

public:
    // One scripted measurement: a chromaticity x, y with luminance Y, or a
    // failure whose error status (type 5) carries `failure` as its text.
    struct Capture
    {
        double x = 0.0;
        double y = 0.0;
        double Y = 1.0;
        QString failure;
        // With exact set, the reading is X, Y, Z as they stand.
        bool exact = false;
        double X = 0.0;
        double Z = 0.0;
    };

    explicit FakeColorimeter(short kind = 101, QByteArray const &model = "KV-410",
                             QByteArray const &serial = "F0001");
    ~FakeColorimeter() override;

    // What the test sets. The meter starts open, with one accessory named
    // "Lens", supported matrix version 1, room for 20 matrices of names of
    // up to 26 characters, no matrices, current index -1, mode -1.
    short type = 101;
    QByteArray modelName;
    QByteArray serial;
    bool openState = true;
    QStringList accessories { QStringLiteral("Lens") };
    short primaryAccessory = 0;
    unsigned short matrixVersion = 1;
    short maximumMatrices = 20;
    short maximumNameLength = 26;
    // Entries may be null.
    QList<Spectrane::RMatrixPtr> matrices;
    short currentMatrix = -1;
    Colorimeter::UserCorrectionMode correctionMode = Colorimeter::NoUserCorrection;
    // The scripted measurements, taken from the front one by one; with none
    // left a measurement fails.
    QList<Capture> captures;
    // How long measure() waits in a local event loop, as the maker's meter
    // waits for its instrument; 0 returns at once.
    int measureDelayMs = 0;
    // With a text set, saveSetup() (respectively setMatrixCorrections())
    // fails with an error status of that text and the instrument keeps what
    // it had.
    QString refuseSetup;
    QString refuseMatrices;

    // What happened: one line per call of the operations below, in order,
    // e.g. "setMatrixCorrection(0,1)", "saveSetup", "measure".
    QStringList calls;
    // The setup record as last stored by saveSetup(): current index and mode.
    short savedMatrix = -1;
    int savedMode = -1;
    int savedSetups = 0;
    // Measurements running now, and the most at once.
    int measuring = 0;
    int mostMeasuring = 0;

    // Convenience: a scripted measurement of a chromaticity.
    void script(QPointF const &xy, double Y = 1.0);
    void scriptFailure(QString const &text);
    int count(QString const &callPrefix) const;

    QByteArray model() const override;
    QByteArray serialNumber() const override;
    short meterType() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    bool measure() override;
    Meter::IReadingPtr reading() const override;
    bool saveSetup() override;

    short accessoryCount() const override;
    QString accessoryName(short index) const override;
    short currentPrimaryAccessory() const override;
    bool supportsUserCorrection() const override;
    Colorimeter::UserCorrectionMode userCorrectionMode() const override;
    void setUserCorrectionMode(Colorimeter::UserCorrectionMode mode) override;
    unsigned short supportedMatrixVersion() const override;
    QList<QSharedPointer<Spectrane::RMatrix>> matrixCorrections(short accessory) const override;
    void setMatrixCorrections(short accessory,
                              QList<QSharedPointer<Spectrane::RMatrix>> const &list) override;
    short matrixCorrectionCount(short accessory) const override;
    short currentMatrixCorrection(short accessory) const override;
    short maximumMatrixCorrectionCount() const override;
    short maximumMatrixNameLength() const override;
    using Colorimeter::IColorimeter::setMatrixCorrection;
    void setMatrixCorrection(short accessory, short index) const override;

    // Match corrections and the overall factor. The meter starts with no
    // match corrections (entries may be null), current index -1, room for
    // 20, an overall factor of 1. With a text set, setMatchCorrections()
    // (respectively saveCorrection()) fails with an error status of that
    // text and the instrument keeps what it had.
    QList<Spectrane::MatchCorrectionPtr> matches;
    short currentMatch = -1;
    short maximumMatches = 20;
    QString refuseMatches;
    float overall = 1.0f;
    QString refuseCorrection;
    // As last stored: the current match by saveSetup(), the overall factor
    // by saveCorrection().
    short savedMatch = -1;
    float savedOverall = 1.0f;
    int savedCorrections = 0;

    // A scripted measurement of exactly these X, Y, Z.
    void scriptXYZ(double X, double Y, double Z);

    short currentMatchCorrection(short accessory) const override;
    short maximumMatchCorrectionCount() const override;
    QList<Spectrane::MatchCorrectionPtr> matchCorrections(short accessory) const override;
    void setMatchCorrections(short accessory,
                             QList<Spectrane::MatchCorrectionPtr> const &list) override;
    using Colorimeter::IColorimeter::setMatchCorrection;
    void setMatchCorrection(short accessory, short index) const override;
    float overallFactor() const override;
    void setOverallFactor(float factor) override;
    bool saveCorrection() override;

private:
    Meter::IReadingPtr m_reading;
};

} // namespace SondrelTesting
