/*
 * Signs small texts with Security, then damages the result or swaps the key, and expects
 * authentication to succeed only while text, block and key still match. initTestCase loads the
 * default key pair once and the later tests share it; fixture supplies further keys from the test
 * source directory. The last two tests go through KeyFiles itself: one rewrites key files in a
 * temporary folder, the other redirects a path through QSettings and clears the entry again.
 */
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Crypt::KeyFiles;
using Crypt::Security;

namespace {

QString const kBegin = QStringLiteral("-----BEGIN SIGNATURE-----");
QString const kEnd = QStringLiteral("-----END SIGNATURE-----");

QString fixture(char const *name)
{
    return KeyFiles::readKey(QStringLiteral(TEST_SOURCE_DIR "/tests/") + QLatin1String(name));
}

QString const kExport = QStringLiteral("\tM1\tM2\nR1\t98.1\t97.5\nRa\t95.2\t96.0");

} // namespace

class TestSecurity : public QObject
{
    Q_OBJECT

private:
    QString m_private;
    QString m_public;

private slots:
    void initTestCase()
    {
        // A path stored in the settings would win over the default pair, so the group is cleared
        // before a key is read.
        QSettings().remove(QStringLiteral("Signing"));
        m_private = KeyFiles::privateKey();
        m_public = KeyFiles::publicKey();
        QVERIFY2(!m_private.isEmpty(), qPrintable(KeyFiles::privateKeyPath()));
        QVERIFY2(!m_public.isEmpty(), qPrintable(KeyFiles::publicKeyPath()));
    }

    void signedTextVerifies_data()
    {
        QTest::addColumn<QString>("text");
        // This row and the next sign the same bytes: secureMessage adds the missing final newline
        // here and adds none there.
        QTest::newRow("export") << kExport;
        QTest::newRow("ends with newline") << kExport + QLatin1Char('\n');
        // The result is the block alone, so the begin marker is found at index 0, with no newline
        // before it.
        QTest::newRow("empty") << QString();
        QTest::newRow("unicode") << QString::fromUtf8("Name\t\u00b5W/sr\u00b7m\u00b2\n");
    }

    void signedTextVerifies()
    {
        QFETCH(QString, text);
        QString const signedText = Security::secureMessage(m_private, text, kBegin, kEnd, 1);
        QVERIFY(signedText.startsWith(text));
        QVERIFY(signedText.contains(kBegin + QLatin1Char('\n')));
        QVERIFY(signedText.endsWith(kEnd + QLatin1Char('\n')));
        QVERIFY(Security::authenticateMessage(m_public, signedText, kBegin, kEnd));
    }

    void tamperingFails()
    {
        QString const signedText = Security::secureMessage(m_private, kExport, kBegin, kEnd, 1);
        QVERIFY(Security::authenticateMessage(m_public, signedText, kBegin, kEnd));

        QString text = signedText;
        // 98.1 becomes 88.1, a single changed digit in the signed text.
        text[text.indexOf(QLatin1String("98.1"))] = QLatin1Char('8');
        QVERIFY(!Security::authenticateMessage(m_public, text, kBegin, kEnd));

        QString signature = signedText;
        // The offset of 10 passes the newline after the marker and lands on the tenth Base64
        // character. Swapping it for another letter of the alphabet keeps the block decodable, so
        // the signature check itself has to refuse it.
        int const at = signature.indexOf(kBegin) + kBegin.size() + 10;
        signature[at] = signature.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(!Security::authenticateMessage(m_public, signature, kBegin, kEnd));

        // Text after the block is joined to the text before it and counts as signed, so an
        // appended line breaks the signature.
        QVERIFY(!Security::authenticateMessage(m_public, signedText + QLatin1String("extra\n"),
                                               kBegin, kEnd));
        // The second begin marker is refused before the public key is even parsed.
        QString const twice = signedText + signedText.mid(signedText.indexOf(kBegin));
        QVERIFY(!Security::authenticateMessage(m_public, twice, kBegin, kEnd));
    }

    void anotherKeyFails()
    {
        QString const signedText = Security::secureMessage(m_private, kExport, kBegin, kEnd, 1);
        QVERIFY(!Security::authenticateMessage(fixture("otherpub.pem"), signedText, kBegin, kEnd));

        QString const otherSigned
            = Security::secureMessage(fixture("otherpriv.pem"), kExport, kBegin, kEnd, 1);
        // An unusable key would give a null text, which fails authentication as well and would
        // make the next check pass for the wrong reason.
        QVERIFY(!otherSigned.isEmpty());
        QVERIFY(!Security::authenticateMessage(m_public, otherSigned, kBegin, kEnd));
    }

    void missingOrBrokenMarkersFail()
    {
        QString const signedText = Security::secureMessage(m_private, kExport, kBegin, kEnd, 1);
        QVERIFY(!Security::authenticateMessage(m_public, kExport, kBegin, kEnd));
        QString noEnd = signedText;
        noEnd.remove(kEnd);
        QVERIFY(!Security::authenticateMessage(m_public, noEnd, kBegin, kEnd));
        QString noBegin = signedText;
        noBegin.remove(kBegin);
        QVERIFY(!Security::authenticateMessage(m_public, noBegin, kBegin, kEnd));
        // An empty block decodes without an error, but to zero bytes, which is refused before the
        // key is parsed.
        QString emptyBlock
            = kExport + QLatin1Char('\n') + kBegin + QLatin1Char('\n') + kEnd + QLatin1Char('\n');
        QVERIFY(!Security::authenticateMessage(m_public, emptyBlock, kBegin, kEnd));
        // Exclamation marks are outside the Base64 alphabet, and decoding aborts on them instead
        // of skipping them.
        QString garbage
            = kExport + QLatin1Char('\n') + kBegin + QLatin1String("\n!!notbase64!!\n") + kEnd;
        QVERIFY(!Security::authenticateMessage(m_public, garbage, kBegin, kEnd));
        QVERIFY(!Security::authenticateMessage(m_public, signedText, QString(), kEnd));
    }

    void unusableKeysFailVisibly()
    {
        QVERIFY(Security::secureMessage(QString(), kExport, kBegin, kEnd, 1).isNull());
        QVERIFY(Security::secureMessage(QStringLiteral("not a key"), kExport, kBegin, kEnd, 1)
                    .isNull());
        // A public key has no private part to sign with, so it does not parse as a private key.
        QVERIFY(Security::secureMessage(m_public, kExport, kBegin, kEnd, 1).isNull());
        QVERIFY(Security::secureMessage(fixture("ecpriv.pem"), kExport, kBegin, kEnd, 1).isNull());
        // An RSA key whose numbers no longer fit together (two digits of two
        // of its numbers changed) still parses, but signs nothing.
        QVERIFY(!fixture("damagedpriv.pem").isEmpty());
        QVERIFY(
            Security::secureMessage(fixture("damagedpriv.pem"), kExport, kBegin, kEnd, 1).isNull());
        QVERIFY(Security::secureMessage(m_private, kExport, kBegin, kEnd, 2).isNull());

        QString const signedText = Security::secureMessage(m_private, kExport, kBegin, kEnd, 1);
        QVERIFY(!Security::authenticateMessage(QString(), signedText, kBegin, kEnd));
        // The first 100 characters stop short of the PEM end line, so no key can be parsed.
        QVERIFY(!Security::authenticateMessage(m_private.left(100), signedText, kBegin, kEnd));
        QVERIFY(KeyFiles::readKey(QStringLiteral("/no/such/key.pem")).isEmpty());
    }

    // A key file rewritten in place, as a user replaces the signing key or
    // the key to check against, is the key used from then on: signing and
    // checking one export after another with the same key must not keep
    // the key read before.
    void keyFileChangedInPlaceIsUsed()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString const privatePath = folder.filePath(QStringLiteral("priv.pem"));
        QString const publicPath = folder.filePath(QStringLiteral("pub.pem"));
        // Reports success only when the whole key was written and flushed, so that the readKey
        // that follows sees the new content.
        auto const put = [](QString const &path, QString const &key) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && file.write(key.toUtf8()) == key.toUtf8().size() && file.flush();
        };
        auto const signedWith = [&] {
            return Security::secureMessage(KeyFiles::readKey(privatePath), kExport, kBegin, kEnd,
                                           1);
        };
        auto const checked = [&](QString const &text) {
            return Security::authenticateMessage(KeyFiles::readKey(publicPath), text, kBegin, kEnd);
        };
        QVERIFY(put(privatePath, m_private) && put(publicPath, m_public));
        QString const first = signedWith();
        QVERIFY(checked(first));

        QVERIFY(put(privatePath, fixture("otherpriv.pem")));
        QString const second = signedWith();
        QVERIFY(!second.isEmpty());
        // OpenSSL's default RSA padding signs deterministically, so equal output here would mean
        // that the old key was still in use.
        QVERIFY(second != first);
        // Only the private file has changed so far; the public file still matches the first
        // signature.
        QVERIFY(!checked(second));
        QVERIFY(checked(first));

        QVERIFY(put(publicPath, fixture("otherpub.pem")));
        QVERIFY(checked(second));
        QVERIFY(!checked(first));
    }

    void keyPathsComeFromSettings()
    {
        QSettings settings;
        // Only the public path is set, so the private path below must keep its own default.
        settings.setValue(QStringLiteral("Signing/PublicKeyFile"),
                          QStringLiteral(TEST_SOURCE_DIR "/tests/otherpub.pem"));
        QCOMPARE(KeyFiles::publicKeyPath(), QStringLiteral(TEST_SOURCE_DIR "/tests/otherpub.pem"));
        QCOMPARE(KeyFiles::publicKey(), fixture("otherpub.pem"));
        QCOMPARE(KeyFiles::privateKeyPath(), KeyFiles::defaultPrivateKeyPath());
        settings.remove(QStringLiteral("Signing"));
        QCOMPARE(KeyFiles::publicKeyPath(), KeyFiles::defaultPublicKeyPath());
    }
};

VISTREL_TEST(TestSecurity)
#include "tst_security.moc"
