// The colouring engine's line scan and word rules, without a widget: a line's text in, its runs
// out.

#include "controls/syntax_editor/LineScan.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace syntax;


namespace {

WordLists scriptLists()
{
    WordLists l;
    l.commentChar = QStringLiteral("//");
    l.reservedWords = QStringLiteral(" wait trigger accum globalaccum ");
    l.proceduresOrFunctions = QStringLiteral(" spawn trigger ");
    l.logicalOperators = QStringLiteral(" abort_if_equal ");
    l.operators = QStringLiteral(" set inc ");
    l.objects = QStringLiteral(" game_manager ");
    l.constants = QStringLiteral(" 0 1 ");
    l.delimiter = QStringLiteral(" ");
    l.stringChar = QStringLiteral("\"");
    return l;
}

// The runs written as "start+length:class" in scan order.
QString describe(const std::vector<Run> &runs)
{
    QStringList out;
    for (const Run &r : runs)
        out << QStringLiteral("%1+%2:%3").arg(r.start).arg(r.length).arg(int(r.syntaxType));
    return out.join(QLatin1Char(' '));
}

} // namespace

class tst_LineScan : public QObject
{
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void laidOverEachOther();
    void listsWithoutOuterDelimiters_data();
    void listsWithoutOuterDelimiters();
    void preparedRulesEqualTheSearch();
};

void tst_LineScan::scan_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("runs");
    // A TAB, a command, a blank, a string of two words, a blank and a comment.
    QTest::newRow("command, string and comment")
        << "\twm_announce \"a b\" // x"
        << "0+1:4 1+11:4 12+1:4 15+1:4 13+5:1 18+1:4 19+4:0";
    QTest::newRow("comment inside a string") << "\"a//b\"" << "0+6:1";
    QTest::newRow("quote inside a comment") << "// \"x" << "0+5:0";
    QTest::newRow("string left open") << "set \"abc" << "0+3:5 3+1:4 4+4:1";
    QTest::newRow("word then comment") << "wait//x" << "0+4:2 4+3:0";
    QTest::newRow("case ignored") << "WAIT 50" << "0+4:2 4+1:4 5+2:4";
    QTest::newRow("first list wins") << "trigger" << "0+7:2";
    QTest::newRow("not inside a longer word") << "setglobalfog" << "0+12:4";
    QTest::newRow("empty line") << "" << "";
}

void tst_LineScan::scan()
{
    QFETCH(QString, line);
    const WordRules rules(scriptLists());
    std::vector<Run> runs;
    scanLine(line, rules, runs);
    QTEST(describe(runs), "runs");
}

void tst_LineScan::laidOverEachOther()
{
    const WordRules rules(scriptLists());
    std::vector<Run> runs;
    const QString line = QStringLiteral("set \"a b\" x");
    scanLine(line, rules, runs);
    std::vector<qint8> classes;
    classesOf(runs, int(line.size()), classes);
    // The blank inside the string is coloured as a blank first, then covered by the string.
    const std::vector<qint8> expected = {5, 5, 5, 4, 1, 1, 1, 1, 1, 4, 4};
    QCOMPARE(classes, expected);
}

// A list's first and last words have a delimiter on one side only: with the delimiter " " the
// list "wait trigger" holds neither.
void tst_LineScan::listsWithoutOuterDelimiters_data()
{
    QTest::addColumn<QString>("reserved");
    QTest::addColumn<QString>("commentChar");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("expected");
    QTest::newRow("first word") << "wait trigger" << "//" << "wait" << int(Normal);
    QTest::newRow("last word") << "wait trigger" << "//" << "trigger" << int(Normal);
    QTest::newRow("inner word") << "wait trigger accum" << "//" << "trigger" << int(ReservedWord);
    QTest::newRow("with outer delimiters") << " wait trigger " << "//" << "wait" << int(ReservedWord);
    QTest::newRow("comment character list") << " wait " << "REM " << "REM" << int(Normal);
    QTest::newRow("empty pieces") << "  wait  " << "//" << "wait" << int(ReservedWord);
}

void tst_LineScan::listsWithoutOuterDelimiters()
{
    QFETCH(QString, reserved);
    QFETCH(QString, commentChar);
    QFETCH(QString, word);
    WordLists l = scriptLists();
    l.reservedWords = reserved;
    l.proceduresOrFunctions.clear();
    l.commentChar = commentChar;
    const WordRules rules(l);
    QVERIFY(rules.usesWordSet());
    QTEST(rules.classify(word), "expected");
    QTEST(WordRules::classifyBySearch(l, word), "expected");
}

// The prepared rules give the search's class for every word, on generated lists, delimiters and
// words: both with the word set and with the search as the prepared form.
void tst_LineScan::preparedRulesEqualTheSearch()
{
    QRandomGenerator rng(1102);
    const QStringList alphabet = {"a", "b", "A", "B", " ", " ", "\t", "\"", "/", "x", "\u00e9", "\u00c9", "\u212a", "k"};
    auto piece = [&](int maxLen) {
        QString s;
        const int len = int(rng.bounded(maxLen + 1));
        for (int i = 0; i < len; ++i)
            s += alphabet.at(int(rng.bounded(int(alphabet.size()))));
        return s;
    };
    const QStringList delimiters = {" ", "\t", "\"", "/", "", "  ", "a", "\u00e9", "/ "};
    int setCases = 0;
    for (int round = 0; round < 400; ++round) {
        WordLists l;
        l.delimiter = delimiters.at(int(rng.bounded(int(delimiters.size()))));
        l.stringChar = rng.bounded(2) ? QStringLiteral("\"") : piece(2);
        l.commentChar = rng.bounded(2) ? QStringLiteral("/") : piece(2);
        l.reservedWords = piece(14);
        l.proceduresOrFunctions = piece(14);
        l.logicalOperators = piece(8);
        l.operators = piece(8);
        l.objects = piece(8);
        l.constants = piece(8);
        const WordRules rules(l);
        setCases += rules.usesWordSet() ? 1 : 0;
        // Words as the scan cuts them: no TAB or blank inside; and pieces of the lists themselves.
        QStringList words;
        for (int k = 0; k < 30; ++k) {
            QString w = piece(4);
            w.remove(QLatin1Char(' '));
            w.remove(QLatin1Char('\t'));
            if (!w.isEmpty())
                words << w;
        }
        for (const QString &list : {l.reservedWords, l.objects})
            for (const QString &w : list.split(QRegularExpression(QStringLiteral("[ \\t]")), Qt::SkipEmptyParts))
                words << w;
        for (const QString &w : std::as_const(words)) {
            // Only words that the scan can produce for these characters.
            std::vector<Run> runs;
            scanLine(w, rules, runs);
            for (const Run &r : runs) {
                if (r.syntaxType == Comment || r.syntaxType == String)
                    continue;
                const QStringView word = QStringView(w).mid(r.start, r.length);
                if (word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t')))
                    continue;
                QVERIFY2(rules.classify(word) == WordRules::classifyBySearch(l, word),
                         qPrintable(QStringLiteral("word '%1', delimiter '%2', lists '%3' '%4'")
                                        .arg(word.toString(), l.delimiter, l.reservedWords, l.proceduresOrFunctions)));
            }
        }
    }
    QVERIFY(setCases > 100); // both forms were tried
}

QTEST_MAIN(tst_LineScan)
#include "tst_linescan.moc"
