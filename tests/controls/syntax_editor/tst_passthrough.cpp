/*
 * Checks the members of VEXA_RTBSyntax that expose its inner text box: searching, selection and
 * formats, stored properties, RTF, files, length limit and printing. Most tests set a text, place
 * the selection with setSelStart and setSelLength, call one member and read the result back
 * through the same selection. Refused calls are expected to throw ControlError with a given number
 * and to leave the earlier state as it was. Positions count CR and LF as one character each, so
 * offsets after a line break include both.
 */
#include "controls/syntax_editor/ControlError.h"
#include "support/RecordingEvents.h"
#include "controls/syntax_editor/EditorBox.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include "platform/FileSizeLimit.h"

#include <QtTest>
#include <QPrinter>

namespace {

using Counter = RecordingEvents;

} // namespace

class tst_PassThrough : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void find_data();
    void find();
    void findWithoutRangeSearchesSelection();
    void designModeErrors_data();
    void designModeErrors();
    void fontIsHeldByReference();
    void foreColorOnlyStored();
    void hWndReadsTheBoxHandle();
    void designerWritesReportTheirKey();
    void textWriteRecoloursAndRaisesChange();
    void invalidValuesAreRefused_data();
    void invalidValuesAreRefused();
    void rtfRoundTripKeepsTextColoursAndFormats();
    void selRtfReplacesSelectionAsAChange();
    void malformedRtf_data();
    void malformedRtf();
    void plainTextRtfValue();
    void saveAndLoadFile();
    void loadMissingFileFails();
    void saveFileFailsOnAShortWrite_data();
    void saveFileFailsOnAShortWrite();
    void enabledIsTheControlsOwnState();
    void maxLengthLimitsTypingOnly();
    void spanAndUpTo();
    void selPrintToPdf();

private:
    // Made anew by init for every data row, so properties set in one test do not carry over.
    VEXA_RTBSyntax *ed = nullptr;
    Counter *events = nullptr;
};

void tst_PassThrough::init()
{
    ed = new VEXA_RTBSyntax;
    events = new Counter;
    ed->setEvents(events);
}

void tst_PassThrough::cleanup()
{
    // The editor is deleted before the receiver it points to.
    delete ed;
    delete events;
}

void tst_PassThrough::find_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    // Option bits that are added together: 2 is whole word, 4 is match case and 8, added by the
    // test itself, is no highlight. So 6 asks for whole word and case.
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("expected");
    // "ABC" 0-2, CR LF 3-4, "wait" 5-8, "abc" 10-12, CR LF 13-14, "abcd" 15-18, "set" 20-22
    QTest::newRow("ignores case") << "abc" << QVariant(0) << QVariant(22) << 0 << 0;
    // "ABC" at 0 differs in case, so the first match is the one at 10.
    QTest::newRow("match case") << "abc" << QVariant(0) << QVariant(22) << 4 << 10;
    // The search starts past the "a" at 10, and the "abc" at 15 is part of "abcd", so nothing is
    // left.
    QTest::newRow("whole word skips abcd") << "abc" << QVariant(11) << QVariant(22) << 2 << -1;
    QTest::newRow("whole word and case") << "abc" << QVariant(1) << QVariant(22) << 6 << 10;
    QTest::newRow("range end excludes a match") << "set" << QVariant(0) << QVariant(22) << 0 << -1;
    // The end is exclusive: "set" covers 20 to 22 and fits only when the end is 23, the length of
    // the text.
    QTest::newRow("range end at the text end") << "set" << QVariant(0) << QVariant(23) << 0 << 20;
    QTest::newRow("start after a line break") << "abc" << QVariant(5) << QVariant() << 0 << 10;
    // The match starts at the "C" at 2 and runs over both line break characters to the "w" at 5.
    QTest::newRow("across CR LF") << "C\r\nw" << QVariant(0) << QVariant() << 0 << 2;
    QTest::newRow("not found") << "gotomarker" << QVariant(0) << QVariant() << 0 << -1;
    QTest::newRow("empty text") << "" << QVariant(0) << QVariant() << 0 << -1;
}

void tst_PassThrough::find()
{
    QFETCH(QString, what);
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(int, options);
    QFETCH(int, expected);
    ed->setText(QStringLiteral("ABC\r\nwait abc\r\nabcd set"));
    // No row expects a match at 3, so a start still at 3 means that the selection was not moved.
    ed->setSelStart(3);
    const int got = ed->Find(what, start, end, options);
    QCOMPARE(got, expected);
    if (got >= 0) {
        QCOMPARE(ed->SelStart(), got);
        QCOMPARE(ed->SelLength(), int(what.size()));
    } else {
        QCOMPARE(ed->SelStart(), 3); // the selection stays
        QCOMPARE(ed->SelLength(), 0);
    }
    // With "no highlight" the selection never moves.
    ed->setSelStart(3);
    QCOMPARE(ed->Find(what, start, end, options | 8), expected);
    QCOMPARE(ed->SelStart(), 3);
}

void tst_PassThrough::findWithoutRangeSearchesSelection()
{
    ed->setText(QStringLiteral("wait wait wait"));
    ed->setSelStart(6);
    ed->setSelLength(8);
    // The selection covers 6 to 13. It begins inside the second "wait", so the first complete one
    // within it is at 10.
    QCOMPARE(ed->Find(QStringLiteral("wait")), 10);
    ed->setSelStart(11);
    // From 11 on only "ait" is left.
    QCOMPARE(ed->Find(QStringLiteral("wait")), -1);
}

void tst_PassThrough::designModeErrors_data()
{
    QTest::addColumn<int>("member");
    // One row for each branch of the two switches in the test; the last index, 5, falls to their
    // default. A new member needs a case in both and a higher bound here.
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

void tst_PassThrough::designModeErrors()
{
    QFETCH(int, member);
    ed->setText(QStringLiteral("abc"));
    // Set after the text, so there is a known value to compare once the write has been refused.
    ed->setUserMode(false);
    auto read = [&]() {
        switch (member) {
        case 0: (void)ed->SelStart(); break;
        case 1: (void)ed->SelLength(); break;
        case 2: (void)ed->SelText(); break;
        case 3: (void)ed->SelBold(); break;
        case 4: (void)ed->TextRTF(); break;
        default: (void)ed->SelTabs(0); break;
        }
    };
    auto write = [&]() {
        switch (member) {
        case 0: ed->setSelStart(1); break;
        case 1: ed->setSelLength(1); break;
        case 2: ed->setSelText(QStringLiteral("x")); break;
        case 3: ed->setSelBold(true); break;
        case 4: ed->setTextRTF(QStringLiteral("{\\rtf1 x}")); break;
        default: ed->setSelTabs(0, 720); break;
        }
    };
    try {
        read();
        // Reached only when nothing was thrown. QFAIL returns from the test and throws no
        // ControlError, so the handler below cannot hide the failure.
        QFAIL("a read in design mode must fail");
    } catch (const ControlError &e) {
        QCOMPARE(e.Number, 394);
    }
    try {
        write();
        QFAIL("a write in design mode must fail");
    } catch (const ControlError &e) {
        QCOMPARE(e.Number, 383);
    }
    QCOMPARE(ed->Text(), QStringLiteral("abc")); // the box is not touched
    // The same two calls must now pass, which ties the errors to design mode and not to the
    // arguments; an exception here would fail the test.
    ed->setUserMode(true);
    write();
    read();
}

void tst_PassThrough::fontIsHeldByReference()
{
    QSignalSpy reports(ed, &VEXA_RTBSyntax::propertyChanged);
    const std::shared_ptr<StdFont> f = ed->Font();
    // Changing the shared font object restyles the box at once but is not reported as a property
    // change; only assigning a font through setFont is.
    f->setSize(21);
    QCOMPARE(boxOf(ed)->font().pointSizeF(), 21.0);
    QCOMPARE(reports.count(), 0);
    auto other = std::make_shared<StdFont>(QFont(QStringLiteral("Monospace"), 12));
    ed->setFont(other);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.first().first().toString(), QStringLiteral("Font"));
    other->setBold(true);
    QVERIFY(boxOf(ed)->font().bold());
    // After setFont the box follows the new object alone, so it stays at 12 points.
    f->setSize(30); // the old object no longer drives the box
    QCOMPARE(boxOf(ed)->font().pointSizeF(), 12.0);
}

void tst_PassThrough::foreColorOnlyStored()
{
    ed->setText(QStringLiteral("abc"));
    ed->setSelStart(0);
    ed->setSelLength(3);
    // Read with the whole text selected, so a colour applied to any part of it would alter the
    // later reading.
    const QVariant before = ed->SelColor();
    ed->setForeColor(255);
    QCOMPARE(ed->ForeColor(), quint32(255));
    QCOMPARE(ed->SelColor(), before);
}

void tst_PassThrough::hWndReadsTheBoxHandle()
{
    const qint32 h = ed->hWnd();
    QVERIFY(h != 0);
    // The write is accepted without an error but has no effect on the value read back.
    ed->setHWnd(1234);
    QCOMPARE(ed->hWnd(), h);
    VEXA_RTBSyntax other;
    QVERIFY(other.hWnd() != h);
}

void tst_PassThrough::designerWritesReportTheirKey()
{
    QSignalSpy reports(ed, &VEXA_RTBSyntax::propertyChanged);
    ed->setLocked(true);
    ed->setHideSelection(false);
    ed->setFilename(QStringLiteral("x.rtf"));
    ed->setMaxLength(10);
    ed->setText(QStringLiteral("t"));
    QStringList keys;
    for (const auto &r : reports)
        keys << r.first().toString();
    // One report per write, in the order of the writes. The key is not always the member's name:
    // setFilename reports "FileName".
    QCOMPARE(keys, QStringList({"Locked", "HideSelection", "FileName", "MaxLength", "Text"}));
    QVERIFY(ed->Locked());
    QVERIFY(!ed->HideSelection());
}

void tst_PassThrough::invalidValuesAreRefused_data()
{
    QTest::addColumn<QString>("property");
    // 64 bits wide because one column carries both -1 and 0x800000FF, which does not fit a signed
    // 32-bit number. The test narrows it to the type each setter takes.
    QTest::addColumn<qint64>("value");
    QTest::newRow("BorderStyle 2") << "BorderStyle" << qint64(2);
    QTest::newRow("BorderStyle -1") << "BorderStyle" << qint64(-1);
    QTest::newRow("MousePointer 16") << "MousePointer" << qint64(16);
    QTest::newRow("MousePointer -1") << "MousePointer" << qint64(-1);
    QTest::newRow("MousePointer 98") << "MousePointer" << qint64(98);
    // Beyond the system colours (the high bit with an index past the table).
    QTest::newRow("BackColor system colour 0xFF") << "BackColor" << qint64(0x800000FF);
}

// An invalid value raises "Invalid property value" (380) and changes nothing.
void tst_PassThrough::invalidValuesAreRefused()
{
    QFETCH(QString, property);
    QFETCH(qint64, value);
    // Valid values that differ from the refused ones, so a setter that stored its argument before
    // throwing would be noticed.
    ed->setBorderStyle(1);
    ed->setMousePointer(2);
    ed->setBackColor(0xFFFFFF);
    // Stays 0 if nothing is thrown, and then the comparison with the error number fails.
    int number = 0;
    try {
        if (property == QLatin1String("BorderStyle"))
            ed->setBorderStyle(qint32(value));
        else if (property == QLatin1String("MousePointer"))
            ed->setMousePointer(qint32(value));
        else
            ed->setBackColor(quint32(value));
    } catch (const ControlError &e) {
        number = e.Number;
    }
    QCOMPARE(number, int(ControlError::InvalidPropertyValue));
    QCOMPARE(ed->BorderStyle(), 1);
    QCOMPARE(ed->MousePointer(), 2);
    QCOMPARE(ed->BackColor(), quint32(0xFFFFFF));
}

void tst_PassThrough::textWriteRecoloursAndRaisesChange()
{
    ed->setSyntax_CommentChar(QStringLiteral("//"));
    ed->setSyntax_StringChar(QStringLiteral("\""));
    ed->setSyntax_Delimiter(QStringLiteral(" "));
    // The blanks on both sides matter: a word is found in the list only with the delimiter before
    // and after it.
    ed->setSyntax_ReservedWords(QStringLiteral(" wait "));
    ed->setColorOf_ReservedWords(0x0000FF);
    ed->setColorOf_Normal(0x008000);
    // Reads a colour by selecting the characters, so every call moves the editor's selection.
    auto colourAt = [&](int start, int length) {
        ed->setSelStart(start);
        ed->setSelLength(length);
        return ed->SelColor();
    };
    events->changes = 0;
    ed->setText(QStringLiteral("wait x"));
    // At least one, since the colouring may raise further changes beside the write itself.
    QVERIFY(events->changes >= 1);
    QCOMPARE(colourAt(0, 4), QVariant(quint32(0x0000FF)));
    QCOMPARE(colourAt(5, 1), QVariant(quint32(0x008000)));
    // The same text written again is coloured again with the colours of now, and is one change.
    ed->setColorOf_ReservedWords(0xFF0000);
    events->changes = 0;
    // Writing an equal text must not be skipped as a change of nothing, or "wait" would keep its
    // earlier colour.
    ed->setText(QStringLiteral("wait x"));
    QVERIFY(events->changes >= 1);
    QCOMPARE(colourAt(0, 4), QVariant(quint32(0xFF0000)));
}

void tst_PassThrough::rtfRoundTripKeepsTextColoursAndFormats()
{
    // The Cyrillic letter has no place in code page 1252, which the RTF header names, so it
    // survives only if it is written as a Unicode escape.
    ed->setText(QStringLiteral("wait 50\r\n\"Gr\u00fc\u00dfe \u20ac \u0416\"\r\nend"));
    ed->setSelStart(0);
    ed->setSelLength(4);
    // The lowest byte is red: 0x000080 is red 128, green 0, blue 0, as the colour table must show.
    ed->setSelColor(0x000080);
    ed->setSelBold(true);
    // Line two starts at 9, after seven characters and CR LF, so this selects the quote and "Gr".
    // Indent, tabs and alignment set below belong to that paragraph.
    ed->setSelStart(9);
    ed->setSelLength(3);
    ed->setSelItalic(true);
    ed->setSelUnderline(true);
    ed->setSelIndent(360);
    ed->setSelTabCount(2);
    // Tab stops count from 0, so this is the second of the two just made.
    ed->setSelTabs(1, 1440);
    ed->setSelAlignment(2);
    const QString rtf = ed->TextRTF();
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1252")));
    // The colour goes into the colour table (the copy recolours its text by syntax on reading).
    QVERIFY(rtf.contains(QLatin1String("\\red128\\green0\\blue0")));

    VEXA_RTBSyntax copy;
    copy.setTextRTF(rtf);
    QCOMPARE(copy.Text(), ed->Text());
    copy.setSelStart(0);
    copy.setSelLength(4);
    QCOMPARE(copy.SelBold(), QVariant(true));
    copy.setSelStart(9);
    copy.setSelLength(3);
    QCOMPARE(copy.SelItalic(), QVariant(true));
    QCOMPARE(copy.SelUnderline(), QVariant(true));
    QCOMPARE(copy.SelIndent(), QVariant(360));
    QCOMPARE(copy.SelTabCount(), QVariant(2));
    QCOMPARE(copy.SelTabs(1), QVariant(1440));
    QCOMPARE(copy.SelAlignment(), QVariant(2));
    // A mixed selection reads as null.
    copy.setSelStart(0);
    // Six characters take in the bold "wait" and two that are not bold, so there is no single
    // value to give.
    copy.setSelLength(6);
    QVERIFY(copy.SelBold().isNull());
}

void tst_PassThrough::selRtfReplacesSelectionAsAChange()
{
    ed->setText(QStringLiteral("one two"));
    ed->setSelStart(4);
    ed->setSelLength(3);
    events->changes = 0;
    ed->setSelRTF(QStringLiteral("{\\rtf1\\ansi {\\b three}\\par four}"));
    // "two" at 4 to 6 is replaced, and \par comes out as CR LF.
    QCOMPARE(ed->Text(), QStringLiteral("one three\r\nfour"));
    QVERIFY(events->changes >= 1);
    ed->setSelStart(4);
    ed->setSelLength(5);
    QCOMPARE(ed->SelBold(), QVariant(true));
    // SelRTF reads back what it holds.
    const QString part = ed->SelRTF();
    VEXA_RTBSyntax other;
    other.setSelRTF(part);
    QCOMPARE(other.Text(), QStringLiteral("three"));
}

void tst_PassThrough::malformedRtf_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::newRow("unclosed") << "{\\rtf1 abc {\\b def";
    QTest::newRow("stray braces") << "{\\rtf1 a}}}}{{b";
    // A reader that called itself for every brace could run out of stack here.
    QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("x");
    // The first number is too large for 64 bits and the second for 32, so digits cannot simply be
    // added up in an integer.
    QTest::newRow("huge number") << "{\\rtf1 \\fs99999999999999999999 x\\u99999999999999 y}";
    QTest::newRow("bin past end") << "{\\rtf1 \\bin999999999 x}";
    QTest::newRow("cut in a hex escape") << "{\\rtf1 \\'";
    // The group marked \* has an unknown name, so its content must be skipped and not shown as
    // text; the colour values lie outside 0 to 255.
    QTest::newRow("unknown destinations") << "{\\rtf1 {\\*\\foo secret}{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red300\\green-5;}ok}";
}

// There is no agreed text for broken input, so none is compared. The editor has to return within
// five seconds, still write RTF afterwards, and take the same value through SelRTF.
void tst_PassThrough::malformedRtf()
{
    QFETCH(QString, rtf);
    QElapsedTimer t;
    t.start();
    ed->setTextRTF(rtf);
    QVERIFY(t.elapsed() < 5000);
    (void)ed->TextRTF();
    ed->setSelStart(0);
    ed->setSelRTF(rtf);
    QVERIFY(!ed->Text().contains(QLatin1String("secret")));
}

void tst_PassThrough::plainTextRtfValue()
{
    ed->setTextRTF(QStringLiteral("not rtf\nat all"));
    // Without the RTF header the value is taken as plain text, and its single LF becomes CR LF.
    QCOMPARE(ed->Text(), QStringLiteral("not rtf\r\nat all"));
}

void tst_PassThrough::saveAndLoadFile()
{
    QTemporaryDir dir;
    ed->setText(QStringLiteral("wait 50\r\n\u00e9t\u00e9"));
    ed->setSelStart(0);
    ed->setSelLength(4);
    ed->setSelBold(true);
    const QString rtfPath = dir.filePath(QStringLiteral("a.rtf"));
    const QString txtPath = dir.filePath(QStringLiteral("a.txt"));
    ed->SaveFile(rtfPath);
    // Type 1 is plain text; leaving the type out, as above, saves RTF.
    ed->SaveFile(txtPath, 1);
    QFile txt(txtPath);
    QVERIFY(txt.open(QIODevice::ReadOnly));
    // Each accented letter is one byte, E9, and not a UTF-8 pair. The file is opened without text
    // mode, so CR LF is compared as it stands on disk.
    QCOMPARE(txt.readAll(), QByteArray("wait 50\r\n\xe9t\xe9"));

    VEXA_RTBSyntax other;
    other.LoadFile(rtfPath);
    QCOMPARE(other.Text(), ed->Text());
    other.setSelStart(0);
    other.setSelLength(4);
    QCOMPARE(other.SelBold(), QVariant(true));
    // Loading also makes the path the editor's file name.
    QCOMPARE(other.filename(), rtfPath);
    other.LoadFile(txtPath, 1);
    QCOMPARE(other.Text(), ed->Text());
}

void tst_PassThrough::loadMissingFileFails()
{
    ed->setText(QStringLiteral("keep"));
    QTemporaryDir dir;
    try {
        ed->LoadFile(dir.filePath(QStringLiteral("none.rtf")));
        QFAIL("loading a missing file must fail");
    } catch (const ControlError &e) {
        QCOMPARE(e.Number, 53);
    }
    // The failed load must not have emptied the editor first.
    QCOMPARE(ed->Text(), QStringLiteral("keep"));
    // Saving where the folder is a file fails and says so.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    // An ordinary file stands where the path below needs a folder, so the save cannot create its
    // target.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY_THROWS_EXCEPTION(ControlError, ed->SaveFile(blocker + QStringLiteral("/x.rtf")));
}

void tst_PassThrough::saveFileFailsOnAShortWrite_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("RTF") << 0;
    QTest::newRow("text") << 1;
}

// With room for 4 KB only, saving 10 KB fails with the box's error and leaves the old file.
void tst_PassThrough::saveFileFailsOnAShortWrite()
{
#ifdef Q_OS_UNIX
    QFETCH(int, type);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.script"));
    ed->setText(QStringLiteral("old"));
    ed->SaveFile(path, type);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Taken from disk and not written out here, because the bytes differ between the RTF and the
    // text row.
    const QByteArray before = f.readAll();
    f.close();
    ed->setText(QString(10 * 1024, QLatin1Char('z')));
    {
        // Lives only inside this block, so it is destroyed before the file is read back.
        FileSizeLimit limit(4096);
        if (!limit.ok())
            QSKIP("The file size limit cannot be set here");
        try {
            ed->SaveFile(path, type);
            QFAIL("a short write must fail");
        } catch (const ControlError &e) {
            QCOMPARE(e.Number, int(ControlError::PathFileAccessError));
        }
    }
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Hidden files are listed too, so a partly written temporary file left behind would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.script")});
#else
    QSKIP("Needs a file size limit");
#endif
}

// Enabled reads the control's own state: a disabled window around it does not change it.
void tst_PassThrough::enabledIsTheControlsOwnState()
{
    QWidget window;
    // Inside a disabled parent, Qt's own isEnabled gives false for a child; the editor's Enabled
    // must not.
    ed->setParent(&window);
    QVERIFY(ed->Enabled());
    window.setEnabled(false);
    QVERIFY(ed->Enabled());
    ed->setEnabled(false);
    QVERIFY(!ed->Enabled());
    window.setEnabled(true);
    // Its own false also outlasts the window being enabled again.
    QVERIFY(!ed->Enabled());
    ed->setEnabled(true);
    QVERIFY(ed->Enabled());
    // Taken out before the window is destroyed, since a parent deletes its children and cleanup
    // would then delete the editor a second time.
    ed->setParent(nullptr);
}

void tst_PassThrough::maxLengthLimitsTypingOnly()
{
    ed->setMaxLength(3);
    QTest::keyClicks(boxOf(ed), QStringLiteral("abcdef"));
    QCOMPARE(ed->Text(), QStringLiteral("abc"));
    ed->setSelText(QStringLiteral("code"));
    // Text set by code goes in after the typed "abc" and passes the limit of 3, giving seven
    // characters.
    QCOMPARE(ed->Text(), QStringLiteral("abccode"));
}

void tst_PassThrough::spanAndUpTo()
{
    ed->setText(QStringLiteral("  wait 50;"));
    ed->setSelStart(0);
    // Selects the run of listed characters from the caret: the blanks at 0 and 1. "wait" follows
    // at 2 to 5, a blank at 6, "50" at 7 and 8, and the semicolon at 9.
    ed->Span(QStringLiteral(" "));
    QCOMPARE(ed->SelLength(), 2);
    ed->setSelStart(2);
    // Moves the caret to the first character that is in the list, here the blank at 6.
    ed->UpTo(QStringLiteral(" ;"));
    QCOMPARE(ed->SelStart(), 6);
    ed->UpTo(QStringLiteral("0123456789"), true, true); // up to the first character not a digit
    // The last argument turns the list round. The blank at 6 is already no digit, so the caret
    // stays; from 7 it passes both digits and stops at 9.
    QCOMPARE(ed->SelStart(), 6);
    ed->setSelStart(7);
    ed->UpTo(QStringLiteral("0123456789"), true, true);
    QCOMPARE(ed->SelStart(), 9);
    ed->setSelStart(9);
    // With false the run is taken backwards from the caret, so the selection starts at 7 and ends
    // where the caret was.
    ed->Span(QStringLiteral("0123456789"), false);
    QCOMPARE(ed->SelStart(), 7);
    QCOMPARE(ed->SelLength(), 2);
}

void tst_PassThrough::selPrintToPdf()
{
    QTemporaryDir dir;
    ed->setText(QStringLiteral("game_manager\r\n{\r\n}\r\n"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(pdf);
    ed->SelPrint(&printer);
    // Opened while the printer still exists, so SelPrint itself has to have produced the file.
    // Only the PDF signature is checked, not what is on the page.
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
}

QTEST_MAIN(tst_PassThrough)
#include "tst_passthrough.moc"
