// Auto-completion while typing: the offered rest, the list under the caret, the undo records a
// completion leaves, and the command help box with its usage line from the reference database.

#include "app/ReferenceFixture.h"
#include "app/Undo.h"
#include "platform/RichTextBoxProbe.h"
#include "controls/syntax_editor/EditorBox.h"

#include "app/ScriptRefDb.h"

#include <QLabel>
#include <QListWidget>

using fixture::Row;

namespace {

QList<Row> helpRows()
{
    return {
        {"Control Structures", "trigger", "trigger <targetname> <function>", "Calls a trigger."},
        {"Accum Registers", "trigger_if_equal", "accum <n> trigger_if_equal <value> <target> <trigger>", ""},
        {"Game Control", "setglobalfog", "setglobalfog <bool> <duration> <r> <g> <b> <depth>", ""},
        {"Control Structures", "wait", "wait <duration>", "Waits."},
        {"Message System", "wm_announce_icon", QVariant(), ""},
    };
}

QStringList listEntries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Types the keys into the editor; "\b" is Backspace and "\x1b" Escape.
void typeKeys(frmMain &frm, const QString &keys)
{
    QWidget *box = boxOf(frm.VEXA_RTBSyntax1);
    for (const QChar ch : keys) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (ch == QLatin1Char('\x1b'))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::keyClick(box, ch.toLatin1());
    }
}

// The main window over the help rows, shown, with an empty text and completion as given.
frmMain &typingWindow(fixture::MainWindow &w, bool autoComplete = true)
{
    const QString error = fixture::writeDatabase(w.databasePath(), helpRows());
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    frmMain &frm = w.load();
    M().AutoComplete = autoComplete;
    frm.VEXA_RTBSyntax1->setText(QString());
    return frm;
}

} // namespace

class tst_AutoComplete : public QObject
{
    Q_OBJECT
private slots:
    void completion_data();
    void completion();
    void recordsOfOneCompletion();
    void endStateInsideAScript_data();
    void endStateInsideAScript();
    void typingOnChoosesTheFirstEntryAgain();
    void placedUnderTheCaret();
    void helpBoxReadsChangesAtOnce();
    void helpBoxWithoutDatabase_data();
    void helpBoxWithoutDatabase();
    void acceptFromTheList_data();
    void acceptFromTheList();
    void helpBoxStepsAsideWhilePressed();
    void programTextIsNotCompleted();
    void busyDatabaseIsAskedOncePerRefresh();
    void userMoveHidesTheList_data();
    void userMoveHidesTheList();
};

void tst_AutoComplete::completion_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("autoComplete");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("offered");   // the selected rest after the caret
    QTest::addColumn<bool>("listShown");    // list and help box alike
    QTest::addColumn<QStringList>("list");  // checked while shown
    QTest::addColumn<QString>("help");
    QTest::addColumn<int>("records");       // undo records left by the last key

    const QStringList triggerWords{"trigger", "trigger_if_equal"};
    const QString triggerUsage = QStringLiteral("trigger <targetname> <function>");
    // "t": the rest of "trigger"; the list is what begins with "trigger"; a record for the typed
    // change and one for each of the three words that begin with "t".
    QTest::newRow("t") << "t" << true << "trigger" << "rigger" << true << triggerWords << triggerUsage << 4;
    // Fourteen words begin with "set"; the list holds only what begins with the first of them.
    QTest::newRow("set") << "set" << true << "setglobalfog" << "globalfog" << true << QStringList{"setglobalfog"}
                         << "setglobalfog <bool> <duration> <r> <g> <b> <depth>" << 15;
    // A whole word: nothing to insert, so no record beyond the typed one.
    // The whole of the first matching word: nothing to insert; the list is what begins with it.
    QTest::newRow("trigger") << "trigger" << true << "trigger" << "" << true << triggerWords << triggerUsage << 1;
    QTest::newRow("wait") << "wait" << true << "wait" << "" << true << QStringList{"wait", "wait_while_equal", "wait"}
                          << "wait <duration>" << 1;
    QTest::newRow("first word that matches") << "wm_announce" << true << "wm_announce_icon" << "_icon" << true
                                             << QStringList{"wm_announce_icon"} << "" << 3;
    QTest::newRow("on the second line") << "x\rtri" << true << "x\r\ntrigger" << "gger" << true << triggerWords
                                        << triggerUsage << 3;
    QTest::newRow("capital") << "T" << true << "T" << "" << false << QStringList() << "" << 1;
    QTest::newRow("blank hides") << "t " << true << "t " << "" << false << QStringList() << "" << 1;
    // A list that offers nothing is hidden (shown, it would swallow Up and Down).
    QTest::newRow("no match hides the list") << "tr*" << true << "tr*" << "" << false << QStringList() << "" << 1;
    // Backspace removes the offered rest: the selection moved, so the list goes.
    QTest::newRow("backspace skips one") << "tr\b" << true << "tr" << "" << false << QStringList() << "" << 1;
    QTest::newRow("after the skip") << "tr\bi" << true << "trigger" << "gger" << true << triggerWords << triggerUsage << 3;
    QTest::newRow("escape removes the rest") << "wm_announce\x1b" << true << "wm_announce" << "" << false
                                             << QStringList() << "" << 1;
    QTest::newRow("escape, then typing") << "t\x1br" << true << "trigger" << "igger" << true << triggerWords
                                         << triggerUsage << 3;
    QTest::newRow("option off") << "t" << false << "t" << "" << false << QStringList() << "" << 1;
}

void tst_AutoComplete::completion()
{
    QFETCH(QString, keys);
    QFETCH(bool, autoComplete);
    QFETCH(QString, text);
    QFETCH(QString, offered);
    QFETCH(bool, listShown);
    QFETCH(QStringList, list);
    QFETCH(QString, help);
    QFETCH(int, records);

    fixture::MainWindow w;
    frmMain &frm = typingWindow(w, autoComplete);
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;

    typeKeys(frm, keys.left(keys.size() - 1));
    const int before = M().History.UndoList().size();
    typeKeys(frm, keys.right(1));

    QCOMPARE(ed->Text(), text);
    QCOMPARE(ed->SelText(), offered);
    QCOMPARE(ed->SelStart() + ed->SelLength(), int(text.size()));
    QCOMPARE(!frm.List4->isHidden(), listShown);
    QCOMPARE(!frm.Picture2->isHidden(), listShown);
    if (listShown) {
        QCOMPARE(listEntries(frm.List4), list);
        if (!list.isEmpty())
            QCOMPARE(frm.List4->currentRow(), 0);
        QCOMPARE(frm.Picture2->text(), help);
    }
    QCOMPARE(M().History.UndoList().size() - before, records);
    QVERIFY(M().History.RedoList().isEmpty());
    QVERIFY(!frm.SkipAutoComplete);
    if (listShown)
        QVERIFY(boxHoldsFocus(frm, ed));
}

void tst_AutoComplete::recordsOfOneCompletion()
{
    fixture::MainWindow w;
    frmMain &frm = w.load(false);
    frm.VEXA_RTBSyntax1->setText(QString());
    // An empty history with one record to redo.
    const UndoElement old{0, 3, 0, QString(), QStringLiteral("old")};
    M().History.reset();
    M().History.record(old);
    M().History.moveNewestToRedo();

    typeKeys(frm, QStringLiteral("t"));

    const QList<UndoElement> &u = M().History.UndoList();
    QCOMPARE(u.size(), 4);
    QCOMPARE(u[0].SelStart, 1);
    QCOMPARE(u[0].TextLen, 1);
    // The typed "t", then the offered rest inserted after it, then written over itself once for
    // each further word that begins with "t" (a change that leaves the text as it was).
    QCOMPARE(u[1].Start, 1);
    QCOMPARE(u[1].Removed, QString());
    QCOMPARE(u[1].Inserted, QStringLiteral("rigger"));
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(u[i].SelStart, 7);
        QCOMPARE(u[i].TextLen, 7);
    }
    for (int i = 2; i < 4; ++i)
        QCOMPARE(u[i].Removed, u[i].Inserted);
    QVERIFY(M().History.RedoList().isEmpty());
}

// One expected undo record: caret and length after the change, and the span it replaced;
// `times` records alike in a row.
struct ExpectedRecord {
    int selStart;
    int textLen;
    int start;
    QString removed;
    QString inserted;
    int times;
};
Q_DECLARE_METATYPE(QList<ExpectedRecord>)

void tst_AutoComplete::endStateInsideAScript_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QList<ExpectedRecord>>("records"); // those the last key leaves
    QTest::addColumn<QString>("textBefore");            // before the last key

    // The keys are typed after the TAB of the third line; the text after the caret stays.
    const QString head = QStringLiteral("trigger go\r\n{\r\n\t");   // 16 characters
    const QString tail = QStringLiteral("\r\n}");
    // "t": the typed letter, the rest of "trigger" inserted after it, then that rest written over
    // itself once for each of the two further words that begin with "t" (no change of the text).
    QTest::newRow("t") << "t" << head + "trigger" + tail << 17 << 6 << QStringList{"trigger", "trigger_if_equal"}
                       << "trigger <targetname> <function>"
                       << QList<ExpectedRecord>{{17, 20, 16, "", "t", 1}, {23, 26, 17, "", "rigger", 1},
                                                {23, 26, 17, "", "", 2}}
                       << head + tail;
    // "set": the "t" typed over the offered "tglobalfog" of "se", the rest of "setglobalfog", and
    // thirteen repetitions for the other words that begin with "set".
    QTest::newRow("set") << "set" << head + "setglobalfog" + tail << 19 << 9 << QStringList{"setglobalfog"}
                         << "setglobalfog <bool> <duration> <r> <g> <b> <depth>"
                         << QList<ExpectedRecord>{{19, 22, 18, "tglobalfog", "t", 1}, {28, 31, 19, "", "globalfog", 1},
                                                  {28, 31, 19, "", "", 13}}
                         << head + "setglobalfog" + tail;
    // "wait": the "t" typed over the offered "t" leaves the text as it was; nothing to insert.
    QTest::newRow("wait") << "wait" << head + "wait" + tail << 20 << 0
                          << QStringList{"wait", "wait_while_equal", "wait"} << "wait <duration>"
                          << QList<ExpectedRecord>{{20, 23, 19, "", "", 1}} << head + "wait" + tail;
}

// The state after a key that completes, in the middle of a script: text, selection, list, help
// box and the undo records, as the completion's own insertion and its repetitions leave them.
void tst_AutoComplete::endStateInsideAScript()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QStringList, list);
    QFETCH(QString, help);
    QFETCH(QList<ExpectedRecord>, records);
    QFETCH(QString, textBefore);

    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load();
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QStringLiteral("trigger go\r\n{\r\n\t\r\n}"));
    ed->setSelStart(16);
    typeKeys(frm, keys.left(keys.size() - 1));
    const int before = M().History.UndoList().size();

    typeKeys(frm, keys.right(1));

    QCOMPARE(ed->Text(), text);
    QCOMPARE(ed->SelStart(), selStart);
    QCOMPARE(ed->SelLength(), selLength);
    QVERIFY(!frm.List4->isHidden());
    QCOMPARE(listEntries(frm.List4), list);
    QCOMPARE(frm.List4->currentRow(), 0);
    QVERIFY(!frm.Picture2->isHidden());
    QCOMPARE(frm.Picture2->text(), help);
    QVERIFY(boxHoldsFocus(frm, ed));

    QList<ExpectedRecord> expected;
    for (const ExpectedRecord &r : records)
        for (int i = 0; i < r.times; ++i)
            expected << r;
    const QList<UndoElement> got = M().History.UndoList().mid(before);
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].SelStart, expected[i].selStart);
        QCOMPARE(got[i].TextLen, expected[i].textLen);
        QCOMPARE(got[i].Start, expected[i].start);
        QCOMPARE(got[i].Removed, expected[i].removed);
        QCOMPARE(got[i].Inserted, expected[i].inserted);
    }
    QVERIFY(M().History.RedoList().isEmpty());
    // The status bar and the remembered caret follow the final selection.
    QCOMPARE(frm.LastSelStart, selStart);

    // Undo goes back step by step through the repetitions to the text before the key.
    for (int i = 0; i < expected.size(); ++i)
        Undo(ed);
    QCOMPARE(ed->Text(), textBefore);
}

// A key that offers the same words again (the list already holds them) still chooses the first
// entry and shows its usage line, wherever the user had moved in the list.
void tst_AutoComplete::typingOnChoosesTheFirstEntryAgain()
{
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load();
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QString());
    typeKeys(frm, QStringLiteral("tr"));
    QTest::keyClick(boxOf(ed), Qt::Key_Down);
    QCOMPARE(frm.List4->currentRow(), 1);
    QCOMPARE(frm.Picture2->text(), QStringLiteral("accum <n> trigger_if_equal <value> <target> <trigger>"));

    typeKeys(frm, QStringLiteral("i"));

    QCOMPARE(listEntries(frm.List4), QStringList({"trigger", "trigger_if_equal"}));
    QCOMPARE(frm.List4->currentRow(), 0);
    QCOMPARE(frm.List4->selectedItems().size(), 1);
    QCOMPARE(frm.List4->selectedItems().first()->text(), QStringLiteral("trigger"));
    QCOMPARE(frm.Picture2->text(), QStringLiteral("trigger <targetname> <function>"));
    QCOMPARE(ed->SelText(), QStringLiteral("gger"));
}

void tst_AutoComplete::placedUnderTheCaret()
{
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load();
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QStringLiteral("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t\t"));
    ed->setSelStart(ed->Text().size());

    typeKeys(frm, QStringLiteral("wa"));

    // The list ends up under the end of the completed word "wait".
    QCOMPARE(ed->SelText(), QStringLiteral("it"));
    RichTextBox *box = boxOf(ed);
    QVERIFY(!frm.List4->isHidden());
    // The list's top-left corner lies below the caret by the height of a line of the window's
    // font and 100 twips (7 pixels here): the point that far above it is, by the box's own hit
    // test, the caret's place after "wait".
    const QPoint corner = RichTextBoxProbe::viewport(*box)->mapFrom(frm.List4->parentWidget(), frm.List4->pos());
    const int above = QFontMetrics(frm.font()).height() + 7;
    QCOMPARE(RichTextBoxProbe::positionAt(*box, corner + QPoint(1, 2 - above)), int(ed->Text().size()));
    QCOMPARE(frm.List4->size(), QSize(frm.toPixels(1935), frm.toPixels(1425)));
    // The help box directly under the list, as wide as its text and 75 twips (5 pixels) more.
    QCOMPARE(frm.Picture2->pos(), frm.List4->geometry().bottomLeft() + QPoint(0, 1));
    QCOMPARE(frm.Picture2->text(), QStringLiteral("wait <duration>"));
    QCOMPARE(frm.Picture2->width() - frm.fontMetrics().horizontalAdvance(QStringLiteral("wait <duration>")), 5);
    QCOMPARE(frm.Picture2->height(), 19); // 285 twips
    QCOMPARE(frm.Picture2->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
}

void tst_AutoComplete::helpBoxReadsChangesAtOnce()
{
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load(false);
    frm.VEXA_RTBSyntax1->setText(QString());
    typeKeys(frm, QStringLiteral("t"));
    QCOMPARE(frm.Picture2->text(), QStringLiteral("trigger <targetname> <function>"));

    // Another connection (the reference editor's) writes while the help box's stays open.
    {
        TestConnection editor(w.databasePath());
        QVERIFY(editor.isOpen());
        QCOMPARE(editor.exec(QStringLiteral("UPDATE MAIN SET DESCR1 = ? WHERE CMD = ?"),
                             {QStringLiteral("trigger <target> <new function>"), QStringLiteral("trigger")}),
                 QString());
        QCOMPARE(editor.exec(QStringLiteral("UPDATE MAIN SET DESCR1 = ? WHERE CMD = ?"),
                             {QStringLiteral("changed too"), QStringLiteral("trigger_if_equal")}),
                 QString());
    }
    typeKeys(frm, QStringLiteral("r"));
    QCOMPARE(frm.Picture2->text(), QStringLiteral("trigger <target> <new function>"));
    // Choosing another entry looks its line up as well.
    frm.List4->setCurrentRow(1);
    QCOMPARE(frm.Picture2->text(), QStringLiteral("changed too"));
    frm.List4->setCurrentRow(0);
    QCOMPARE(frm.Picture2->text(), QStringLiteral("trigger <target> <new function>"));
}

void tst_AutoComplete::helpBoxWithoutDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("command not listed") << "fixture";
}

void tst_AutoComplete::helpBoxWithoutDatabase()
{
    QFETCH(QString, kind);
    fixture::MainWindow w;
    if (kind == QLatin1String("garbage"))
        QVERIFY(fixture::writeFile(w.databasePath(), QByteArray(2048, 'x')));
    else if (kind == QLatin1String("fixture"))
        QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load(false);
    frm.VEXA_RTBSyntax1->setText(QString());

    typeKeys(frm, QStringLiteral("playso"));

    QCOMPARE(frm.VEXA_RTBSyntax1->Text(), QStringLiteral("playsound"));
    QVERIFY(!frm.List4->isHidden());
    QVERIFY(!frm.Picture2->isHidden());
    QCOMPARE(frm.Picture2->text(), QString());
    QCOMPARE(frm.Picture2->width(), frm.toPixels(75));
    // Typing goes on.
    typeKeys(frm, QStringLiteral("und "));
    QCOMPARE(frm.VEXA_RTBSyntax1->Text(), QStringLiteral("playsound "));
    QVERIFY(frm.List4->isHidden());
}

void tst_AutoComplete::acceptFromTheList_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter in the list") << false;
    QTest::newRow("double-click in the list") << true;
}

void tst_AutoComplete::acceptFromTheList()
{
    QFETCH(bool, doubleClick);
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load();
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QStringLiteral("accum 1 "));
    ed->setSelStart(8);
    typeKeys(frm, QStringLiteral("t"));
    QCOMPARE(listEntries(frm.List4), QStringList({"trigger", "trigger_if_equal"}));

    if (doubleClick) {
        QListWidgetItem *item = frm.List4->item(1);
        fixture::doubleClick(frm.List4->viewport(), frm.List4->visualItemRect(item).center());
    } else {
        frm.List4->setCurrentRow(1);
        QCOMPARE(frm.Picture2->text(), QStringLiteral("accum <n> trigger_if_equal <value> <target> <trigger>"));
        QTest::keyClick(frm.List4, Qt::Key_Return);
    }

    QCOMPARE(ed->Text(), QStringLiteral("accum 1 trigger_if_equal"));
    QCOMPARE(ed->SelLength(), 0);
    QCOMPARE(ed->SelStart(), 24);
    QVERIFY(frm.List4->isHidden());
    QVERIFY(frm.Picture2->isHidden());
    QVERIFY(boxHoldsFocus(frm, ed));
}

void tst_AutoComplete::helpBoxStepsAsideWhilePressed()
{
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), helpRows()), QString());
    frmMain &frm = w.load();
    frm.VEXA_RTBSyntax1->setText(QString());
    typeKeys(frm, QStringLiteral("t"));
    QVERIFY(!frm.Picture2->isHidden());
    const QPoint inside = frm.Picture2->rect().center();
    const QPoint inClient = frm.Picture2->mapTo(frm.centralWidget(), inside);

    QTest::mousePress(frm.Picture2, Qt::LeftButton, {}, inside);
    QVERIFY(frm.Picture2->isHidden());
    // The release reaches whatever lies beneath, not the hidden box.
    QTest::mouseRelease(frm.centralWidget(), Qt::LeftButton, {}, inClient);
    QVERIFY(!frm.Picture2->isHidden());
    // A second press works the same.
    QTest::mousePress(frm.Picture2, Qt::LeftButton, {}, inside);
    QVERIFY(frm.Picture2->isHidden());
    QTest::mouseRelease(frm.centralWidget(), Qt::LeftButton, {}, inClient);
    QVERIFY(!frm.Picture2->isHidden());
    QVERIFY(!frm.List4->isHidden());
}

void tst_AutoComplete::programTextIsNotCompleted()
{
    fixture::MainWindow w;
    frmMain &frm = w.load(false);
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QString());
    typeKeys(frm, QStringLiteral("t"));
    QVERIFY(!frm.List4->isHidden());
    const int before = M().History.UndoList().size();
    {
        frmMain::AutoCompleteOff off(&frm);
        {
            frmMain::AutoCompleteOff nested(&frm);
            ed->setSelText(QStringLiteral("wm_announce"));
        }
        ed->setSelText(QStringLiteral(" se"));
    }
    QCOMPARE(ed->Text(), QStringLiteral("twm_announce se"));
    QCOMPARE(ed->SelLength(), 0);
    QCOMPARE(M().History.UndoList().size(), before + 2);
    QVERIFY(frm.List4->isHidden());
    QVERIFY(frm.Picture2->isHidden());
    QCOMPARE(frm.SuppressAutoComplete, 0);
    // Afterwards typing is completed again.
    typeKeys(frm, QStringLiteral("t"));
    QCOMPARE(ed->SelText(), QStringLiteral("globalfog"));
}

void tst_AutoComplete::busyDatabaseIsAskedOncePerRefresh()
{
    fixture::MainWindow w;
    frmMain &frm = typingWindow(w);
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    typeKeys(frm, QStringLiteral("wait "));
    QVERIFY(frm.List4->isHidden());

    // Another program takes a write lock: every lookup waits a little and finds nothing. One list
    // refresh (with its nested runs, all offering "trigger") asks for the same command once.
    TestConnection writer(w.databasePath());
    QCOMPARE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
    QElapsedTimer clock;
    clock.start();
    typeKeys(frm, QStringLiteral("t"));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(ed->Text(), QStringLiteral("wait trigger"));
    QVERIFY(!frm.List4->isHidden());
    QCOMPARE(frm.Picture2->text(), QString());
    QVERIFY2(elapsed < 3 * ScriptRefDb::BusyTimeoutMs, qPrintable(QString::number(elapsed)));

    // Once the lock is gone, the next refresh reads the usage line again.
    QCOMPARE(writer.exec(QStringLiteral("ROLLBACK")), QString());
    QTest::keyClick(boxOf(ed), Qt::Key_Down);
    QCOMPARE(frm.List4->currentRow(), 1);
    QCOMPARE(frm.Picture2->text(), QStringLiteral("accum <n> trigger_if_equal <value> <target> <trigger>"));
}

void tst_AutoComplete::userMoveHidesTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    // Shift+Home selects the line; the list is gone, so Escape and Enter do not act on the offer.
    QTest::newRow("Escape after Shift+Home keeps the line") << int(Qt::Key_Escape) << "abc wait" << 0 << 8;
    QTest::newRow("Enter after Shift+Home moves the caret") << int(Qt::Key_Return) << "abc wait" << 8 << 0;
}

void tst_AutoComplete::userMoveHidesTheList()
{
    QFETCH(int, key);
    fixture::MainWindow w;
    frmMain &frm = typingWindow(w);
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    typeKeys(frm, QStringLiteral("abc wait"));
    QVERIFY(!frm.List4->isHidden());
    QTest::keyClick(boxOf(ed), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(ed->SelLength(), 8);
    QVERIFY(frm.List4->isHidden());
    QVERIFY(frm.Picture2->isHidden());
    QTest::keyClick(boxOf(ed), Qt::Key(key));
    QTEST(ed->Text(), "text");
    QTEST(ed->SelStart(), "selStart");
    QTEST(ed->SelLength(), "selLength");
}

QTEST_MAIN(tst_AutoComplete)
#include "tst_autocomplete.moc"
