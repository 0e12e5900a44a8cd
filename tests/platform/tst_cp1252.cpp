/*
 * Checks the Windows-1252 conversion in both directions, from bytes to text and back. All 256
 * bytes must survive the round trip, and a scan of the 16-bit code units shows that exactly 256
 * characters map back, each to its own byte. The defined bytes are also compared with the system's
 * converter, while the five undefined ones and unrepresentable text have tables of their own.
 */
#include "platform/Cp1252.h"

#include <QStringDecoder>
#include <QtTest>

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void everyByteSurvivesDecodeEncode();
    void definedBytesMatchTheCodePage();
    void exactly256CharactersAreRepresentable();
    void undefinedBytes_data();
    void undefinedBytes();
    void unrepresentable_data();
    void unrepresentable();
};

void TestCp1252::everyByteSurvivesDecodeEncode()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), all);
    for (int b = 0; b < 256; ++b) {
        QVERIFY2(cp1252::isRepresentable(text.at(b)), qPrintable(QString::number(b, 16)));
        QCOMPARE(cp1252::toByte(text.at(b)), b);
    }
}

// Cross-check our table against the system's converter for the 251 bytes the
// code page defines.
void TestCp1252::definedBytesMatchTheCodePage()
{
    QStringDecoder icu("windows-1252");
    if (!icu.isValid())
        QSKIP("no windows-1252 converter on this system");
    // These five have no character in the code page, so converters may differ on them;
    // undefinedBytes() covers them.
    const QList<int> undefined{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        if (undefined.contains(b))
            continue;
        const QByteArray one(1, char(b));
        const QString expected = icu.decode(one);
        QCOMPARE(cp1252::decode(one), expected);
    }
    QCOMPARE(cp1252::decode("\x80\x99\x9f"), QString::fromUtf8("€™Ÿ"));
}

void TestCp1252::exactly256CharactersAreRepresentable()
{
    QSet<int> bytes;
    int count = 0;
    // An int counter can pass 0xFFFF and end the loop, where a 16-bit one would wrap to 0.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        if (!cp1252::isRepresentable(c))
            continue;
        ++count;
        bytes.insert(cp1252::toByte(c));
        QCOMPARE(cp1252::decode(cp1252::encode(QString(c))), QString(c));
    }
    QCOMPARE(count, 256);
    // 256 characters with 256 different bytes means that no two share a byte.
    QCOMPARE(bytes.size(), 256);
}

void TestCp1252::undefinedBytes_data()
{
    QTest::addColumn<int>("byte");
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QTest::newRow(qPrintable(QString::number(b, 16))) << b;
}

void TestCp1252::undefinedBytes()
{
    QFETCH(int, byte);
    const QString s = cp1252::decode(QByteArray(1, char(byte)));
    // An undefined byte becomes the control character of the same number: 0x81 gives U+0081.
    QCOMPARE(s, QString(QChar(char16_t(byte))));
    QCOMPARE(cp1252::encode(s), QByteArray(1, char(byte)));
}

void TestCp1252::unrepresentable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("latin extended") << QString::fromUtf8("Ā") << QByteArray("?");
    // U+0080 is not byte 0x80: that byte is the euro sign.
    QTest::newRow("C1 U+0080") << QString(QChar(char16_t(0x80))) << QByteArray("?");
    QTest::newRow("C1 U+009F") << QString(QChar(char16_t(0x9F))) << QByteArray("?");
    // The literal is split because "\x80b" would be read as one longer hex escape.
    QTest::newRow("CJK in text") << QString::fromUtf8("a€b中c") << QByteArray("a\x80" "b?c");
    // The emoji is two UTF-16 units but yields a single "?".
    QTest::newRow("pair is one char") << QString::fromUtf8("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(char16_t(0xD800))) + "z" << QByteArray("?z");
}

void TestCp1252::unrepresentable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
    // isRepresentable() takes one QChar, so only rows of one unit can be asked.
    if (text.size() == 1)
        QVERIFY(!cp1252::isRepresentable(text.at(0)));
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
