/*
 * Pins the keyword lists in two forms: the raw blank-separated strings and the single word list
 * that buildCompletionWords() returns. The raw lists hold 20, 76, 15, 2 and 3 words, 116 in all,
 * and the completion list has 121 entries because 5 empty ones stand among them. Adding or
 * removing a word shifts the sizes, the empty positions and the landmark indices after it, so
 * those numbers have to change together.
 */
#include "app/Keywords.h"

#include <QtTest>

class TstKeywords : public QObject
{
    Q_OBJECT

private slots:
    void listFormat_data();
    void listFormat();
    void completionWordsShape();
    void completionWordsLandmarks_data();
    void completionWordsLandmarks();
    void repeatedWords_data();
    void repeatedWords();
};

void TstKeywords::listFormat_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("leadingBlank");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("event") << QString::fromLatin1(Keywords::EventKeywords) << 20 << true
                           << "game_manager" << "spawn";
    QTest::newRow("command") << QString::fromLatin1(Keywords::CommandKeywords) << 76 << true
                             << "setglobalfog" << "togglespeaker";
    QTest::newRow("accum") << QString::fromLatin1(Keywords::AccumKeywords) << 15 << true
                           << "bitreset" << "wait_while_equal";
    QTest::newRow("waitrandom") << QString::fromLatin1(Keywords::WaitRandomKeywords) << 2 << true
                                << "wait" << "random";
    // The one list that starts without a blank, which is why no empty entry stands before its
    // words in the completion list.
    QTest::newRow("state") << QString::fromLatin1(Keywords::StateKeywords) << 3 << false
                           << "invisible" << "underconstruction";
}

// Words stand between single blanks; the editor finds a word as " word ".
void TstKeywords::listFormat()
{
    QFETCH(QString, list);
    QFETCH(int, words);
    QFETCH(bool, leadingBlank);
    QFETCH(QString, first);
    QFETCH(QString, last);

    // Skipping empty parts keeps the blanks at the ends from counting as words. The size is
    // compared first because a failed QCOMPARE leaves the function before first() could be called
    // on an empty list.
    const QStringList w = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(w.size(), words);
    QCOMPARE(w.first(), first);
    QCOMPARE(w.last(), last);
    QCOMPARE(list.startsWith(QLatin1Char(' ')), leadingBlank);
    QVERIFY(list.endsWith(QLatin1Char(' ')));
    QVERIFY(!list.contains(QLatin1String("  ")));
    for (const QChar c : list)
        QVERIFY2(c == QLatin1Char(' ') || c == QLatin1Char('_') || c.isDigit()
                     || (c >= QLatin1Char('a') && c <= QLatin1Char('z')),
                 qPrintable(QStringLiteral("unexpected character in list: %1").arg(c)));
    // Every word but the first of StateKeywords can be found with a blank each side.
    for (int i = leadingBlank ? 0 : 1; i < w.size(); ++i)
        QVERIFY(list.contains(QLatin1Char(' ') + w.at(i) + QLatin1Char(' ')));
}

void TstKeywords::completionWordsShape()
{
    const QStringList words = Keywords::buildCompletionWords();
    QCOMPARE(words.size(), 121);
    QList<int> empties;
    for (int i = 0; i < words.size(); ++i)
        if (words.at(i).isEmpty())
            empties << i;
    // These are the gaps left by lists laid end to end and split at each blank: 0 is the leading
    // blank, 1 to 20 the events, 21 the double blank before the commands, and 120 the trailing
    // blank.
    QCOMPARE(empties, (QList<int>{0, 21, 98, 114, 120}));
    for (const QString &w : words)
        QVERIFY(!w.contains(QLatin1Char(' ')));
}

void TstKeywords::completionWordsLandmarks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("word");
    QTest::newRow("first event") << 1 << "game_manager";
    QTest::newRow("last event") << 20 << "spawn";
    QTest::newRow("first command") << 22 << "setglobalfog";
    // The spelling is part of the check: correcting it in the list makes this row fail.
    QTest::newRow("misspelt train command") << 76 << "attatchtotrain";
    QTest::newRow("last command") << 97 << "togglespeaker";
    QTest::newRow("first accum") << 99 << "bitreset";
    QTest::newRow("last accum") << 113 << "wait_while_equal";
    QTest::newRow("wait") << 115 << "wait";
    QTest::newRow("random") << 116 << "random";
    QTest::newRow("first state") << 117 << "invisible";
    QTest::newRow("last state") << 119 << "underconstruction";
}

void TstKeywords::completionWordsLandmarks()
{
    QFETCH(int, index);
    QFETCH(QString, word);
    QCOMPARE(Keywords::buildCompletionWords().at(index), word);
}

void TstKeywords::repeatedWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");
    QTest::newRow("wait") << "wait" << 2;
    QTest::newRow("random") << "random" << 3;
    QTest::newRow("mg42") << "mg42" << 2;
    QTest::newRow("trigger") << "trigger" << 1;
    QTest::newRow("set") << "set" << 1;
    QTest::newRow("empty") << "" << 5;
}

void TstKeywords::repeatedWords()
{
    QFETCH(QString, word);
    QFETCH(int, count);
    // count() compares whole entries, so "wait_while_equal" adds nothing to "wait", which stands
    // at 115 and once more among the earlier lists.
    QCOMPARE(Keywords::buildCompletionWords().count(word), count);
}

QTEST_APPLESS_MAIN(TstKeywords)
#include "tst_keywords.moc"
