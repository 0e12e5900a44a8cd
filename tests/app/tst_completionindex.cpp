// The completion words by prefix: the entries that begin with a text, in list order, from a
// sorted index of the list.

#include "app/CompletionIndex.h"
#include "app/Keywords.h"

#include <QtTest>

// Checks prefix lookup over a word list using a table of cases and one re-indexing test. Each
// table row gives a list, a prefix and the positions expected in ascending order; the test hands
// the list to a fresh index, asks for the matches, then turns the positions back into words. The
// last test reuses one index after its list has changed.
class tst_CompletionIndex : public QObject
{
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void changedListIsIndexedAgain();
};

void tst_CompletionIndex::matching_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QList<int>>("positions");

    const QStringList small{"", "wait", "Wait", "wait_while_equal", "trigger", "wa", "wait", "", "w*"};
    // "Wait" at 2 differs in case and "wa" at 5 is shorter than the prefix, so 1, 3 and 6 remain.
    QTest::newRow("list order, repeats kept") << small << "wai" << QList<int>{1, 3, 6};
    QTest::newRow("whole word") << small << "wait" << QList<int>{1, 3, 6};
    QTest::newRow("letter case counts") << small << "W" << QList<int>{2};
    QTest::newRow("shorter entry is no match") << small << "wait_" << QList<int>{3};
    QTest::newRow("no match") << small << "x" << QList<int>{};
    QTest::newRow("a star is a plain character") << small << "w*" << QList<int>{8};
    QTest::newRow("empty prefix: every entry") << small << "" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("empty list") << QStringList() << "t" << QList<int>{};

    // The program's own list: "t" gives the event word, then the command and accum words.
    const QStringList words = Keywords::buildCompletionWords();
    // A plain scan gives the expected positions independently of the index.
    QList<int> t;
    for (int i = 0; i < words.size(); ++i)
        if (words.at(i).startsWith(QLatin1Char('t')))
            t << i;
    // A failure here returns at once, so the rows below are not added.
    QVERIFY(t.size() == 3);
    QTest::newRow("program list, t") << words << "t" << t;
    QTest::newRow("program list, wm_announce") << words << "wm_announce"
                                               << QList<int>{int(words.indexOf("wm_announce_icon")),
                                                             int(words.indexOf("wm_announce"))};
}

void tst_CompletionIndex::matching()
{
    QFETCH(QStringList, words);
    QFETCH(QString, prefix);
    QFETCH(QList<int>, positions);
    CompletionIndex index;
    index.use(words);
    QCOMPARE(index.matching(prefix), positions);
    QStringList entries;
    for (const int p : positions)
        entries << words.at(p);
    QCOMPARE(index.entries(positions), entries);
}

void tst_CompletionIndex::changedListIsIndexedAgain()
{
    QStringList words{"alpha", "beta"};
    CompletionIndex index;
    index.use(words);
    QCOMPARE(index.matching(u"b"), QList<int>{1});
    words[0] = QStringLiteral("bravo"); // changed in place
    words << QStringLiteral("bob");
    index.use(words);
    // Sorted by word the matches are beta, bob, bravo, that is 1, 2, 0; the result must still come
    // in list order.
    QCOMPARE(index.matching(u"b"), (QList<int>{0, 1, 2}));
    QCOMPARE(index.entries({2}), QStringList{"bob"});
}

QTEST_APPLESS_MAIN(tst_CompletionIndex)
#include "tst_completionindex.moc"
