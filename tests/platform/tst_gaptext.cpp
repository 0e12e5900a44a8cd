// The gap text behind the rich-text box's CR LF copy: after any run of edits it must read exactly
// as a plain string given the same edits, character by character, in pieces and as a whole.

#include "platform/GapText.h"

#include <QRandomGenerator>
#include <QtTest>

class TestGapText : public QObject
{
    Q_OBJECT

    static void compareAll(const GapText &g, const QString &expected)
    {
        QCOMPARE(g.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(g.at(i), expected.at(i));
        QCOMPARE(g.toString(), expected);
    }

private slots:
    void edits_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after");
        QTest::newRow("into empty") << QString() << 0 << 0 << "ab" << "ab";
        QTest::newRow("append") << "ab" << 2 << 0 << "c" << "abc";
        QTest::newRow("front") << "ab" << 0 << 0 << "x" << "xab";
        QTest::newRow("middle replace") << "abcdef" << 2 << 2 << "XYZ" << "abXYZef";
        QTest::newRow("delete all") << "abc" << 0 << 3 << QString() << QString();
        QTest::newRow("removed past end is cut") << "abc" << 1 << 10 << "z" << "az";
        QTest::newRow("position past end appends") << "abc" << 7 << 0 << "z" << "abcz";
        QTest::newRow("negative position starts at 0") << "abc" << -2 << 1 << "z" << "zbc";
        QTest::newRow("nothing") << "abc" << 1 << 0 << QString() << "abc";
    }

    void edits()
    {
        QFETCH(QString, start);
        QFETCH(int, pos);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        GapText g(start);
        const QString held = g.toString();
        g.replace(pos, removed, inserted);
        compareAll(g, after);
        QCOMPARE(held, start); // a text read before the edit keeps what it read
    }

    void midAcrossTheGap()
    {
        GapText g(QStringLiteral("0123456789"));
        g.replace(4, 0, QStringLiteral("ab")); // the gap now stands after "0123ab"
        QCOMPARE(g.mid(2, 6), QStringLiteral("23ab45"));
        QCOMPARE(g.mid(0, 6), QStringLiteral("0123ab"));
        QCOMPARE(g.mid(6, 100), QStringLiteral("456789"));
        QCOMPARE(g.mid(-3, 5), QStringLiteral("01"));
        QCOMPARE(g.mid(12, 1), QString());
        QCOMPARE(g.mid(3, 0), QString());
    }

    // Random edits, near the last one (typing, deleting) and anywhere (a replace, a paste), over
    // texts long enough to make the buffer grow many times.
    void randomEdits()
    {
        QRandomGenerator rng(20261219);
        for (int round = 0; round < 20; ++round) {
            QString expected;
            GapText g;
            int last = 0;
            for (int step = 0; step < 400; ++step) {
                const int len = int(expected.size());
                const bool near = rng.bounded(4) != 0;
                int pos = near ? qBound(0, last + int(rng.bounded(7)) - 3, len) : int(rng.bounded(len + 1));
                const int removed = rng.bounded(3) == 0 ? int(rng.bounded(qMin(len - pos, 40) + 1)) : 0;
                QString inserted;
                const int n = rng.bounded(5) == 0 ? int(rng.bounded(6000)) : int(rng.bounded(4));
                for (int i = 0; i < n; ++i)
                    inserted += QChar(u'a' + rng.bounded(26));
                if (rng.bounded(50) == 0) { // now and then the whole text set afresh
                    expected = inserted;
                    g = inserted;
                    last = 0;
                    continue;
                }
                expected.replace(pos, removed, inserted);
                g.replace(pos, removed, inserted);
                last = pos + int(inserted.size());
                QCOMPARE(g.size(), expected.size());
                const int at = int(rng.bounded(int(expected.size()) + 1));
                QCOMPARE(g.mid(at, 50), expected.mid(at, 50));
                if (!expected.isEmpty()) {
                    const int i = int(rng.bounded(int(expected.size())));
                    QCOMPARE(g.at(i), expected.at(i));
                }
                if (rng.bounded(10) == 0)
                    QCOMPARE(g.toString(), expected);
            }
            compareAll(g, expected);
        }
    }
};

QTEST_APPLESS_MAIN(TestGapText)
#include "tst_gaptext.moc"
