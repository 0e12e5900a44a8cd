// The scripting-reference tree: loading from the database, node clicks and double-click insertion.

#include "app/ReferenceFixture.h"
#include "controls/syntax_editor/EditorBox.h"

#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using fixture::Row;

namespace {

// Stored order deliberately differs from category order; a category name in other letter case,
// an unknown category, NULL descriptions, rows without a command (NULL, empty, blank; never
// shown), and categories without rows.
QList<Row> referenceRows()
{
    // Eleven rows go in and seven can reach the tree: three have no command and one names an
    // unknown category. The "LEVEL interaction" row must still land under Level Interaction, as
    // the fourteen category names are matched without regard to letter case.
    return {
        {"Spawn Related", "setautospawn", "setautospawn <spawn> <team>", "Sets the spawn point."},
        {"Level Interaction", QString(), "no command", "NULL command."},
        {"Level Interaction", "alertentity", "alertentity <targetname>", "Alerts an entity."},
        {"Level Interaction", QStringLiteral(""), "empty command", "Empty command."},
        {"Level Interaction", QStringLiteral("  "), "blank command", "Blank command."},
        {"LEVEL interaction", "kill", "kill <targetname>", QVariant()},
        {"Unknown Things", "ghost", "ghost <x>", "Never shown."},
        {"Spawn Related", "wm_allied_respawntime", QVariant(), QVariant()},
        {"Message System", "wm_announce", "wm_announce \"<text>\"", "Shows a text."},
        {"Level Interaction", "remove", "remove", "Removes the entity\r\nfor good."},
        {"Sound", "playsound", "playsound <sound> [looping]", "Plays a sound."},
    };
}

struct Expected {
    QString root;
    QString key;
    QStringList commands;
};

// Flattens the top-level nodes into key=text pairs joined by '|', so that one comparison covers
// the order, the keys and the captions together.
QString rootsText(const QTreeWidget *tree)
{
    QStringList out;
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
        out << frmMain::NodeKey(tree->topLevelItem(r)) + QLatin1Char('=') + tree->topLevelItem(r)->text(0);
    return out.join(QLatin1Char('|'));
}

// Keys are appended to the given list without clearing it, so the caller passes an empty one when
// positions in both lists have to match.
QStringList childTexts(const QTreeWidgetItem *root, QStringList *keys = nullptr)
{
    QStringList out;
    for (int i = 0; i < root->childCount(); ++i) {
        out << root->child(i)->text(0);
        if (keys)
            *keys << frmMain::NodeKey(root->child(i));
    }
    return out;
}

// The scroll has to come first: visualItemRect answers in viewport coordinates, which move when
// the tree scrolls, and a click can only hit a point inside the viewport.
QPoint centreOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    return tree->visualItemRect(item).center();
}

} // namespace

// Every test function builds its own fixture::MainWindow and prepares the database file before
// calling load, because loading is what fills the tree and the tables behind M(). No state is
// passed on through members of this class.
class tst_Reference : public QObject
{
    Q_OBJECT
private slots:
    void treeFromDatabase();
    void unusableDatabase_data();
    void unusableDatabase();
    void nodeClick_data();
    void nodeClick();
    void doubleClickInsertsCommand_data();
    void doubleClickInsertsCommand();
    void doubleClickOutsideCommands_data();
    void doubleClickOutsideCommands();
};

void tst_Reference::treeFromDatabase()
{
    fixture::MainWindow w;
    // The writer returns an error text, and an empty one means success.
    QCOMPARE(fixture::writeDatabase(w.databasePath(), referenceRows()), QString());
    frmMain &frm = w.load(false);

    QCOMPARE(frm.txtError->count(), 0);
    // All fourteen roots appear in category order, including those for which the database has no
    // rows.
    QCOMPARE(rootsText(frm.TreeView1),
             QStringLiteral("LVL=Level Interaction|SPAWN=Spawn Related|GAMECTRL=Game Control|ACCUM=Accum Registers|"
                            "CTRL=Control Structures|ENTITY=Entity Handling|MSG=Message System|"
                            "OBJ=Objective Handling|MODELS=Models and Texture Related|MOVEMENT=Movement Related|"
                            "CP=Command Post Related|TANK=Tank Related|CONSTR=Construction Related|SOUND=Sound"));

    const QList<Expected> expected = {
        {"Level Interaction", "LVL", {"alertentity", "kill", "remove"}},
        {"Spawn Related", "SPAWN", {"setautospawn", "wm_allied_respawntime"}},
        {"Message System", "MSG", {"wm_announce"}},
        {"Sound", "SOUND", {"playsound"}},
    };
    // One index c ties three things together: the root's position in the tree, CategoryName and
    // CategoryKey, and the texts in Ref[c].
    const Module1 &m = M();
    int shown = 0;
    for (int c = 0; c < Module1::CategoryCount; ++c) {
        QTreeWidgetItem *root = frm.TreeView1->topLevelItem(c);
        // topLevelItem returns null past the end, and the lines below dereference the root.
        QVERIFY(root);
        QCOMPARE(m.CategoryName[c], root->text(0));
        QCOMPARE(m.CategoryKey[c], frmMain::NodeKey(root));
        // Stays empty for a category not listed in expected, so the other ten are checked to have
        // no children and no texts.
        QStringList want;
        for (const Expected &e : expected)
            if (e.root == root->text(0))
                want = e.commands;
        QStringList keys;
        QCOMPARE(childTexts(root, &keys), want);
        QCOMPARE(m.Ref[c].CMD, want);
        // CMD, DESCR1 and DESCR2 are parallel lists. Equal lengths matter because one child index
        // is used to read all three, even where a description is NULL.
        QCOMPARE(m.Ref[c].DESCR1.size(), want.size());
        QCOMPARE(m.Ref[c].DESCR2.size(), want.size());
        for (int i = 0; i < keys.size(); ++i) {
            // The numbers are the category index and the position among the shown commands. Rows
            // without a command use up no number: under Level Interaction, alertentity, kill and
            // remove get 0, 1 and 2 although three skipped rows are stored among them.
            QCOMPARE(keys[i], QStringLiteral("Child_%1_%2").arg(c).arg(i));
            // The lookup by key must lead back to the very node that NodeKey described.
            QCOMPARE(frm.TreeView1Node(keys[i]), root->child(i));
        }
        shown += want.size();
    }
    QCOMPARE(shown, 7); // the unknown category's row is not shown

    // Values as stored, NULL read as empty text.
    QCOMPARE(m.Ref[0].DESCR1, QStringList({"alertentity <targetname>", "kill <targetname>", "remove"}));
    // Comparing QString treats null and empty as equal, so this accepts either form for the NULL
    // description of kill.
    QCOMPARE(m.Ref[0].DESCR2, QStringList({"Alerts an entity.", "", "Removes the entity\r\nfor good."}));
    QCOMPARE(m.Ref[1].DESCR1, QStringList({"setautospawn <spawn> <team>", ""}));
    QCOMPARE(m.Ref[1].DESCR2, QStringList({"Sets the spawn point.", ""}));
    QVERIFY(frm.Label3->text().isEmpty());
    QVERIFY(frm.Label4->text().isEmpty());
}

// The kind column selects the file that the test prepares, and message is the expected end of the
// single line logged for it.
void tst_Reference::unusableDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString notFound = QStringLiteral("Script reference database 'scriptref.mdb' not found.");
    const QString unreadable =
        QStringLiteral("Script reference database 'scriptref.mdb' could not be read; the scripting reference is empty.");
    QTest::newRow("missing") << "missing" << notFound;
    // A folder counts as not found rather than as unreadable.
    QTest::newRow("folder of that name") << "folder" << notFound;
    QTest::newRow("access file") << "access" << unreadable;
    QTest::newRow("empty file") << "empty" << unreadable;
    QTest::newRow("sqlite without MAIN") << "nomain" << unreadable;
    // Another program holds a write lock: in use, not invalid, and no long wait.
    QTest::newRow("locked by another program") << "locked"
        << QStringLiteral("Script reference database 'scriptref.mdb' is in use by another program.");
}

// The kind "missing" matches none of the branches below, so nothing is created for it and loading
// meets an empty place.
void tst_Reference::unusableDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    fixture::MainWindow w;
    const QString path = w.databasePath();
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(w.folder()).mkdir(QStringLiteral("scriptref.mdb")));
    } else if (kind == QLatin1String("access")) {
        QByteArray jet(4096, '\0');
        // The length 19 is given explicitly because the literal begins with a zero byte; taken as
        // a C string it would be empty.
        jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
        QVERIFY(fixture::writeFile(path, jet));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(fixture::writeFile(path, QByteArray()));
    } else if (kind == QLatin1String("nomain")) {
        // This connection is local to the branch, so it is closed again before the window loads.
        TestConnection c(path);
        QCOMPARE(c.exec(QStringLiteral("CREATE TABLE OTHER (X TEXT)")), QString());
    }
    // Declared outside the branch because the connection, and with it the exclusive transaction,
    // has to stay alive until the checks are done.
    std::unique_ptr<TestConnection> writer;
    if (kind == QLatin1String("locked")) {
        QCOMPARE(fixture::writeDatabase(path, referenceRows()), QString());
        writer = std::make_unique<TestConnection>(path);
        QCOMPARE(writer->exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
    }
    // QFileInfo caches what it reads, so existence and size are fetched now, and a second object
    // is made after loading.
    const QFileInfo before(path);
    const qint64 sizeBefore = before.exists() ? before.size() : -1;

    QElapsedTimer clock;
    clock.start();
    frmMain &frm = w.load(false);
    // Bounds the wait on the locked file; the other kinds have to stay below it as well.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

    // One line for the whole load, not one for each category.
    QCOMPARE(frm.txtError->count(), 1);
    const QString line = frm.txtError->item(0)->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\(\\d\\d:\\d\\d:\\d\\d\\) - Error: "))
                 .match(line).hasMatch(), qPrintable(line));
    QVERIFY2(line.endsWith(message), qPrintable(line));
    // On failure even the category roots are absent, unlike a readable database, where categories
    // without rows keep theirs.
    QCOMPARE(frm.TreeView1->topLevelItemCount(), 0);
    QVERIFY(frm.Label3->text().isEmpty());
    QVERIFY(frm.Label4->text().isEmpty());
    for (int c = 0; c < Module1::CategoryCount; ++c)
        QVERIFY(M().Ref[c].CMD.isEmpty());
    // The category names are filled in although loading failed; 13 is the last of the fourteen
    // indexes.
    QCOMPARE(M().CategoryName[13], QStringLiteral("Sound"));
    // Nothing was created or changed in the program folder.
    const QFileInfo after(path);
    // Encodes the state as one number: -1 for no file, -2 for a folder, otherwise the size. An
    // empty file created by the load would turn -1 into 0 and be noticed.
    QCOMPARE(after.exists() ? (after.isDir() ? -2 : after.size()) : -1,
             before.exists() ? (before.isDir() ? -2 : sizeBefore) : -1);
}

void tst_Reference::nodeClick_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("description");
    QTest::newRow("command") << "Child_0_0" << "alertentity <targetname>" << "Alerts an entity.";
    QTest::newRow("description of two lines") << "Child_0_2" << "remove" << "Removes the entity\r\nfor good.";
    // Child_1_1 is wm_allied_respawntime, whose two descriptions are both NULL: the click has to
    // empty the labels left over from the previous node.
    QTest::newRow("NULL descriptions") << "Child_1_1" << "" << "";
    QTest::newRow("last category") << "Child_13_0" << "playsound <sound> [looping]" << "Plays a sound.";
    QTest::newRow("category") << "LVL" << "" << "";
    QTest::newRow("category without commands") << "GAMECTRL" << "" << "";
}

void tst_Reference::nodeClick()
{
    QFETCH(QString, key);
    QFETCH(QString, usage);
    QFETCH(QString, description);
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), referenceRows()), QString());
    frmMain &frm = w.load();
    frm.TreeView1->expandAll();

    // A failed check inside the lambda leaves only the lambda; the test is marked as failed but
    // its body goes on. The null check keeps centreOf from receiving a missing node.
    auto click = [&](const QString &k) {
        QTreeWidgetItem *node = frm.TreeView1Node(k);
        QVERIFY2(node, qPrintable(k));
        QTest::mouseClick(frm.TreeView1->viewport(), Qt::LeftButton, {}, centreOf(frm.TreeView1, node));
        QCOMPARE(frm.TreeView1->currentItem(), node);
    };
    // Something in the labels first, so that emptying them shows.
    click(QStringLiteral("Child_1_0"));
    QCOMPARE(frm.Label3->text(), QStringLiteral("setautospawn <spawn> <team>"));
    QCOMPARE(frm.Label4->text(), QStringLiteral("Sets the spawn point."));

    click(key);
    QCOMPARE(frm.Label3->text(), usage);
    QCOMPARE(frm.Label4->text(), description);
    // The tool tips repeat the full label texts and must be emptied along with them.
    QCOMPARE(frm.Label3->toolTip(), usage);
    QCOMPARE(frm.Label4->toolTip(), description);
    QVERIFY(frm.Label3->font().bold());
}

void tst_Reference::doubleClickInsertsCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");

    // Start 4 and length 3 select "def", which the command replaces; the blanks on both sides
    // stay.
    QTest::newRow("replaces the selection") << "abc def ghi" << 4 << 3 << "Child_0_0" << "abc alertentity ghi";
    // A line break counts as two characters: "abc" and its break take 0 to 4, so 5 is the start of
    // the empty line.
    QTest::newRow("at the caret") << "abc\r\n\r\nghi" << 5 << 0 << "Child_0_1" << "abc\r\nkill\r\nghi";
    QTest::newRow("at the end") << "accum 1 set 0\r\n" << 15 << 0 << "Child_13_0" << "accum 1 set 0\r\nplaysound";
    // A command that begins another completion word is inserted as it stands.
    QTest::newRow("not completed") << "" << 0 << 0 << "Child_6_0" << "wm_announce";
    QTest::newRow("not completed after a word") << "x " << 2 << 0 << "Child_0_0" << "x alertentity";
}

void tst_Reference::doubleClickInsertsCommand()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, key);
    QFETCH(QString, result);
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), referenceRows()), QString());
    frmMain &frm = w.load();
    QVERIFY(frm.Loaded);
    // Completion has to be switched on, or the later check that no list is offered would prove
    // nothing.
    QVERIFY(M().AutoComplete);
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(text);
    ed->setSelStart(selStart);
    ed->setSelLength(selLength);
    QCOMPARE(frm.LastSelStart, selStart);
    frm.TreeView1->expandAll();
    QTreeWidgetItem *node = frm.TreeView1Node(key);
    QVERIFY(node);
    const QString command = node->text(0);
    // Counted after setText and the selection calls, so that only what the double click records is
    // measured.
    const int recordsBefore = M().History.UndoList().size();

    fixture::doubleClick(frm.TreeView1->viewport(), centreOf(frm.TreeView1, node));

    QCOMPARE(ed->Text(), result);
    QCOMPARE(ed->SelStart(), selStart);
    // The inserted command is left selected, starting where the old selection began.
    QCOMPARE(ed->SelLength(), int(command.size()));
    QCOMPARE(ed->SelText(), command);
    QVERIFY(boxHoldsFocus(frm, ed));
    // An ordinary change: recorded once for undo, and no completion offered over it.
    QCOMPARE(M().History.UndoList().size(), recordsBefore + 1);
    // The record describes the change completely. In the first row Start is 4, Removed "def",
    // Inserted "alertentity", and TextLen 19, the length of the text after the change.
    QCOMPARE(M().History.UndoList().last().Start, selStart);
    QCOMPARE(M().History.UndoList().last().Removed, text.mid(selStart, selLength));
    QCOMPARE(M().History.UndoList().last().Inserted, command);
    QCOMPARE(M().History.UndoList().last().TextLen, result.size());
    QVERIFY(frm.List4->isHidden());
    QVERIFY(frm.Picture2->isHidden());

    // Typing goes on to be completed as before.
    ed->setSelStart(ed->Text().size());
    QTest::keyClicks(boxOf(ed), QStringLiteral(" tr"));
    QVERIFY(ed->Text().endsWith(QStringLiteral(" trigger")));
    // Only "tr" was typed. Completion added "igger" and left it selected, so that further typing
    // can replace it.
    QCOMPARE(ed->SelText(), QStringLiteral("igger"));
    QVERIFY(!frm.List4->isHidden());
}

void tst_Reference::doubleClickOutsideCommands_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("category") << "LVL";
    QTest::newRow("category without commands") << "GAMECTRL";
    QTest::newRow("empty space below the nodes") << "";
}

void tst_Reference::doubleClickOutsideCommands()
{
    QFETCH(QString, target);
    fixture::MainWindow w;
    QCOMPARE(fixture::writeDatabase(w.databasePath(), referenceRows()), QString());
    frmMain &frm = w.load();
    VEXA_RTBSyntax *ed = frm.VEXA_RTBSyntax1;
    ed->setText(QStringLiteral("abc def"));
    ed->setSelStart(4);
    ed->setSelLength(3);
    frm.TreeView1->collapseAll();
    // Sound is the last root and has a single command, so with the others collapsed that command
    // is the lowest visible row, with free space below it.
    frm.TreeView1->expandItem(frm.TreeView1Node(QStringLiteral("SOUND")));
    // A command is selected in the tree.
    QTreeWidgetItem *command = frm.TreeView1Node(QStringLiteral("Child_13_0"));
    // Makes playsound the current item first. A handler that went by the current item instead of
    // the place clicked would insert it, and the checks at the end would show that.
    QTest::mouseClick(frm.TreeView1->viewport(), Qt::LeftButton, {}, centreOf(frm.TreeView1, command));
    QCOMPARE(frm.TreeView1->currentItem(), command);
    const int recordsBefore = M().History.UndoList().size();

    QPoint at;
    if (target.isEmpty()) {
        const QRect last = frm.TreeView1->visualItemRect(command);
        // Three row heights below the last node. The two checks that follow make sure the point is
        // still inside the viewport and hits no item.
        at = QPoint(last.center().x(), last.bottom() + 3 * last.height());
        QVERIFY(at.y() < frm.TreeView1->viewport()->height());
        QVERIFY(!frm.TreeView1->itemAt(at));
    } else {
        at = centreOf(frm.TreeView1, frm.TreeView1Node(target));
    }
    fixture::doubleClick(frm.TreeView1->viewport(), at);

    QCOMPARE(ed->Text(), QStringLiteral("abc def"));
    QCOMPARE(ed->SelStart(), 4);
    QCOMPARE(ed->SelLength(), 3);
    // Nothing may be recorded either, not even a change that leaves the text as it was.
    QCOMPARE(M().History.UndoList().size(), recordsBefore);
}

QTEST_MAIN(tst_Reference)
#include "tst_reference.moc"
