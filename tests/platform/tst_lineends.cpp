/*
 * Runs each sample text through split() and compares the pieces with the expected lines, then
 * joins those same lines with CR LF and with LF to get what unify() must return. One table thus
 * holds both functions to the same idea of a line end.
 */
#include "platform/LineEnds.h"

#include <QTest>

// Every kind of line end counts once; CR LF is one end, LF CR two.
class tst_LineEnds : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Empty text is one empty line, not none; likewise a final line end is followed by an
        // empty last line.
        QTest::newRow("empty") << QString() << QStringList{QString()};
        QTest::newRow("no end") << QStringLiteral("abc") << QStringList{QStringLiteral("abc")};
        QTest::newRow("crlf cr lf") << QStringLiteral("a\r\nb\rc\nd")
                                    << QStringList{"a", "b", "c", "d"};
        QTest::newRow("lf cr is two") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("final end") << QStringLiteral("a\r\n") << QStringList{"a", ""};
        QTest::newRow("lone cr at end") << QStringLiteral("a\r") << QStringList{"a", ""};
        // Besides the Unicode line and paragraph separators, the two characters QTextDocument uses
        // for frame bounds count as ends.
        QTest::newRow("separators") << QStringLiteral("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"
                                           + QChar(0xFDD0) + "d" + QChar(0xFDD1) + "e"
                                    << QStringList{"a", "b", "c", "d", "e"};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(lineends::split(text), lines);
        QCOMPARE(lineends::unify(text, QStringLiteral("\r\n")), lines.join(QStringLiteral("\r\n")));
        QCOMPARE(lineends::unify(text, QStringLiteral("\n")), lines.join(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(tst_LineEnds)
#include "tst_lineends.moc"
