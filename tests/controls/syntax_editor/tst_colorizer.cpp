// The syntax colouring of the editor control, read back per character from the document.

#include "app/Keywords.h"
#include "support/RecordingEvents.h"
#include "platform/RichTextBoxProbe.h"
#include "controls/syntax_editor/EditorBox.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Colour values (0x00BBGGRR) of the classes, one code letter each.
constexpr quint32 kComments = 0x008000;
// The bytes run blue, green, red, so 0xFF00FF is magenta, and kReserved below, 0xC00000, is a dark
// blue rather than a red.
constexpr quint32 kStrings = 0xFF00FF;
constexpr quint32 kReserved = 0xC00000;
constexpr quint32 kProcedures = 0x800000;
constexpr quint32 kNormal = 0x000000;
constexpr quint32 kOperators = 0x0000C0;
constexpr quint32 kLogical = 0x0080C0;
constexpr quint32 kConstants = 0x0080FF;
constexpr quint32 kObjects = 0xC0C000;
// It has to differ from the other nine colours, or codes() could not tell a recoloured string from
// one that kept its old colour.
constexpr quint32 kNewStrings = 0x00FFFF; // written later without recolouring: code 's'

QRgb rgbOf(quint32 value)
{
    // Formats in the document hold a QColor, so the value goes through colorFromValue, which swaps
    // the byte order: 0xC00000 becomes blue 0xC0. Comparing QRgb numbers then matches exact
    // colours.
    return colorFromValue(value).rgba();
}

// "P11 N S3 | N" -> "PPPPPPPPPPPNSSS\nN": a code letter with an optional count; "|" ends a line.
QString expand(const QString &pattern)
{
    // Tokens must be separated by blanks, the bar included. Two bars in a row stand for an empty
    // line: "S7 | | N N O3" gives seven S, two line ends, then "NNOOO".
    QString out;
    const QStringList parts = pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        if (p == QLatin1String("|")) {
            out += QLatin1Char('\n');
            continue;
        }
        // A lone letter counts once; otherwise the digits after it are the count, so "P11" gives
        // eleven P.
        const int n = p.size() > 1 ? p.mid(1).toInt() : 1;
        out += QString(n, p.at(0));
    }
    return out;
}

using Events = RecordingEvents;

// An editor with the host's word lists, delimiter, comment and string characters, two extra lists
// for the classes the host does not use, and one colour per class.
std::unique_ptr<VEXA_RTBSyntax> makeEditor()
{
    // The editor is sized and shown before it gets a text, so that it has a real view: the idle
    // colouring test depends on some lines being in view and others not.
    auto e = std::make_unique<VEXA_RTBSyntax>();
    e->resize(500, 300);
    e->show();
    applyScriptLanguage(*e);
    // The two lists overlap on purpose with each other and with the host's lists: "gate" is an
    // object and a constant, "trigger" an object and a reserved word. That lets the tests see
    // which class wins when a word is in two lists.
    e->setSyntax_Objects(QStringLiteral(" gate trigger "));
    e->setSyntax_Constants(QStringLiteral(" allies gate "));
    e->setColorOf_Comments(kComments);
    e->setColorOf_Strings(kStrings);
    e->setColorOf_ReservedWords(kReserved);
    e->setColorOf_ProceduresORFunctions(kProcedures);
    e->setColorOf_Normal(kNormal);
    e->setColorOf_Operators(kOperators);
    e->setColorOf_LogicalOperators(kLogical);
    e->setColorOf_Constants(kConstants);
    e->setColorOf_Objects(kObjects);
    return e;
}

// The colour codes of every character, lines joined by '\n'; '?' no colour set, 'x' another one.
QString codes(const VEXA_RTBSyntax &e)
{
    // Strings have two codes, 'S' for the usual colour and 's' for kNewStrings, so a result shows
    // which of the two a string was last coloured with.
    const QList<QPair<QRgb, QChar>> table = {
        {rgbOf(kComments), 'C'}, {rgbOf(kStrings), 'S'}, {rgbOf(kReserved), 'R'}, {rgbOf(kProcedures), 'P'},
        {rgbOf(kNormal), 'N'}, {rgbOf(kOperators), 'O'}, {rgbOf(kLogical), 'L'}, {rgbOf(kConstants), 'K'},
        {rgbOf(kObjects), 'B'}, {rgbOf(kNewStrings), 's'},
    };
    QString out;
    const QTextDocument *doc = RichTextBoxProbe::document(*boxOf(&e));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The line end goes before each block but the first, so the result has no trailing '\n'
        // and splitting it gives one entry per line. An empty block has no fragments and leaves an
        // empty entry.
        if (b != doc->begin())
            out += QLatin1Char('\n');
        // A fragment is a run of characters with the same format, so one lookup serves its whole
        // length.
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            QChar code = QLatin1Char('?');
            // Text that has not been coloured has no foreground property at all. Testing for the
            // property keeps it apart from text coloured black as kNormal, which the idle
            // colouring test relies on.
            if (fmt.hasProperty(QTextFormat::ForegroundBrush)) {
                code = QLatin1Char('x');
                for (const auto &entry : table)
                    if (entry.first == fmt.foreground().color().rgba())
                        code = entry.second;
            }
            out += QString(f.length(), code);
        }
    }
    return out;
}

// The codes a full colouring gives for the text, with the editor's current string colour.
QString fullColouring(const QString &text, quint32 strings = kStrings)
{
    // The reference comes from a fresh editor with no event sink, so neither earlier edits nor
    // host handlers influence it. Only the string colour can be varied; an editor with other lists
    // or other changed colours cannot be compared with this result.
    auto e = makeEditor();
    e->setColorOf_Strings(strings);
    e->setText(text);
    return codes(*e);
}

void typeText(VEXA_RTBSyntax &e, const QString &text)
{
    // Carriage returns are skipped because the Return key stands for the whole line end: "a\r\nb"
    // becomes the keys a, Return, b. Tab is sent as a key press of its own.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(boxOf(&e), Qt::Key_Return);
        else if (c == QLatin1Char('\t'))
            QTest::keyClick(boxOf(&e), Qt::Key_Tab);
        else if (c != QLatin1Char('\r'))
            QTest::keyClicks(boxOf(&e), QString(c));
    }
}

void caretAt(VEXA_RTBSyntax &e, int line, int column)
{
    // Lines and columns count from 0, and the position is the box's own, in which a line end takes
    // two places (CR LF).
    boxOf(&e)->setSelStart(boxOf(&e)->lineStart(line) + column);
}

// Keeps the control's reports of failed host handlers out of the test log.
QtMessageHandler g_previousHandler = nullptr;
void dropHostFailures(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only warnings with this text are dropped. Everything else goes on to the handler that was
    // installed before, so g_previousHandler must be set before this function receives a message.
    if (type == QtWarningMsg && message.contains(QLatin1String("the host's handler failed")))
        return;
    g_previousHandler(type, context, message);
}

// Runs a small script of edits: "at L C", "end", "type TEXT", "enter", "back", "del", "paste N".
void runScript(VEXA_RTBSyntax &e, const QString &script, const QStringList &pastes = {})
{
    const QStringList steps = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &raw : steps) {
        const QStringList w = raw.trimmed().split(QLatin1Char(' '));
        const QString op = w.value(0);
        if (op == QLatin1String("at"))
            caretAt(e, w.value(1).toInt(), w.value(2).toInt());
        else if (op == QLatin1String("end"))
            boxOf(&e)->setSelStart(boxOf(&e)->textLength());
        else if (op == QLatin1String("type"))
            typeText(e, w.value(1));
        else if (op == QLatin1String("enter"))
            QTest::keyClick(boxOf(&e), Qt::Key_Return);
        else if (op == QLatin1String("back"))
            QTest::keyClick(boxOf(&e), Qt::Key_Backspace);
        else if (op == QLatin1String("del"))
            QTest::keyClick(boxOf(&e), Qt::Key_Delete);
        else if (op == QLatin1String("paste"))
            boxOf(&e)->setSelText(pastes.value(w.value(1).toInt()));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + raw));
    }
}

} // namespace

// Each slot with a matching _data function runs once per row of that table. Most checks reduce the
// document to one code letter per character and compare it either with a written pattern or with
// what a fresh editor gives for the same text. The edits go through keys or the box where a user's
// action is meant, and through the control where the host's is.
class tst_Colorizer : public QObject
{
    Q_OBJECT
private slots:
    void colouring_data();
    void colouring();
    void recolouredLines_data();
    void recolouredLines();
    void nestedEdit_data();
    void nestedEdit();
    void reColorizeKeepsCaretAndSelection_data();
    void reColorizeKeepsCaretAndSelection();
    void failingHandlers_data();
    void failingHandlers();
    void lookupFollowsWrites_data();
    void lookupFollowsWrites();
    void systemColours();
    void idleColouring_data();
    void idleColouring();
};

void tst_Colorizer::colouring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The line end has no code of its own besides the bar, and quotes belong to their string:
    // "Allies win" is 10 characters plus 2 quotes, hence S12.
    QTest::newRow("wm_announce line")
        << QStringLiteral("\twm_announce \"Allies win\" // said so\r\n\twait 500")
        << expand(QStringLiteral("N P11 N S12 N C10 | N P4 N N3"));
    QTest::newRow("// inside a string")
        << QStringLiteral("wm_announce \"a // b\" wait") << expand(QStringLiteral("P11 N S8 N P4"));
    QTest::newRow("quote after //")
        << QStringLiteral("wait // say \"x\"\r\nwait") << expand(QStringLiteral("P4 N C10 | P4"));
    QTest::newRow("unclosed string ends with its line")
        << QStringLiteral("wm_announce \"no end wait\r\nwait 5") << expand(QStringLiteral("P11 N S12 | P4 N N"));
    // The comment characters end a word without a blank between: four codes for the word, seven
    // for "//later".
    QTest::newRow("wait followed by //")
        << QStringLiteral("\twait//later") << expand(QStringLiteral("N P4 C7"));
    // Words match their lists regardless of case.
    QTest::newRow("capitals")
        << QStringLiteral("WAIT 10\r\nWm_Announce \"x\"\r\nTRIGGER")
        << expand(QStringLiteral("P4 N N2 | P11 N S3 | R7"));
    // Words are matched whole: "set" alone is an operator, but the same three letters at the start
    // of setglobalfog must not be coloured as one.
    QTest::newRow("setglobalfog against set")
        << QStringLiteral("setglobalfog 1 512\r\naccum 1 set 0")
        << expand(QStringLiteral("P12 N N N N3 | P5 N N N O3 N N"));
    // This row pins the order of the classes: "gate" is taken as an object before a constant, and
    // "trigger" as a reserved word before an object. "wait" and "random" come out as procedures
    // although other lists hold them too, as the lookup rows further down show.
    QTest::newRow("word in two lists")
        << QStringLiteral("wait random gate allies trigger inc")
        << expand(QStringLiteral("P4 N P6 N B4 N K6 N R7 N O3"));
    QTest::newRow("blanks in strings, empty line")
        << QStringLiteral("\"a\tb c\"\r\n\r\n  set") << expand(QStringLiteral("S7 | | N N O3"));
    QTest::newRow("plain words and numbers")
        << QStringLiteral("door_1\t100 {") << expand(QStringLiteral("N6 N N3 N N"));
}

// The full colouring gives the expected codes, and typing the text key by key gives the same.
void tst_Colorizer::colouring()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    auto e = makeEditor();
    e->setText(text);
    QCOMPARE(codes(*e), expected);

    // Typing recolours after each key, so half-finished words get codes that must be replaced
    // later: "setglobalfog" passes through "set", an operator, before it ends as a procedure. The
    // result must carry no trace of those steps.
    auto typed = makeEditor();
    typeText(*typed, text);
    QCOMPARE(typed->Text(), text);
    QCOMPARE(codes(*typed), expected);
}

void tst_Colorizer::recolouredLines_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("lines"); // per line: n recoloured, o not

    // The five lines each begin with a string, so each can show whether it was recoloured. An edit
    // inside a line touches that line only, while one at a line start also takes the line before
    // it.
    QTest::newRow("type mid-line") << QStringLiteral("at 3 5; type x") << QStringLiteral("ooono");
    QTest::newRow("type at a line start") << QStringLiteral("at 2 0; type x") << QStringLiteral("onnoo");
    QTest::newRow("type at the text start") << QStringLiteral("at 0 0; type x") << QStringLiteral("noooo");
    QTest::newRow("backspace at the end") << QStringLiteral("end; back") << QStringLiteral("oooon");
    QTest::newRow("paste several lines") << QStringLiteral("at 1 3; paste 0") << QStringLiteral("onnnooo");
    // The caret was last reported at 0 (after the text was set): the range starts there.
    QTest::newRow("delete at a line start") << QStringLiteral("at 2 0; del") << QStringLiteral("nnnoo");
    QTest::newRow("delete at a line start, caret came from below")
        << QStringLiteral("at 3 2; at 2 0; del") << QStringLiteral("onnoo");
    // Enter leaves the caret on an empty line; the colouring last touched the string of line 1,
    // which is where the next range (Delete reports no caret move) begins.
    QTest::newRow("enter, then delete") << QStringLiteral("at 1 3; enter; del") << QStringLiteral("nnnoo");
}

// A colour written without ReColorize shows exactly on the lines that an edit recolours.
void tst_Colorizer::recolouredLines()
{
    QFETCH(QString, script);
    QFETCH(QString, lines);

    auto e = makeEditor();
    e->setText(QStringLiteral("\"a\" wait\r\n\"b\"\r\n\"c\" wait\r\n\"d\" wait\r\n\"e\" waitx"));
    // Taken before the colour is written, to prove that the write alone leaves the document as it
    // is.
    const QString before = codes(*e);
    e->setColorOf_Strings(kNewStrings);
    QCOMPARE(e->ColorOf_Strings(), kNewStrings);
    QCOMPARE(codes(*e), before); // the write alone recolours nothing

    runScript(*e, script, {QStringLiteral("x \"p\"\r\n\"q\" y\r\n\"r\"")});

    const QStringList now = codes(*e).split(QLatin1Char('\n'));
    // The wanted codes start from a full colouring in the new string colour. For a line marked 'o'
    // the string codes are turned back to the old colour, so "sssNNNNN" becomes "SSSNNNNN"; the
    // other classes have to be right on both kinds of line.
    const QStringList full = fullColouring(e->Text(), kNewStrings).split(QLatin1Char('\n'));
    QCOMPARE(now.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QString want = full.at(i);
        if (lines.at(i) == QLatin1Char('o'))
            want.replace(QLatin1Char('s'), QLatin1Char('S'));
        QVERIFY2(now.at(i) == want, qPrintable(QStringLiteral("line %1: %2, want %3").arg(i).arg(now.at(i), want)));
    }
}

void tst_Colorizer::nestedEdit_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("completion at the caret, selected") << 0;
    QTest::newRow("line inserted at the text start") << 1;
    QTest::newRow("first line deleted, then a completion") << 2;
}

// The host's Change handler edits the text while a multi-line paste is being reported: the whole
// paste is still coloured.
void tst_Colorizer::nestedEdit()
{
    QFETCH(int, mode);

    auto e = makeEditor();
    Events ev;
    e->setEvents(&ev);
    // The text is set before the Change handler is installed, so that its own report does not use
    // up the single nested edit.
    e->setText(QStringLiteral("// intro comment\r\n// second\r\n\twm_announce \"hello\r\n\twait 10"));
    bool armed = true;
    ev.onChange = [&]() {
        if (!armed)
            return;
        // Disarmed before the first edit, because the edits below raise Change again and would
        // otherwise re-enter this handler without end.
        armed = false;
        RichTextBox *b = boxOf(e);
        if (mode == 0) {
            // The paste ends in "w" with the caret behind it. Adding "ait" makes "wait", and
            // selecting those three letters leaves the box as a completion would, with a selection
            // where the outer edit left a caret.
            const int pos = b->selStart();
            e->setSelText(QStringLiteral("ait"));
            e->setSelStart(pos);
            e->setSelLength(3);
        } else if (mode == 1) {
            // The new first line is 9 characters plus a line end, so the pasted lines move down by
            // 11 places while their colouring is still due. Positions noted before the handler ran
            // no longer fit.
            e->setSelStart(0);
            e->setSelText(QStringLiteral("// header\r\n"));
        } else {
            // The caret's place after the deletion is worked out beforehand: the first line has 16
            // characters and its line end 2, so everything below moves up by 18.
            const int pos = b->selStart() - (b->lineLength(0) + 2);
            e->setSelStart(0);
            e->setSelLength(b->lineLength(0) + 2);
            e->setSelText(QString());
            e->setSelStart(pos);
            e->setSelText(QStringLiteral("ait"));
            e->setSelStart(pos);
            e->setSelLength(3);
        }
    };
    caretAt(*e, 2, boxOf(e)->lineLength(2));
    boxOf(e)->setSelText(QStringLiteral("\" wait\r\n\taccum 1 set 2\r\n\tsetstate door invisible\r\n"
                                        "\ttrigger self go // done\r\n\tw"));
    // Without this check the test could pass with the handler never having run.
    QVERIFY(!armed);
    QCOMPARE(codes(*e), fullColouring(e->Text()));
    QVERIFY(!e->isColorizing());
}

void tst_Colorizer::reColorizeKeepsCaretAndSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("empty");
    // Anchor and position are given apart, since a start and a length could not tell the backward
    // selection from the forward one.
    QTest::newRow("caret mid-text") << 1200 << 1200 << false;
    QTest::newRow("forward selection") << 300 << 2500 << false;
    QTest::newRow("backward selection") << 2500 << 300 << false;
    QTest::newRow("empty text") << 0 << 0 << true;
}

void tst_Colorizer::reColorizeKeepsCaretAndSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, empty);

    QString text;
    // Each line has at least 31 characters with its line end, so 300 of them reach well past
    // position 2500 and fill far more than the view.
    if (!empty)
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("\twm_announce \"line %1\" // note\r\n").arg(i);
    auto e = makeEditor();
    e->setText(text);
    Events ev;
    e->setEvents(&ev);
    boxOf(e)->setSelection({anchor, position});
    QScrollBar *v = RichTextBoxProbe::verticalScrollBar(*boxOf(e));
    QScrollBar *h = RichTextBoxProbe::horizontalScrollBar(*boxOf(e));
    if (!empty) {
        QVERIFY(v->maximum() > 100);
        v->setValue(v->maximum() / 2 + 7); // the caret is off screen
        h->setValue(h->maximum() / 2);
    }
    const int vBefore = v->value();
    const int hBefore = h->value();
    // -1 is no valid caret position, so the comparison below also fails if Change is never
    // reported.
    int caretAtChange = -1;
    // Reading the caret inside the handler shows that the host already sees the restored selection
    // when Change arrives, not the place where the colouring stopped.
    ev.onChange = [&]() { caretAtChange = boxOf(e)->selection().position; };
    // The counts start anew here, after the selection and the scrolling, so that only ReColorize
    // is measured.
    ev.changes = ev.selChanges = 0;

    // The new colour makes the recolouring visible; with the old one the codes would look the same
    // whether or not any line was touched.
    e->setColorOf_Strings(kNewStrings);
    e->ReColorize();

    QCOMPARE(ev.changes, 1);
    QCOMPARE(ev.selChanges, 0);
    QCOMPARE(caretAtChange, position);
    QCOMPARE(boxOf(e)->selection().anchor, anchor);
    QCOMPARE(boxOf(e)->selection().position, position);
    QCOMPARE(v->value(), vBefore);
    QCOMPARE(h->value(), hBefore);
    QCOMPARE(codes(*e), fullColouring(text, kNewStrings)); // every line recoloured
    QVERIFY(!e->isColorizing());
    QVERIFY(boxOf(e)->redrawOn());
}

void tst_Colorizer::failingHandlers_data()
{
    QTest::addColumn<bool>("changeThrows");
    QTest::addColumn<bool>("selChangeThrows");
    QTest::newRow("Change throws") << true << false;
    QTest::newRow("SelChange throws") << false << true;
    QTest::newRow("both throw") << true << true;
}

// Host handlers that fail while the control colours leave the colouring state clean and the
// colours right.
void tst_Colorizer::failingHandlers()
{
    QFETCH(bool, changeThrows);
    QFETCH(bool, selChangeThrows);

    // The handler found here is kept for forwarding and put back by the guard, which also runs
    // when a failed check returns early.
    g_previousHandler = qInstallMessageHandler(dropHostFailures);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    auto e = makeEditor();
    Events ev;
    e->setEvents(&ev);
    e->setText(QStringLiteral("\twait 5\r\n\"backward\""));
    // The selection runs from the end back to position 3, so the first key typed replaces all of
    // that and leaves "\twax" as the whole text.
    boxOf(e)->setSelection({boxOf(e)->textLength(), 3}); // the colouring puts it back forward
    if (changeThrows)
        ev.onChange = []() { throw std::runtime_error("host failed"); };
    // An int is thrown on purpose: it does not derive from std::exception, so a control that
    // catches only that type would let it through.
    if (selChangeThrows)
        ev.onSelChange = []() { throw 42; };

    // The three checks show that a throw did not leave the colouring flag set, the redraw switched
    // off or the text half coloured. A failure in here returns only from the lambda, and the step
    // name tells which edit it was.
    auto check = [&](const char *step) {
        QVERIFY2(!e->isColorizing(), step);
        QVERIFY2(boxOf(e)->redrawOn(), step);
        QVERIFY2(codes(*e) == fullColouring(e->Text()), step);
    };
    typeText(*e, QStringLiteral("x"));
    check("typed over a selection");
    boxOf(e)->setSelText(QStringLiteral("\r\naccum 1 set 2\r\n// c"));
    check("pasted");
    e->setColorOf_Comments(kObjects);
    e->ReColorize();
    QVERIFY(!e->isColorizing());
    QVERIFY(boxOf(e)->redrawOn());
    // The usual comment colour returns before the next comparison, because fullColouring builds
    // its reference with kComments.
    e->setColorOf_Comments(kComments);
    e->setText(QStringLiteral("trigger \"s\" // c"));
    check("text set");
    typeText(*e, QStringLiteral(" wait"));
    check("typed after the failures");
}

void tst_Colorizer::lookupFollowsWrites_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("property2");
    QTest::addColumn<QVariant>("value2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString none;
    // "wait" is also in the logical list, so once the procedures list no longer holds it the word
    // falls through to that class, L4, and not to plain text.
    QTest::newRow("procedures list replaced")
        << "Syntax_ProceduresORFunctions" << QVariant(" door ") << none << QVariant()
        << "door wait" << expand("P4 N L4");
    // With no delimiter a word counts as found wherever its letters occur in a list. "set" and
    // "fog" are both inside "setglobalfog", and since procedures are looked up before operators,
    // "set" turns from O3 into P3.
    QTest::newRow("empty delimiter finds words inside words")
        << "Syntax_Delimiter" << QVariant("") << none << QVariant() << "set fog 9" << expand("P3 N P3 N N");
    // The delimiter applies to all lists at once. The host's lists are still separated by blanks,
    // so "wait" no longer matches there and becomes plain, while the rewritten constants list
    // works.
    QTest::newRow("two-character delimiter")
        << "Syntax_Delimiter" << QVariant("::") << "Syntax_Constants" << QVariant("::door::gate::")
        << "door wait DOOR" << expand("K4 N N4 N K4");
    QTest::newRow("TAB delimiter")
        << "Syntax_Delimiter" << QVariant("\t") << "Syntax_Operators" << QVariant("\tset\tInc\t")
        << "set wait inc" << expand("O3 N N4 N O3");
    // The number 7 is read as the list "7". "x7" stays plain because the whole word must occur in
    // the list, not the other way round.
    QTest::newRow("number as a variant list")
        << "Syntax_Delimiter" << QVariant("") << "Syntax_Objects" << QVariant(7) << "7 x7" << expand("B N N2");
    // Once '#' starts a comment, "//" has no meaning of its own: the eight characters from '#' on
    // are one comment.
    QTest::newRow("comment characters changed")
        << "Syntax_CommentChar" << QVariant("#") << none << QVariant() << "wait # x // y" << expand("P4 N C8");
    QTest::newRow("string character changed")
        << "Syntax_StringChar" << QVariant("'") << none << QVariant() << "wait 'a b' \"c\"" << expand("P4 N S5 N N3");
    // With procedures and logical operators both empty, "random" is still found among the
    // operators while "wait" is in no list left.
    QTest::newRow("empty logical list")
        << "Syntax_LogicalOperators" << QVariant() << "Syntax_ProceduresORFunctions" << QVariant("")
        << "wait random" << expand("N4 N O6");
}

// Writing a list, the delimiter or the string or comment characters takes effect at the next
// colouring, also after a colouring has prepared the word lookup.
void tst_Colorizer::lookupFollowsWrites()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, property2);
    QFETCH(QVariant, value2);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    auto e = makeEditor();
    e->setText(text); // prepares the lookup with the host's lists
    QStringList reported;
    connect(e.get(), &VEXA_RTBSyntax::propertyChanged, this, [&](const QString &key) { reported << key; });
    auto write = [&](const QString &name, const QVariant &v) {
        // Some setters take a string and others a variant, so each is called by name. An empty
        // name is the unused second write of a row and does nothing.
        if (name == QLatin1String("Syntax_ProceduresORFunctions"))
            e->setSyntax_ProceduresORFunctions(v.toString());
        else if (name == QLatin1String("Syntax_Delimiter"))
            e->setSyntax_Delimiter(v.toString());
        else if (name == QLatin1String("Syntax_Constants"))
            e->setSyntax_Constants(v.toString());
        else if (name == QLatin1String("Syntax_Operators"))
            e->setSyntax_Operators(v);
        else if (name == QLatin1String("Syntax_Objects"))
            e->setSyntax_Objects(v);
        else if (name == QLatin1String("Syntax_LogicalOperators"))
            e->setSyntax_LogicalOperators(v);
        else if (name == QLatin1String("Syntax_CommentChar"))
            e->setSyntax_CommentChar(v.toString());
        else if (name == QLatin1String("Syntax_StringChar"))
            e->setSyntax_StringChar(v.toString());
        else if (!name.isEmpty())
            QFAIL("unknown property");
    };
    const QString beforeCodes = codes(*e);
    write(property, value);
    write(property2, value2);
    // The first report must name the first property written; later reports are not compared.
    QCOMPARE(reported.first(), property);
    QCOMPARE(codes(*e), beforeCodes); // a write does not recolour
    e->ReColorize();
    QCOMPARE(codes(*e), expected);
}

void tst_Colorizer::systemColours()
{
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::ButtonText, QColor(1, 2, 3));
    pal.setColor(QPalette::ToolTipBase, QColor(4, 5, 6));
    pal.setColor(QPalette::Base, QColor(7, 8, 9));
    pal.setColor(QPalette::Text, QColor(10, 11, 12));
    const QPalette old = QApplication::palette();
    QApplication::setPalette(pal);

    // Each index below the count has a colour, and the count itself is the first that yields an
    // invalid one.
    for (int i = 0; i < SystemColorCount; ++i)
        QVERIFY2(systemColor(i).isValid(), qPrintable(QString::number(i)));
    QVERIFY(!systemColor(SystemColorCount).isValid());
    QCOMPARE(systemColor(18), QColor(1, 2, 3));
    // The high bit marks a system colour and the low part is its index: 0x18 is 24, the tooltip
    // background, and 0x12 further down is 18, the button text.
    QCOMPARE(colorFromValue(0x80000018u), QColor(4, 5, 6));
    QCOMPARE(colorFromValue(0x80000005u), QColor(7, 8, 9));
    QCOMPARE(colorFromValue(0x00336699u), QColor(0x99, 0x66, 0x33)); // 0x00BBGGRR

    auto e = makeEditor();
    e->setColorOf_Strings(0x80000012u);  // button text
    e->setColorOf_Comments(0x80000018u); // tooltip background
    // Index 255 is beyond the table, so the plain characters fall back to the palette's text
    // colour, which the check at position 3 expects as (10, 11, 12).
    e->setColorOf_Normal(0x800000FFu);   // no such system colour: plain text
    e->setColorOf_ReservedWords(0x0000FFu);
    e->setText(QStringLiteral("\"s\" // c\r\ntrigger"));
    auto colourAt = [&](int pos) {
        QTextCursor c(RichTextBoxProbe::document(*boxOf(e)));
        // A cursor's charFormat describes the character before it, hence the step of one. The
        // position is converted first because the box counts a line end as two and the document as
        // one: 't' of "trigger" is at 10 in the box and at 9 in the document.
        c.setPosition(boxOf(e)->toDocPos(pos) + 1);
        return c.charFormat().foreground().color();
    };
    QCOMPARE(colourAt(0), QColor(1, 2, 3));
    QCOMPARE(colourAt(3), QColor(10, 11, 12));
    QCOMPARE(colourAt(4), QColor(4, 5, 6));
    QCOMPARE(colourAt(10), QColor(255, 0, 0));
    QApplication::setPalette(old);
}

// A loaded text coloured in view first and the rest in idle time: what a caller reads or edits
// while lines still wait is what it would be with the whole text coloured at once.
namespace {

QString longScript()
{
    QString t;
    // 1500 rounds of two lines and a last one make 3001 lines, far more than fit in the view. The
    // final "gate" has four characters and no line end, so it can be selected and looked at on its
    // own.
    for (int i = 0; i < 1500; ++i)
        t += QStringLiteral("trigger gate // note %1\r\n\tset \"allies\" 1 && wait 200\r\n").arg(i);
    return t + QStringLiteral("gate");
}

// Selects the given CR LF range of both editors.
void selectBoth(VEXA_RTBSyntax &a, VEXA_RTBSyntax &b, int start, int length)
{
    // The start is set before the length, since the length is counted from it.
    for (VEXA_RTBSyntax *e : {&a, &b}) {
        e->setSelStart(start);
        e->setSelLength(length);
    }
}

} // namespace

void tst_Colorizer::idleColouring_data()
{
    QTest::addColumn<QString>("action");
    // The action names pick the branch in the test; a name with no branch of its own ends up in
    // the one for "editbelow".
    QTest::newRow("SelColor of the last word") << "selcolor";
    QTest::newRow("SelColor set far down") << "setselcolor";
    QTest::newRow("TextRTF") << "textrtf";
    QTest::newRow("SelRTF far down") << "selrtf";
    QTest::newRow("lines deleted above the waiting lines") << "deleteabove";
    QTest::newRow("lines inserted above the waiting lines") << "insertabove";
    QTest::newRow("an edit over the start of the waiting lines") << "editacross";
    QTest::newRow("an edit among the waiting lines") << "editbelow";
    QTest::newRow("ReColorize") << "recolorize";
    QTest::newRow("a new text") << "newtext";
}

void tst_Colorizer::idleColouring()
{
    QFETCH(QString, action);
    const QString text = longScript();
    // Both editors get the same text, one coloured in view first and one at once. The eager one is
    // the reference for what a caller should read.
    auto lazy = makeEditor();
    auto eager = makeEditor();
    Events events;
    Events eagerEvents;
    lazy->setEvents(&events);
    eager->setEvents(&eagerEvents);
    lazy->setTextColouredInView(text);
    eager->setText(text);
    QCOMPARE(events.changes, eagerEvents.changes); // the Change reports of setText
    const int changes = events.changes;
    QVERIFY(lazy->IdleColouringPending());
    // '?' means the character has no colour set, so the last line has not been reached yet.
    QVERIFY(codes(*lazy).endsWith(QLatin1Char('?'))); // the last line waits
    // The lines in view are coloured at once.
    const QString eagerCodes = codes(*eager);
    // The first line has 22 codes and a line end, which makes 23. Five times that, 115 codes,
    // covers the first four lines and a part of the fifth, a stretch that surely lies in view.
    const int inView = int(eagerCodes.indexOf(QLatin1Char('\n'), 0)) + 1;
    QVERIFY(inView > 0);
    QCOMPARE(codes(*lazy).left(inView * 5), eagerCodes.left(inView * 5));

    const int lastLine = boxOf(lazy.get())->lineCount() - 1;
    const int lastStart = boxOf(lazy.get())->lineStart(lastLine);
    const int middle = boxOf(lazy.get())->lineStart(lastLine / 2);
    QString expected = text;
    if (action == QLatin1String("selcolor")) {
        selectBoth(*lazy, *eager, lastStart, 4);
        // Reading the colour forces the waiting lines to be finished first. The check for a valid
        // value rules out that the two agree merely because neither has a colour.
        QCOMPARE(lazy->SelColor(), eager->SelColor());
        QVERIFY(lazy->SelColor().isValid());
        QVERIFY(!lazy->IdleColouringPending());
    } else if (action == QLatin1String("setselcolor")) {
        // A colour the caller gives stays: the idle colouring does not come over it later.
        selectBoth(*lazy, *eager, lastStart, 4);
        lazy->setSelColor(QVariant(0x123456u));
        eager->setSelColor(QVariant(0x123456u));
        while (lazy->IdleColouringPending())
            QCoreApplication::processEvents();
        // The eager editor is the reference here, not fullColouring, since the last word now has a
        // colour outside the table and reads as "xxxx" in both. That is also why this branch
        // returns before the final comparison.
        QCOMPARE(codes(*lazy), codes(*eager));
        QCOMPARE(lazy->SelColor(), QVariant(0x123456u));
        return;
    } else if (action == QLatin1String("textrtf")) {
        QCOMPARE(lazy->TextRTF(), eager->TextRTF());
    } else if (action == QLatin1String("selrtf")) {
        selectBoth(*lazy, *eager, middle, 200);
        QCOMPARE(lazy->SelRTF(), eager->SelRTF());
    } else if (action == QLatin1String("recolorize")) {
        lazy->ReColorize();
        QVERIFY(!lazy->IdleColouringPending());
        // Finishing the waiting lines as part of ReColorize must not add a Change report of its
        // own.
        QCOMPARE(events.changes, changes + 1);
    } else if (action == QLatin1String("newtext")) {
        expected = QStringLiteral("gate // c\r\nwait");
        lazy->setText(expected);
        // A new text ends the wait for the old one; leftover line ranges would no longer fit the
        // two lines now in the box.
        QVERIFY(!lazy->IdleColouringPending());
    } else {
        int start = 0;
        int length = 0;
        QString inserted;
        if (action == QLatin1String("deleteabove")) {
            length = boxOf(lazy.get())->lineStart(10);
        } else if (action == QLatin1String("insertabove")) {
            start = boxOf(lazy.get())->lineStart(3);
            inserted = QStringLiteral("gate\r\n\"s\" // x\r\nwait\r\n");
        } else if (action == QLatin1String("editacross")) {
            start = boxOf(lazy.get())->lineStart(5) + 3;
            length = middle - start + 2;
            inserted = QStringLiteral("\"");
        } else { // editbelow
            // Replacing "rig" in "trigger" by "// " turns the line into "t// ger gate // note
            // 750", so its codes differ from those the line would have had when it was queued.
            start = middle + 1;
            length = 3;
            inserted = QStringLiteral("// ");
        }
        lazy->setSelStart(start);
        lazy->setSelLength(length);
        lazy->setSelText(inserted);
        // The same cut is made on the plain string. This works because the control's positions
        // count CR and LF separately, just as the string does.
        expected = text.left(start) + inserted + text.mid(start + length);
        QCOMPARE(lazy->Text(), expected);
        while (lazy->IdleColouringPending())
            QCoreApplication::processEvents();
    }
    // The branches that read RTF arrive here without having run the event loop, so the reading
    // itself must have coloured the rest of the text.
    QCOMPARE(codes(*lazy), fullColouring(expected));
}

QTEST_MAIN(tst_Colorizer)
#include "tst_colorizer.moc"
