/*
 * Checks the small vector and matrix types: what counts as an empty vector, how constructor
 * arguments map to rows and columns, and when a 2x2 matrix can be inverted. The inverse is
 * multiplied back instead of being compared with stored numbers, so a table row needs only the
 * matrix and the expected flag.
 */
#include <spectrane/maths/matrix.h>
#include <spectrane/maths/vector.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>
#include <limits>

class TestVectors : public QObject
{
    Q_OBJECT

private slots:
    void emptinessTreatsSignedZeroAsZeroAndNaNAsValue()
    {
        QVERIFY(Vector3D(-0.0, 0.0, -0.0).isEmpty());
        QVERIFY(Vector3D().isEmpty());
        // NaN compares unequal to zero, so a single NaN component makes the vector non-empty.
        QVERIFY(!Vector3D(0.0, std::numeric_limits<double>::quiet_NaN(), 0.0).isEmpty());
        QVERIFY(!Vector3D(0.0, 0.0, 1e-300).isEmpty());
        QVERIFY(Vector2D().isEmpty());
        QVERIFY(!Vector2D(0.0, -2.0).isEmpty());

        // Through the base, the override of a derived class is what answers.
        Vector3D v(1.0);
        Vector<3u> const &base = v;
        QVERIFY(!base.isEmpty());
        QCOMPARE(v.x(), 1.0);
        QCOMPARE(v.z(), 1.0);
        v.fill(4.0, 5.0, 6.0);
        v.set_y(-1.0);
        QCOMPARE(v.x(), 4.0);
        QCOMPARE(v.y(), -1.0);
        QCOMPARE(v.z(), 6.0);
    }

    void matrixFromVectorsTakesThemAsColumns()
    {
        Matrix3x3 const m(Vector3D(1, 2, 3), Vector3D(4, 5, 6), Vector3D(7, 8, 10));
        QCOMPARE(m(0, 0), 1.0);
        QCOMPARE(m(1, 0), 2.0);
        QCOMPARE(m(2, 0), 3.0);
        QCOMPARE(m(0, 1), 4.0);
        QCOMPARE(m(0, 2), 7.0);
        // det [[1,4,7],[2,5,8],[3,6,10]] = -3
        QCOMPARE(m.determinant(), -3.0);
        QCOMPARE(Matrix3x3().determinant(), 1.0);
        // Nine numbers are taken row by row, unlike the three vectors above. The determinant is 1
        // * (0 - 24) + 2 * (20 - 0) + 3 * (0 - 5) = 1.
        Matrix3x3 const rows(1, 2, 3, 0, 1, 4, 5, 6, 0);
        QCOMPARE(rows(0, 1), 2.0);
        QCOMPARE(rows.determinant(), 1.0);

        Matrix3x3 copy;
        copy = rows;
        Matrix3x3 &alias = copy;
        copy = alias; // self-assignment keeps the values
        QCOMPARE(copy.at(2, 0), 5.0);
    }

    void inverts2x2OrReportsSingular_data()
    {
        QTest::addColumn<double>("m00");
        QTest::addColumn<double>("m01");
        QTest::addColumn<double>("m10");
        QTest::addColumn<double>("m11");
        QTest::addColumn<bool>("invertible");

        QTest::newRow("singular") << 1.0 << 2.0 << 2.0 << 4.0 << false;
        QTest::newRow("regular") << 4.0 << 7.0 << 2.0 << 6.0 << true;
        // The determinant is about 1e-300, tiny but still a nonzero double, so the matrix counts
        // as regular: singular means a determinant of zero, not one below some threshold.
        QTest::newRow("tiny determinant") << 1e-150 << 0.0 << 0.0 << 1e-150 << true;
    }

    void inverts2x2OrReportsSingular()
    {
        QFETCH(double, m00);
        QFETCH(double, m01);
        QFETCH(double, m10);
        QFETCH(double, m11);
        QFETCH(bool, invertible);

        Matrix2x2 const m(m00, m01, m10, m11);
        // Starts as the opposite of the expected answer, so the comparison fails if invert()
        // leaves the flag untouched.
        bool ok = !invertible;
        Matrix2x2 const inverse = m.invert(&ok);
        QCOMPARE(ok, invertible);
        // A singular matrix gives the identity, so a caller needs the flag to tell it from a real
        // inverse.
        if (!invertible) {
            QCOMPARE(inverse(0, 0), 1.0);
            QCOMPARE(inverse(0, 1), 0.0);
            QCOMPARE(inverse(1, 0), 0.0);
            QCOMPARE(inverse(1, 1), 1.0);
            return;
        }
        // m times its inverse is the identity.
        for (unsigned r = 0; r < 2; ++r) {
            for (unsigned c = 0; c < 2; ++c) {
                double const v = m(r, 0) * inverse(0, c) + m(r, 1) * inverse(1, c);
                QVERIFY(std::fabs(v - (r == c ? 1.0 : 0.0)) < 1e-12);
            }
        }
        m.invert(nullptr); // a null flag is allowed
    }
};

VISTREL_TEST(TestVectors)
#include "tst_vectors.moc"
