/*
 * Checks a text box that hands out its text with CR LF line ends and counts positions in that
 * text, while the document under it counts a line break as one position. Most tests set a text,
 * drive the box through its own methods or through Qt key events, and compare the text, selection
 * and colours read back. Recorder stands in as the box's listener and turns callbacks into a log
 * of strings, so that order and state at the time of the call are compared together.
 * RichTextBoxProbe reaches the document, cursor and viewport inside, to compare with what the box
 * reports or to change things behind its back.
 */
#include "platform/RichTextBox.h"
#include "platform/RichTextBoxProbe.h"

#include <QClipboard>

#include <QtTest>

namespace {

// Records the box's events in order, with the selection and text seen at each one.
class Recorder : public RichTextBoxEvents
{
public:
    // Listening starts with construction, so a test that builds the recorder after its setup finds
    // none of the setup's reports in the log.
    explicit Recorder(RichTextBox *b) : box(b) { box->setListener(this); }
    // The entry is written before the hook runs. An edit made inside the hook therefore logs its
    // own events after this one, which keeps nested reports in the order they began.
    void rtbChange() override
    {
        log << QStringLiteral("Change(%1)").arg(box->text());
        if (onChange)
            onChange();
    }
    void rtbSelChange() override
    {
        // The selection is read from the box during the call, so the log shows what a listener
        // would see at that moment, not the final state.
        log << QStringLiteral("Sel(%1,%2)").arg(box->selStart()).arg(box->selLength());
        if (onSel)
            onSel();
    }
    // Both values are references: what the hook writes into them goes back to the box, which acts
    // on the new key. The log holds the values as they came in, before the hook.
    void rtbKeyDown(int &k, int &s) override
    {
        log << QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s);
        if (keyDown)
            keyDown(k, s);
    }
    // Works like the key-down callback but on the character code, so a hook can change what gets
    // typed.
    void rtbKeyPress(int &a) override
    {
        log << QStringLiteral("KeyPress(%1)").arg(a);
        if (keyPress)
            keyPress(a);
    }
    RichTextBox *box;
    QStringList log;
    // Hooks are optional. An empty std::function throws when called, which is why each callback
    // tests its hook first.
    std::function<void()> onChange;
    std::function<void()> onSel;
    std::function<void(int &, int &)> keyDown;
    std::function<void(int &)> keyPress;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the test
// that has the rest of its name. Each test makes its own box, so no selection, text or listener
// carries over from one to the next.
class tst_RichTextBox : public QObject
{
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void lineEndsNormalised_data();
    void lineEndsNormalised();
    void lines();
    void typingReportsCaretBeforeChange();
    void codeEditsReportSynchronously();
    void nestedEditGetsItsOwnReports();
    void emptyOverEmptyReportsNothing();
    void sameTextOverSelectionIsAChange();
    void setTextReportsAndPutsCaretAtStart();
    void selectionDirectionRoundTrip();
    void keysChangedAndCancelled();
    void backspaceAndDeleteAcrossLineBreak();
    void redrawGuardSurvivesFailure();
    void formatChangesInQuietScopeReportNothing();
    void textFollowsEveryKindOfEdit();
    void menuShortcutsReachTheMenu_data();
    void menuShortcutsReachTheMenu();
    void lineBreakCharacters_data();
    void lineBreakCharacters();
    void selLengthNearIntMax_data();
    void selLengthNearIntMax();
    void keysWithoutUsKeyCode_data();
    void keysWithoutUsKeyCode();
    void selectionEndingAfterCr();
    void foregroundRunsAndShownColours();
    void largeColourBatchReadsAsSmallOnes();
    void shownColoursOfANewTextFollowItsChanges_data();
    void newTextShowsFromItsTop();
    void shownColoursOfANewTextFollowItsChanges();
    void viewFollowsTheBox();
};

void tst_RichTextBox::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expectStart");
    QTest::addColumn<int>("expectLength");
    QTest::addColumn<QString>("expectSelText");

    // Positions in this text: a 0, b 1, CR 2, LF 3, c 4, d 5, CR 6, LF 7, then the empty line's CR
    // 8 and LF 9, e 10, f 11. The length is 12, which is also the last caret position.
    const QString t = QStringLiteral("ab\r\ncd\r\n\r\nef");
    QTest::newRow("first line") << t << 0 << 2 << 0 << 2 << "ab";
    QTest::newRow("before CR") << t << 2 << 0 << 2 << 0 << "";
    QTest::newRow("between CR and LF snaps to before CR") << t << 3 << 0 << 2 << 0 << "";
    QTest::newRow("after LF is next line") << t << 4 << 2 << 4 << 2 << "cd";
    QTest::newRow("over a line break") << t << 1 << 4 << 1 << 4 << "b\r\nc";
    // The end, 0 + 3 = 3, falls between CR 2 and LF 3, so it moves back to 2 and half a line break
    // is never selected.
    QTest::newRow("end between CR and LF snaps back") << t << 0 << 3 << 0 << 2 << "ab";
    QTest::newRow("empty line") << t << 8 << 2 << 8 << 2 << "\r\n";
    QTest::newRow("last line") << t << 10 << 2 << 10 << 2 << "ef";
    QTest::newRow("start past end clamps") << t << 99 << 0 << 12 << 0 << "";
    // The length counts from the clamped start, not from -5, so one character is still selected.
    QTest::newRow("negative start clamps") << t << -5 << 1 << 0 << 1 << "a";
    // 10 + 50 = 60 is cut to the text's end at 12, which leaves a length of 2.
    QTest::newRow("length past end clamps") << t << 10 << 50 << 10 << 2 << "ef";
    QTest::newRow("negative length clamps") << t << 4 << -3 << 4 << 0 << "";
    QTest::newRow("whole text") << t << 0 << 12 << 0 << 12 << t;
}

void tst_RichTextBox::positions()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    RichTextBox box;
    box.setText(text);
    QCOMPARE(box.textLength(), text.size());
    QCOMPARE(box.text(), text);
    // The start goes first because the length is measured from it.
    box.setSelStart(start);
    box.setSelLength(length);
    QTEST(box.selStart(), "expectStart");
    QTEST(box.selLength(), "expectLength");
    QTEST(box.selText(), "expectSelText");
    // Every position maps back to itself unless it lies between a CR and its LF.
    for (int p = 0; p <= box.textLength(); ++p) {
        // The loop runs up to and including the text's length, because the caret may stand after
        // the last character. The test for p > 0 keeps the lookup of the character before from
        // going below index 0. For p = 3 that character is the CR at 2, so the round trip must
        // give 2.
        const bool insideBreak = p > 0 && text.at(p - 1) == QLatin1Char('\r');
        QCOMPARE(box.toModelPos(box.toDocPos(p)), insideBreak ? p - 1 : p);
    }
}

void tst_RichTextBox::lineEndsNormalised_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lone LF") << "a\nb" << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb" << "a\r\nb";
    QTest::newRow("CR LF") << "a\r\nb" << "a\r\nb";
    // Only CR followed by LF is a pair. In the opposite order the two are separate breaks, so an
    // empty line appears between a and b.
    QTest::newRow("LF CR is two") << "a\n\rb" << "a\r\n\r\nb";
    QTest::newRow("U+2028") << QStringLiteral("a\u2028b") << "a\r\nb";
    QTest::newRow("U+2029") << QStringLiteral("a\u2029b") << "a\r\nb";
    QTest::newRow("trailing") << "a\n" << "a\r\n";
    // QTextDocument::toPlainText turns a no-break space into an ordinary one; the box's text must
    // keep it.
    QTest::newRow("no-break space kept") << QStringLiteral("a\u00a0b") << QStringLiteral("a\u00a0b");
}

void tst_RichTextBox::lineEndsNormalised()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    RichTextBox box;
    box.setText(input);
    QCOMPARE(box.text(), expected);
    // The same input now comes in by the other route, as an insertion after an existing character,
    // and must be normalised in the same way.
    box.setText(QStringLiteral("x"));
    box.setSelStart(1);
    box.setSelText(input);
    QCOMPARE(box.text(), QStringLiteral("x") + expected);
    // The caret moves by the length after normalising, not by the input's. For "a\nb" the input
    // has 3 characters but 4 go in, so the caret stands at 5.
    QCOMPARE(box.selStart(), 1 + expected.size());
}

void tst_RichTextBox::lines()
{
    RichTextBox box;
    // Line starts follow from the two characters of each break: "one" is 0 to 2 with its break at
    // 3 and 4, the tab is at 5, the empty line is only the break at 11 and 12, and "four" starts
    // at 13.
    box.setText(QStringLiteral("one\r\n\ttwo\r\n\r\nfour"));
    QCOMPARE(box.lineCount(), 4);
    QCOMPARE(box.lineStart(0), 0);
    QCOMPARE(box.lineStart(1), 5);
    QCOMPARE(box.lineStart(2), 11);
    QCOMPARE(box.lineStart(3), 13);
    // There are four lines, numbered 0 to 3. Asking for the start of a line that doesn't exist
    // gives -1.
    QCOMPARE(box.lineStart(4), -1);
    // The tab counts as one character and the line break is left out.
    QCOMPARE(box.lineLength(1), 4);
    QCOMPARE(box.lineText(1), QStringLiteral("\ttwo"));
    QCOMPARE(box.lineFromChar(0), 0);
    QCOMPARE(box.lineFromChar(3), 0);   // the CR
    QCOMPARE(box.lineFromChar(4), 0);   // the LF
    QCOMPARE(box.lineFromChar(5), 1);
    QCOMPARE(box.lineFromChar(11), 2);
    // A position past the end is not an error: it gives the last line.
    QCOMPARE(box.lineFromChar(999), 3);
}

void tst_RichTextBox::typingReportsCaretBeforeChange()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.setSelStart(1);
    Recorder r(&box);
    QTest::keyClick(&box, Qt::Key_X);
    // KeyDown carries the key's code, 88 for X without regard to case, and KeyPress the character,
    // 120 for a small x. By the time of the selection report the caret is already behind the new
    // letter.
    QCOMPARE(r.log, QStringList({"KeyDown(88,0)", "KeyPress(120)", "Sel(2,0)", "Change(axb)"}));

    r.log.clear();
    QTest::keyClick(&box, Qt::Key_Return);
    // The caret was at 2 and one key press puts in two characters, so it lands at 4.
    QCOMPARE(r.log, QStringList({"KeyDown(13,0)", "KeyPress(13)", "Sel(4,0)", "Change(ax\r\nb)"}));

    r.log.clear();
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Backspace raises a KeyPress with character 8 although it types nothing. It takes out CR and
    // LF together, so the caret goes from 4 back to 2.
    QCOMPARE(r.log, QStringList({"KeyDown(8,0)", "KeyPress(8)", "Sel(2,0)", "Change(axb)"}));
}

void tst_RichTextBox::codeEditsReportSynchronously()
{
    RichTextBox box;
    box.setText(QStringLiteral("hello"));
    box.setSelStart(0);
    box.setSelLength(5);
    Recorder r(&box);
    box.setSelText(QStringLiteral("bye"));
    // Reported before setSelText returned, caret move first.
    QCOMPARE(r.log, QStringList({"Sel(3,0)", "Change(bye)"}));
    // The last change is described as a start, a count taken out and a count put in: "hello" at 0
    // gave way to the three letters of "bye".
    QCOMPARE(box.lastChange().start, 0);
    QCOMPARE(box.lastChange().removed, 5);
    QCOMPARE(box.lastChange().added, 3);
}

void tst_RichTextBox::nestedEditGetsItsOwnReports()
{
    RichTextBox box;
    Recorder r(&box);
    // The edit in the hook raises rtbChange again and so calls the hook again; without this flag
    // it would recurse without end.
    bool once = true;
    r.onChange = [&]() {
        if (once) {
            once = false;
            box.setSelText(QStringLiteral("!"));
            box.setSelStart(box.selStart() - 1);
            box.setSelLength(1);
        }
    };
    box.setSelText(QStringLiteral("a\nb"));
    QCOMPARE(box.text(), QStringLiteral("a\r\nb!"));
    // The outer edit reports caret 4 and its text. Inside that report the "!" brings a full pair
    // of its own with caret 5, then the two selection setters report (4,0) and (4,1) without a
    // Change. Nothing more follows when the outer call resumes.
    QCOMPARE(r.log, QStringList({"Sel(4,0)", "Change(a\r\nb)", "Sel(5,0)", "Change(a\r\nb!)", "Sel(4,0)", "Sel(4,1)"}));
    QCOMPARE(box.selText(), QStringLiteral("!"));
}

void tst_RichTextBox::emptyOverEmptyReportsNothing()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setSelStart(1);
    Recorder r(&box);
    // Nothing is selected and nothing is inserted, so there is no edit to report, not even a caret
    // move.
    box.setSelText(QString());
    QVERIFY(r.log.isEmpty());
    QCOMPARE(box.text(), QStringLiteral("abc"));
}

void tst_RichTextBox::sameTextOverSelectionIsAChange()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setSelStart(1);
    box.setSelLength(1);
    Recorder r(&box);
    box.setSelText(QStringLiteral("b"));
    // Whether something was written decides, not whether the text differs: "b" over "b" still
    // raises Change, and the selection goes from (1,1) to (2,0).
    QCOMPARE(r.log, QStringList({"Sel(2,0)", "Change(abc)"}));
}

void tst_RichTextBox::setTextReportsAndPutsCaretAtStart()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc"));
    box.setSelStart(3);
    Recorder r(&box);
    box.setText(QStringLiteral("x\ny"));
    // The caret stood at 3 and goes to 0, so a selection report comes before the change.
    QCOMPARE(r.log, QStringList({"Sel(0,0)", "Change(x\r\ny)"}));
    r.log.clear();
    box.setText(QStringLiteral("x\ny"));
    // Now the caret is already at 0, so only the change is reported, even though the text is the
    // same as before.
    QCOMPARE(r.log, QStringList({"Change(x\r\ny)"}));
}

void tst_RichTextBox::selectionDirectionRoundTrip()
{
    RichTextBox box;
    box.setText(QStringLiteral("one\r\ntwo"));
    // The anchor comes first and the caret second, so this is a selection dragged backwards. The
    // start is the smaller of the two, 1, and the length 7 - 1 = 6.
    box.setSelection({7, 1});
    QCOMPARE(box.selStart(), 1);
    QCOMPARE(box.selLength(), 6);
    const RichTextBox::Selection s = box.selection();
    QCOMPARE(s.anchor, 7);
    QCOMPARE(s.position, 1);
    // The selection is moved away first, so that putting it back has something to do.
    box.setSelStart(0);
    box.setSelection(s);
    // Start and length alone can't tell which end the caret is on, so the cursor inside is
    // checked. The line break is one position there: 7 in the box's count is 6 in the document's.
    QCOMPARE(RichTextBoxProbe::textCursor(box).position(), box.toDocPos(1));
    QCOMPARE(RichTextBoxProbe::textCursor(box).anchor(), box.toDocPos(7));
}

void tst_RichTextBox::keysChangedAndCancelled()
{
    RichTextBox box;
    Recorder r(&box);
    // A character changed in KeyPress is typed as changed.
    r.keyPress = [](int &a) { if (a == '[') a = '{'; };
    QTest::keyClick(&box, Qt::Key_BracketLeft, Qt::NoModifier);
    QCOMPARE(box.text(), QStringLiteral("{"));
    // A key cancelled in KeyDown types nothing and raises no KeyPress.
    r.log.clear();
    // Writing 0 into the key is how a listener cancels it.
    r.keyDown = [](int &k, int &) { if (k == 'Q') k = 0; };
    QTest::keyClick(&box, Qt::Key_Q);
    QCOMPARE(r.log, QStringList({"KeyDown(81,0)"}));
    QCOMPARE(box.text(), QStringLiteral("{"));
    // A key changed in KeyDown does the changed key's work: Enter turned into a letter.
    r.keyDown = [](int &k, int &) { if (k == vk::Return) k = 'M'; };
    // The listener turns Return into the M key. No Shift is held, so a small m is typed and no
    // line break.
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.text(), QStringLiteral("{m"));
    // Shift+Tab from X11 arrives as Backtab: Tab with Shift.
    r.log.clear();
    r.keyDown = nullptr;
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    // sendEvent delivers the event before it returns, so the log can be read on the next line.
    QApplication::sendEvent(&box, &backtab);
    // Only the first entry matters here; the 1 is the Shift bit. What the Tab goes on to do is
    // left open.
    QCOMPARE(r.log.first(), QStringLiteral("KeyDown(9,1)"));
}

void tst_RichTextBox::backspaceAndDeleteAcrossLineBreak()
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd"));
    // Position 4 is just after the LF, at the start of "cd".
    box.setSelStart(4);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("abcd"));
    QCOMPARE(box.selStart(), 2);
    box.setText(QStringLiteral("ab\r\ncd"));
    // Position 2 is just before the CR, so Delete must take both characters of the break.
    box.setSelStart(2);
    Recorder r(&box);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("abcd"));
    QCOMPARE(box.selStart(), 2);
    // The caret stays where it was, so there is no selection report. Unlike Backspace, Delete
    // raises no KeyPress.
    QCOMPARE(r.log, QStringList({"KeyDown(46,0)", "Change(abcd)"}));
}

void tst_RichTextBox::redrawGuardSurvivesFailure()
{
    RichTextBox box;
    QVERIFY(box.redrawOn());
    try {
        // The guards nest: leaving the inner one must not turn redrawing on while the outer one
        // still stands.
        RichTextBox::RedrawOff outer(&box);
        {
            RichTextBox::RedrawOff inner(&box);
            QVERIFY(!box.redrawOn());
        }
        QVERIFY(!box.redrawOn());
        QVERIFY(!RichTextBoxProbe::viewport(box)->updatesEnabled());
        // Leaving through an exception runs the outer guard's destructor as the stack unwinds, and
        // that is what has to turn redrawing on again.
        throw std::runtime_error("fails inside");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(box.redrawOn());
    // Both are checked: what the box says of itself, and whether the view that does the painting
    // takes updates again.
    QVERIFY(RichTextBoxProbe::viewport(box)->updatesEnabled());
}

void tst_RichTextBox::formatChangesInQuietScopeReportNothing()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc\r\ndef"));
    Recorder r(&box);
    {
        RichTextBox::QuietScope quiet(&box);
        QTextCursor c(RichTextBoxProbe::document(box));
        // These are document positions, where the break is one character at 3. The range 1 to 5
        // takes in "bc", the break and "d", so the format crosses from one block into the next.
        c.setPosition(1);
        c.setPosition(5, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(Qt::red);
        // QTextDocument signals a format change through contentsChange just as it does an edit, so
        // the box has to tell the two apart or stay quiet.
        c.mergeCharFormat(f);
    }
    // Checked after the scope has ended, so a report merely held back and delivered at its end
    // would fail the test too.
    QVERIFY(r.log.isEmpty());
    QCOMPARE(box.text(), QStringLiteral("abc\r\ndef"));
}

void tst_RichTextBox::textFollowsEveryKindOfEdit()
{
    // The text the box hands out is kept up to date edit by edit; it must always equal the
    // document's own text, whatever changed it.
    RichTextBox box;
    // The fixed seed gives the same steps on every run, so a failure can be repeated.
    QRandomGenerator rng(20261219);
    // The pieces mix plain text with a full break, a lone LF, a lone CR, U+2029 and the empty
    // string, so both the normalising and the edit that may do nothing come up.
    const QStringList pieces = {"a", "wait 50", "\r\n", "\n\t{", "}\r", "\u00e9\u2029x", ""};
    box.setText(QStringLiteral("game_manager\r\n{\r\n}"));
    for (int step = 0; step < 600; ++step) {
        const int len = box.textLength();
        // The bound is exclusive, so len + 1 lets the position be the very end and keeps the call
        // valid when the text is empty.
        const int a = int(rng.bounded(len + 1));
        const int b = int(rng.bounded(len + 1));
        box.setSelStart(qMin(a, b));
        box.setSelLength(qAbs(a - b));
        // Eight equal chances: writing text takes two of them, the other kinds of edit one each,
        // with 7 going to the default.
        switch (rng.bounded(8)) {
        case 0:
        case 1:
            box.setSelText(pieces.at(int(rng.bounded(pieces.size()))));
            break;
        case 2:
            QTest::keyClick(&box, Qt::Key_Backspace);
            break;
        case 3:
            QTest::keyClick(&box, Qt::Key_Delete);
            break;
        case 4:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case 5: // a rich edit of the same length as the selection
            // The length is the same in the document's count, where a break is one character. A
            // selection of b, a break and c becomes "zzz": the document keeps its length, but the
            // box's text gets one shorter. Comparing document lengths would miss this edit.
            RichTextBoxProbe::editSelection(box, [](QTextCursor &c) { c.insertText(QString(c.selectedText().size(), QLatin1Char('z'))); });
            break;
        case 6: { // a format change only
            RichTextBoxProbe::recolourQuietly(box, qMin(a, b), qMax(a, b), step % 2 ? Qt::red : Qt::blue);
            break;
        }
        default: { // a change from outside the pipeline
            QTextCursor c(RichTextBoxProbe::document(box));
            // A QTextCursor counts in document positions, so the box's position has to be
            // converted first.
            c.setPosition(box.toDocPos(a));
            c.insertText(QStringLiteral("x"));
            break;
        }
        }
        // Compared after each step, so a failure points to the edit that caused it.
        QCOMPARE(box.text(), RichTextBoxProbe::documentText(box));
        QCOMPARE(box.textLength(), int(box.text().size()));
    }
    RichTextBoxProbe::replaceAll(box, [](QTextCursor &c) { c.insertText(QStringLiteral("one\ntwo")); });
    QCOMPARE(box.text(), QStringLiteral("one\r\ntwo"));
}

void tst_RichTextBox::menuShortcutsReachTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("boxTakesIt");
    QTest::newRow("Ctrl+Y goes to the menu") << int(Qt::Key_Y) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+S goes to the menu") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
    QTest::newRow("F3 goes to the menu") << int(Qt::Key_F3) << 0 << false;
    QTest::newRow("Ctrl+Z is the box's") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true;
    QTest::newRow("Delete is the box's") << int(Qt::Key_Delete) << 0 << true;
    QTest::newRow("a letter is the box's") << int(Qt::Key_A) << 0 << true;
}

void tst_RichTextBox::menuShortcutsReachTheMenu()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, boxTakesIt);
    // A letter key alone carries its small letter as text, as a real press would: Key_A gives "a".
    // With a modifier, or for F3 and Delete, the text stays empty.
    const QString text = (key >= Qt::Key_A && key <= Qt::Key_Z && mods == 0) ? QString(QChar(key).toLower()) : QString();
    RichTextBox box;
    // Qt sends ShortcutOverride before it looks for a shortcut. A widget that accepts it gets the
    // key as an ordinary press; if nobody does, the menu's shortcut fires.
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(mods), text);
    // A new event starts out accepted. Clearing that first makes the flag below tell what the box
    // decided.
    overrideEvent.ignore();
    QApplication::sendEvent(&box, &overrideEvent);
    QCOMPARE(overrideEvent.isAccepted(), boxTakesIt);
}

// Every character that the document or its layout takes as a line or paragraph break is a line
// break of the box's text, whichever way it comes in; other characters stay as they are.
void tst_RichTextBox::lineBreakCharacters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("ch");
    QTest::addColumn<bool>("breaks");
    // QTextDocument uses U+FDD0 and U+FDD1 as frame marks, and its plain text shows them as line
    // ends. U+FDD2 is their neighbour, there to catch a range drawn one too wide.
    const struct {
        const char *name;
        int ch;
        bool breaks;
    } chars[] = {
        {"LF", 0x0A, true}, {"CR", 0x0D, true}, {"U+2028", 0x2028, true}, {"U+2029", 0x2029, true},
        {"U+FDD0", 0xFDD0, true}, {"U+FDD1", 0xFDD1, true},
        {"VT", 0x0B, false}, {"FF", 0x0C, false}, {"NEL", 0x85, false}, {"U+FDD2", 0xFDD2, false},
    };
    // Four ways in times ten characters give forty rows.
    for (const char *how : {"typed", "pasted", "set", "written over the selection"}) {
        for (const auto &c : chars)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(how), QLatin1String(c.name))))
                << QString::fromLatin1(how) << c.ch << c.breaks;
    }
}

void tst_RichTextBox::lineBreakCharacters()
{
    QFETCH(QString, how);
    QFETCH(int, ch);
    QFETCH(bool, breaks);
    const QString c = QString(QChar(char16_t(ch)));
    RichTextBox box;
    box.setText(QStringLiteral("ab"));
    box.setSelStart(1);
    if (how == QLatin1String("typed")) {
        if (ch < 0x20) // control characters other than the line ends type nothing
            QSKIP("typing a control character inserts nothing");
        // There is no Qt key code here, so the box can learn the character only from the event's
        // text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(&box, &press);
    } else if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(c);
        // Shift+Insert is the paste key, so the character takes the same way as a user's paste.
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == QLatin1String("set")) {
        box.setText(QStringLiteral("a") + c + QStringLiteral("b"));
        box.setSelStart(2);
    } else {
        // The selection is empty here, so this inserts at position 1.
        box.setSelText(c);
    }
    const QString expected = breaks ? QStringLiteral("a\r\nb") : QStringLiteral("a") + c + QStringLiteral("b");
    QCOMPARE(box.text(), expected);
    QCOMPARE(RichTextBoxProbe::documentText(box), expected);
    QCOMPARE(box.textLength(), int(expected.size()));
    QCOMPARE(box.lineCount(), breaks ? 2 : 1);
    // With a break the text is a 0, CR 1, LF 2, b 3, so the second line starts at 3. Without one
    // there is no second line, hence -1.
    QCOMPARE(box.lineStart(1), breaks ? 3 : -1);
    // Positions after the character agree with the text.
    box.setSelStart(int(expected.size()) - 1);
    // If a character were a break in the document but counted as one character in the box, this
    // selection would miss the "b" by one.
    box.setSelLength(1);
    QCOMPARE(box.selText(), QStringLiteral("b"));
}

void tst_RichTextBox::selLengthNearIntMax_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expectLength");
    QTest::newRow("INT_MAX from 0") << 0 << INT_MAX << 9;
    // The text has 9 characters, so 7 are left from 2. Adding the start to INT_MAX would overflow
    // an int, so the length has to be cut to what is left before any sum is made.
    QTest::newRow("INT_MAX from 2") << 2 << INT_MAX << 7;
    QTest::newRow("INT_MAX - 1 from the end") << 9 << INT_MAX - 1 << 0;
    QTest::newRow("INT_MAX - 3 from 5") << 5 << INT_MAX - 3 << 4;
    QTest::newRow("INT_MIN") << 5 << INT_MIN << 0;
}

void tst_RichTextBox::selLengthNearIntMax()
{
    QFETCH(int, start);
    QFETCH(int, length);
    RichTextBox box;
    box.setText(QStringLiteral("abc\r\ndefg"));
    box.setSelStart(start);
    box.setSelLength(length);
    QCOMPARE(box.selStart(), start);
    QTEST(box.selLength(), "expectLength");
    // The selection is collapsed to its start again, because the second setter must cut lengths by
    // the same rule as the first.
    box.setSelStart(start);
    box.setSelLengthKeepingCr(length);
    QTEST(box.selLength(), "expectLength");
}

// Keys that the US layout has no code for raise KeyDown and KeyUp with the code a Windows layout
// gives them, and still type their character.
void tst_RichTextBox::keysWithoutUsKeyCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keyCode");
    QTest::newRow("u umlaut (German VK_OEM_1)") << int(Qt::Key_Udiaeresis) << QStringLiteral("\u00fc") << 0xBA;
    // Small and capital letter come from the same key and so must give the same code; only the
    // typed text differs.
    QTest::newRow("capital U umlaut") << int(Qt::Key_Udiaeresis) << QStringLiteral("\u00dc") << 0xBA;
    QTest::newRow("o umlaut (German VK_OEM_3)") << int(Qt::Key_Odiaeresis) << QStringLiteral("\u00f6") << 0xC0;
    QTest::newRow("sharp s (German VK_OEM_4)") << int(Qt::Key_ssharp) << QStringLiteral("\u00df") << 0xDB;
    // The expected code is that of the key which carries the character on its layout, here the
    // digit key 2, and not one made from the character itself.
    QTest::newRow("e acute (French 2 key)") << int(Qt::Key_Eacute) << QStringLiteral("\u00e9") << int('2');
    QTest::newRow("section (German Shift+3)") << int(Qt::Key_section) << QStringLiteral("\u00a7") << int('3');
    QTest::newRow("no Qt key at all") << 0 << QStringLiteral("\u00ea") << 0xCA;
}

void tst_RichTextBox::keysWithoutUsKeyCode()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, keyCode);
    // Recorder doesn't take key-up reports, so this listener notes both directions. It leaves the
    // codes unchanged, so the key goes on to type its text.
    class Keys : public RichTextBoxEvents
    {
    public:
        void rtbKeyDown(int &k, int &) override { downs << k; }
        void rtbKeyUp(int &k, int &) override { ups << k; }
        QList<int> downs;
        QList<int> ups;
    } keys;
    RichTextBox box;
    box.setListener(&keys);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &release);
    // The lists are compared whole, so a second report for one press would fail as well.
    QCOMPARE(keys.downs, QList<int>{keyCode});
    QCOMPARE(keys.ups, QList<int>{keyCode});
    QCOMPARE(box.text(), text);
    // The box is left without a listener before the locals are destroyed.
    box.setListener(nullptr);
}

// A selection may end between a CR and its LF when asked to (BackTab's line selection): it takes
// in the CR until the selection or the text changes.
void tst_RichTextBox::selectionEndingAfterCr()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc\r\nd"));
    box.setSelStart(0);
    // In "abc\r\nd" the CR is at 3 and the LF at 4, so an end of 4 cuts the break in two. The
    // document has one position for the whole break and can't express that end, so it has to be
    // remembered beside the cursor.
    box.setSelLengthKeepingCr(4);
    QCOMPARE(box.selLength(), 4);
    QCOMPARE(box.selText(), QStringLiteral("abc\r"));
    const RichTextBox::Selection sel = box.selection();
    QCOMPARE(sel.position, 4);
    box.setSelStart(1);
    box.setSelection(sel); // put back exactly
    QCOMPARE(box.selLength(), 4);
    // Writing over it keeps the line break.
    box.setSelText(QStringLiteral("x"));
    // Four characters were selected but only "abc" is replaced. Taking the CR as well would leave
    // half a break behind.
    QCOMPARE(box.text(), QStringLiteral("x\r\nd"));
    QCOMPARE(box.selLength(), 0);
    QCOMPARE(box.selStart(), 1);
    // The plain setter keeps its rule: such an end snaps back before the CR.
    box.setSelStart(0);
    // In "x\r\nd" the end 2 lies between CR 1 and LF 2 and goes back to 1, so only the x is
    // selected.
    box.setSelLength(2);
    QCOMPARE(box.selLength(), 1);
}

// Colour runs in CR LF positions reach the characters they name, over line breaks too, without a
// report and without moving the selection; the shown colours read them back line by line.
void tst_RichTextBox::foregroundRunsAndShownColours()
{
    RichTextBox box;
    // Positions: abc 0 to 2, break 3 and 4, d 5, e 6, break 7 and 8, the empty line's break 9 and
    // 10, f 11, g 12, h 13.
    box.setText(QStringLiteral("abc\r\nde\r\n\r\nfgh"));
    box.setSelStart(1);
    box.setSelLength(5);
    Recorder r(&box);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // "bc", its line break and "d" red; then "e" .. "f" blue (over the empty line), and "h" red.
    box.applyForeground({{1, 5, red}, {6, 6, blue}, {13, 1, red}});
    QVERIFY(r.log.isEmpty());
    QCOMPARE(box.selStart(), 1);
    QCOMPARE(box.selLength(), 5);
    // Writes one letter per character instead of one per piece, so the comparison doesn't depend
    // on how a stretch of one colour is split up.
    auto colours = [&](int line) {
        QString out;
        for (const RichTextBox::ShownColour &p : box.shownForeground(line))
            out += QString(p.length, p.colour == red ? QLatin1Char('r') : p.colour == blue ? QLatin1Char('b') : QLatin1Char('-'));
        return out;
    };
    QCOMPARE(colours(0), QStringLiteral("-rr"));
    QCOMPARE(colours(1), QStringLiteral("rb"));
    // A line without characters has no pieces, even though the blue run passed over its break.
    QCOMPARE(colours(2), QString());
    QCOMPARE(colours(3), QStringLiteral("b-r"));
    // readLines hands over the same lines with their starts and texts.
    QStringList seen;
    // The last line asked for may lie past the end; reading stops at the last line there is.
    box.readLines(1, 99, [&](const RichTextBox::LineRead &l) {
        QString shown;
        for (const RichTextBox::ShownColour &p : l.shown)
            shown += QString::number(p.length);
        seen << QStringLiteral("%1@%2:%3/%4").arg(l.line).arg(l.start).arg(l.text.toString(), shown);
    });
    QCOMPARE(seen, QStringList({"1@5:de/11", "2@9:/", "3@11:fgh/111"}));
    QCOMPARE(box.text(), QStringLiteral("abc\r\nde\r\n\r\nfgh"));
}

// Colours given in one large batch show and read back exactly as the same colours given a few at a
// time: the shown colours, the selection's colour, RTF, the painted text, and after an edit and a
// colour set by the user.
void tst_RichTextBox::largeColourBatchReadsAsSmallOnes()
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("word%1 more text").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 160, 0);
    std::vector<RichTextBox::ColourRun> runs;
    for (int i = 0; i < 60; ++i) {
        // The space after the number matters: without it "word1" could also match the start of
        // "word10".
        const int start = text.indexOf(QStringLiteral("word%1 ").arg(i));
        runs.push_back({start, 4, red});
        // Later runs win where they overlap. In "word7 more" the red covers "word", then the green
        // takes "rd7 more", which leaves only "wo" red.
        runs.push_back({start + 2, 8, green}); // over part of the red and the space after
    }
    runs.push_back({0, 40, red}); // over two lines and their break, over the runs before
    QWidget window;
    // Both boxes share one window and have the same size, so their painted pixels can be counted
    // against each other.
    RichTextBox large(&window);
    RichTextBox small(&window);
    large.setGeometry(0, 0, 400, 300);
    small.setGeometry(0, 300, 400, 300);
    window.resize(400, 600);
    window.show();
    // Painting needs a window that is really on the screen, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    large.setText(text);
    small.setText(text);
    large.applyForeground(runs);
    // The 121 runs go in as 17 groups of seven and a last one of two, which the minimum cuts to
    // size. The order is kept, so overlaps come out as in the large batch.
    for (size_t i = 0; i < runs.size(); i += 7)
        small.applyForeground(std::vector<RichTextBox::ColourRun>(runs.begin() + long(i), runs.begin() + long(qMin(runs.size(), i + 7))));
    auto shown = [](const RichTextBox &box) {
        QStringList out;
        for (int l = 0; l < box.lineCount(); ++l) {
            QString line;
            for (const RichTextBox::ShownColour &p : box.shownForeground(l))
                line += QStringLiteral("%1:%2 ").arg(p.length).arg(p.colour, 0, 16);
            out << line;
        }
        return out;
    };
    QCOMPARE(shown(large), shown(small));
    // The painted text shows the colours.
    auto pixels = [](RichTextBox &box, QRgb colour) {
        // Smoothed letter edges blend into the background and don't match exactly. The count is
        // therefore no fixed number, only one that must agree between the two boxes.
        const QImage img = RichTextBoxProbe::viewport(box)->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == colour;
        return n;
    };
    // Without this, two boxes that paint no green at all would agree on zero and pass.
    QVERIFY(pixels(large, green) > 0);
    QCOMPARE(pixels(large, green), pixels(small, green));
    QCOMPARE(pixels(large, red), pixels(small, red));
    // The selection's colour and RTF.
    for (RichTextBox *box : {&large, &small}) {
        // The two letters selected are the "wo" in front of the green, so the selection has a
        // single colour to report.
        box->setSelStart(int(text.indexOf(QStringLiteral("word7 "))));
        box->setSelLength(2);
    }
    QCOMPARE(large.selFormat(RichTextBox::SelFormat::Color), small.selFormat(RichTextBox::SelFormat::Color));
    QVERIFY(!large.selFormat(RichTextBox::SelFormat::Color).isNull());
    QCOMPARE(large.selRtf(), small.selRtf());
    // An edit inside a coloured line, then a colour the user sets.
    for (RichTextBox *box : {&large, &small}) {
        box->setSelStart(int(text.indexOf(QStringLiteral("word9 "))) + 3);
        box->setSelText(QStringLiteral("xy"));
        box->setSelStart(int(text.indexOf(QStringLiteral("word20 "))));
        box->setSelLength(9);
        QVERIFY(box->setSelFormat(RichTextBox::SelFormat::Color, 0xFF0000u));
    }
    QCOMPARE(shown(large), shown(small));
    QCOMPARE(large.rtf(), small.rtf());
}

// A text just set shows one colour throughout, whatever the text before it showed, and every change
// after that (a few colours, a colour over the whole text, an edit, a colour the user sets) shows
// in the colours read back, also when a large batch of colours follows it.
void tst_RichTextBox::shownColoursOfANewTextFollowItsChanges_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("just set") << "";
    QTest::newRow("set over a coloured text") << "colouredBefore";
    QTest::newRow("a few colours") << "few";
    QTest::newRow("a colour over the whole text") << "whole";
    QTest::newRow("a colour over the whole text, then a few") << "whole few";
    QTest::newRow("an edit") << "edit";
    QTest::newRow("a colour the user sets") << "user";
}

void tst_RichTextBox::shownColoursOfANewTextFollowItsChanges()
{
    QFETCH(QString, steps);
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("line%1 some text").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 160, 0);
    const QRgb blue = qRgb(0, 0, 255);
    RichTextBox box;
    if (steps.contains(QLatin1String("colouredBefore"))) {
        box.setText(text);
        box.applyForeground({{0, int(text.size()), red}});
        // The caret's place matters: the next text set takes the format the caret stood in, so
        // this one must come out red throughout.
        box.setSelStart(7); // the caret in red text
    }
    box.setText(text);
    const QStringList asSet = box.lineCount() > 0 ? RichTextBoxProbe::settledForeground(box) : QStringList();
    for (const QString &line : asSet) {
        // Each piece is written with one space after it, so counting spaces counts pieces.
        QCOMPARE(line.count(QLatin1Char(' ')), 1); // one piece of one format a line
        // in the format the caret stood in
        QCOMPARE(line.endsWith(QStringLiteral(":%1 ").arg(qint64(red), 0, 16)), steps.contains(QLatin1String("colouredBefore")));
    }
    // Set once more, so the steps start from a text just set and not from one whose colours have
    // already been read through the probe.
    box.setText(text);
    // An empty list gives no steps, and "colouredBefore" matches no branch below, since its work
    // was done above.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("few"))
            box.applyForeground({{1, 2, blue}, {int(text.indexOf(QStringLiteral("line3 "))), 3, blue}});
        else if (step == QLatin1String("whole"))
            box.applyForeground({{0, int(text.size()), green}});
        else if (step == QLatin1String("edit")) {
            box.setSelStart(int(text.indexOf(QStringLiteral("line2 "))) + 2);
            box.setSelText(QStringLiteral("xy"));
        } else if (step == QLatin1String("user")) {
            box.setSelStart(3);
            // Each line has 15 characters and a break of two, so the end, 33, falls between CR 32
            // and LF 33 and goes back to 32. The colour covers the rest of the first line and all
            // of the second.
            box.setSelLength(30);
            QVERIFY(box.setSelFormat(RichTextBox::SelFormat::Color, 0xFF0000u));
        }
    }
    // A large batch over every line, leaving most characters as they were.
    std::vector<RichTextBox::ColourRun> runs;
    for (int l = 0; l < box.lineCount(); ++l) {
        // The starts are asked from the box, because an edit among the steps may have shifted the
        // later lines.
        const int start = box.lineStart(l);
        runs.push_back({start + 5, 1, red});
        runs.push_back({start + 8, 2, green});
    }
    // Forty lines give 80 runs. The check makes sure the batch stays a large one if the number of
    // lines is ever lowered.
    QVERIFY(runs.size() >= 64);
    box.applyForeground(runs);
    // The shown colours are collected in full before the probe is asked for the settled ones, so
    // the probe can't influence what is being tested.
    QStringList shown;
    for (int l = 0; l < box.lineCount(); ++l) {
        QString line;
        for (const RichTextBox::ShownColour &p : box.shownForeground(l))
            line += QStringLiteral("%1:%2 ").arg(p.length).arg(p.colour, 0, 16);
        shown << line;
    }
    QCOMPARE(shown, RichTextBoxProbe::settledForeground(box));
}

// A text set over one scrolled to its end shows from its top, the caret at its start, and the view
// scrolls over all of it.
void tst_RichTextBox::newTextShowsFromItsTop()
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(text);
    box.setSelStart(int(text.size()));
    // Runs the event loop for a moment, so layout and scrolling that are still pending take place.
    QTest::qWait(1);
    QScrollBar *bar = RichTextBoxProbe::verticalScrollBar(box);
    // Makes sure the view really was scrolled far down; otherwise a bar at 0 later on would prove
    // nothing.
    QVERIFY(bar->value() > 1000);
    box.setText(text + QStringLiteral("\r\nmore"));
    QTest::qWait(1);
    QCOMPARE(box.selStart(), 0);
    QCOMPARE(box.selLength(), 0);
    QCOMPARE(bar->value(), 0);
    // The new text has 2001 lines, so the bar must reach beyond 1951. The 50 allows for the lines
    // that fit into the view at once.
    QVERIFY(bar->maximum() > box.lineCount() - 50); // the range takes in every line
    QCOMPARE(box.visibleLines().first, 0);
}

// The view inside the box takes the box's palette, font, size and focus.
void tst_RichTextBox::viewFollowsTheBox()
{
    QWidget window;
    RichTextBox box(&window);
    box.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPalette p = box.palette();
    p.setColor(QPalette::Base, QColor(1, 2, 3));
    box.setPalette(p);
    QWidget *view = RichTextBoxProbe::viewport(box);
    // The viewport is a separate widget inside the box, so the colour has to reach it there and
    // not only the box.
    QCOMPARE(view->palette().color(QPalette::Base), QColor(1, 2, 3));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(20);
    box.setTextFont(f);
    QCOMPARE(box.textFont().pointSize(), 20);
    QCOMPARE(view->font().pointSize(), 20);
    // The viewport's parent is the scrolling view itself, which must fill the whole box.
    QCOMPARE(view->parentWidget()->size(), box.size());
    box.setFocus();
    QVERIFY(box.hasFocus());
    // The box says it has the focus while the widget that really holds it is one inside the box,
    // since a widget doesn't count as its own ancestor. Keys sent to the window therefore go to
    // the inner view.
    QVERIFY(box.isAncestorOf(QApplication::focusWidget()));
}

// Supplies a main with a QApplication, which widgets need. The moc output has to be included below
// it, because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_RichTextBox)
#include "tst_richtextbox.moc"
