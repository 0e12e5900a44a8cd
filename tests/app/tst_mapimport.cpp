#include "app/MapImport.h"
#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/SettingsStore.h"

#include <QtTest>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Writes the bytes as they are, without text mode, so the CR LF pairs in the test data reach the
// disk unchanged. The file is flushed and closed when f goes out of scope, so an import right
// after the call reads the whole content. A failed open or a short write gives false, which the
// callers turn into a test failure with QVERIFY.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// The tree as "root: child | child", one text per root.
QStringList treeTexts(const QVector<mapimport::TreeRoot> &roots)
{
    // For kDoor this gives the one text "func_explosive: targetname - door1". A root without
    // children would still show its name with the colon and the blank, so an unexpected empty root
    // cannot slip through a comparison.
    QStringList out;
    for (const mapimport::TreeRoot &r : roots)
        out.append(r.className + QStringLiteral(": ") + r.children.join(QStringLiteral(" | ")));
    return out;
}

// Reads the widget into the same format as the overload above, so parser rows and window tests can
// state the expected tree in the same way. It goes two levels deep and reads column 0, which is as
// deep as the parser's own tree goes: a class name and its children.
QStringList treeTexts(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *root = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < root->childCount(); ++c)
            children.append(root->child(c)->text(0));
        out.append(root->text(0) + QStringLiteral(": ") + children.join(QStringLiteral(" | ")));
    }
    return out;
}

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// A double click as the mouse makes it: press, release, the second press, release.
void doubleClick(QWidget *w, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The window's press handler takes a position and its double-click handler takes none, so the
    // node is settled by the press. The press must therefore come first and at the same point; a
    // bare double-click event would leave the handler without a fresh hit.
    QTest::mousePress(w, button, {}, pos);
    QTest::mouseRelease(w, button, {}, pos);
    QTest::mouseDClick(w, button, {}, pos);
    QTest::mouseRelease(w, button, {}, pos);
}

// A door: entity 12 of class func_explosive with the target name door1, in CR LF lines.
const QByteArray kDoor = "// entity 12\r\n{\r\n\"classname\" \"func_explosive\"\r\n\"targetname\" \"door1\"\r\n}\r\n";

} // namespace

// Qt Test runs init() before and cleanup() after every test function and every data row, so no
// test sees files, settings or a window of another. The window is not built in init(): a test
// first writes its map files and then calls start().
class tst_MapImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void largeMapImportsQuickly();

    void treeAndDoubleClick();
    void doubleClickOnAClassNodeInsertsNothing();
    void doubleClickWithAnotherButtonInsertsNothing_data();
    void doubleClickWithAnotherButtonInsertsNothing();
    void missingMapFile();
    void damagedMapLeavesNoNamesOfTheMapBefore();
    void openingAScriptShowsItsMap();

private:
    void start();
    // The same path is stored as the WolfDir option in init(), which is how the window finds a map
    // given by its bare file name. It needs m_tmp, so it can be called from init() on, until
    // cleanup() drops the folder.
    QString wolf() const { return m_tmp->filePath(QStringLiteral("maps")); }
    // The names of the map `name` (in the maps folder) imported into the main window.
    void importMap(const QString &name)
    {
        // ImportMapNames() takes no argument and works on MapName, so the name has to be set
        // first. start() must have run, since m_frm is null before it.
        m_frm->MapName = name;
        m_frm->ImportMapNames();
    }

    // Members are destroyed in reverse order, so even without cleanup() the window would go before
    // the dialogs and the folder it uses.
    QScopedPointer<QTemporaryDir> m_tmp;
    QScopedPointer<ScriptedDialogs> m_dialogs;
    QScopedPointer<frmMain> m_frm;
};

void tst_MapImport::init()
{
    // Program-wide state outlives a window, so it is set back before each test; otherwise values
    // left by the test before could decide the result of the next.
    resetModule1();
    InitProgramState();
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(wolf()));
    // From here on the program path is the temporary folder, so the database copied in the next
    // step is found there and a test works on its own copy.
    apppath::setPath(m_tmp->path());
    QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), m_tmp->filePath(QStringLiteral("scriptref.mdb")));
    // The store has to be switched before the first SaveSetting(); otherwise the options below
    // would be written to the store in use until then instead of the temporary file.
    settings::useStoreFile(m_tmp->filePath(QStringLiteral("settings.ini")));
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("GetPreset"), QStringLiteral("0"));
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("AutoBackup"), QStringLiteral("0"));
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("WolfDir"), wolf());
    // With "0" here the tree pane is shown: openingAScriptShowsItsMap() expects it visible, and
    // its menu item checked, right after start().
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("ShowTreeView"), QStringLiteral("0"));
    m_dialogs.reset(new ScriptedDialogs);
}

void tst_MapImport::cleanup()
{
    // The window goes first, while the dialogs, the program path and the settings file it may
    // still use are in place. The folder goes last, after the path and the store no longer point
    // into it.
    m_frm.reset();
    m_dialogs.reset();
    apppath::setPath(QString());
    settings::useStoreFile(QString());
    m_tmp.reset();
}

void tst_MapImport::start()
{
    // EndProgram is replaced before Form_Load(), so that a request to end the program during
    // loading or later does nothing instead of ending the test run. The window is loaded but not
    // shown; tests that need real node positions call show() themselves.
    m_frm.reset(new frmMain);
    m_frm->EndProgram = []() {};
    m_frm->Form_Load();
}

// ---------------------------------------------------------------------------------------------
// The parser

void tst_MapImport::parse_data()
{
    // The two lists differ in one row: a world entity that brings nothing but its class name is in
    // list1 and is missing from list2 and the tree. In rows with ok false the last three columns
    // are empty and are not compared.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QStringList>("tree");

    // A list item is "number - key - value". In the tree the class name becomes the root and the
    // entity number is dropped, so "12 - targetname - door1" turns into the child "targetname -
    // door1".
    const QStringList door{QStringLiteral("12 - classname - func_explosive"), QStringLiteral("12 - targetname - door1")};
    const QStringList doorTree{QStringLiteral("func_explosive: targetname - door1")};

    QTest::newRow("CR LF") << kDoor << true << door << door << doorTree;
    QByteArray lf = kDoor;
    // The same door with each kind of line end must give the same result, so the expected values
    // are shared by these rows.
    lf.replace("\r\n", "\n");
    QTest::newRow("LF") << lf << true << door << door << doorTree;
    QByteArray cr = kDoor;
    cr.replace("\r\n", "\r");
    QTest::newRow("lone CR") << cr << true << door << door << doorTree;
    // Cutting two bytes takes off the last CR LF, so the closing brace is the last byte of the
    // file. The entity still counts as complete.
    QTest::newRow("no line end at the end") << kDoor.chopped(2) << true << door << door << doorTree;

    // A real map: the world entity with its brushes, then the door; brush lines are skipped.
    QTest::newRow("world entity with its class name alone")
        << QByteArray("// entity 0\r\n{\r\n\"classname\" \"worldspawn\"\r\n\"message\" \"Oasis\"\r\n// brush 0\r\n{\r\n"
                      "( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) common/caulk 0 0 0 0.5 0.5 0 0 0\r\n}\r\n}\r\n")
               + kDoor
        << true << (QStringList{QStringLiteral("0 - classname - worldspawn")} + door) << door << doorTree;

    // One bad entity fails the whole import: the door before the marker is complete, yet ok is
    // false, because entity 13 has no block after its marker line.
    QTest::newRow("marker at the end of the file") << kDoor + "// entity 13\r\n" << false
                                                   << QStringList() << QStringList() << QStringList();
    // The block has its class name but no closing brace before the end of the data, which also
    // counts as a failure and not as a short entity.
    QTest::newRow("file ends in the key lines") << QByteArray("// entity 1\r\n{\r\n\"classname\" \"a\"\r\n")
                                                << false << QStringList() << QStringList() << QStringList();
    QTest::newRow("unclosed quote") << QByteArray("// entity 1\r\n{\r\n\"classname\" \"a\r\n}\r\n") << false
                                    << QStringList() << QStringList() << QStringList();
    // Only the imported keys need their quotes.
    QTest::newRow("unclosed quote in a key not imported")
        << QByteArray("// entity 1\r\n{\r\n\"classname\" \"a\"\r\n\"origin\" \"0 0\r\n\"scriptname\" \"s\"\r\n}\r\n")
        << true << QStringList{QStringLiteral("1 - classname - a"), QStringLiteral("1 - scriptname - s")}
        << QStringList{QStringLiteral("1 - classname - a"), QStringLiteral("1 - scriptname - s")}
        << QStringList{QStringLiteral("a: scriptname - s")};

    // Key names are compared with their letter case, so "Targetname" is left out, while "target2"
    // is imported beside "target" and "targetname". The spawnflags line shows that other keys are
    // passed over without an error.
    QTest::newRow("Targetname skipped, target2 kept")
        << QByteArray("// entity 3\r\n{\r\n\"classname\" \"trigger_multiple\"\r\n\"Targetname\" \"no\"\r\n"
                      "\"target2\" \"yes\"\r\n\"spawnflags\" \"1\"\r\n}\r\n")
        << true
        << QStringList{QStringLiteral("3 - classname - trigger_multiple"), QStringLiteral("3 - target2 - yes")}
        << QStringList{QStringLiteral("3 - classname - trigger_multiple"), QStringLiteral("3 - target2 - yes")}
        << QStringList{QStringLiteral("trigger_multiple: target2 - yes")};

    // The byte E9 is é in Windows-1252 but not valid UTF-8 on its own, so this row fails if the
    // map is decoded as UTF-8. The blanks inside the quotes belong to the value and must not split
    // it.
    QTest::newRow("value with blanks, Windows-1252")
        << QByteArray("// entity 5\r\n{\r\n\"classname\" \"func_door\"\r\n\"scriptname\" \"the big door \xe9\"\r\n}\r\n")
        << true
        << QStringList{QStringLiteral("5 - classname - func_door"), QString::fromUtf8("5 - scriptname - the big door é")}
        << QStringList{QStringLiteral("5 - classname - func_door"), QString::fromUtf8("5 - scriptname - the big door é")}
        << QStringList{QString::fromUtf8("func_door: scriptname - the big door é")};

    // An empty value is kept as an item, with the blank after the last dash; it is neither dropped
    // nor taken for a missing quote.
    QTest::newRow("empty value")
        << QByteArray("// entity 6\r\n{\r\n\"classname\" \"func_door\"\r\n\"targetname\" \"\"\r\n}\r\n")
        << true << QStringList{QStringLiteral("6 - classname - func_door"), QStringLiteral("6 - targetname - ")}
        << QStringList{QStringLiteral("6 - classname - func_door"), QStringLiteral("6 - targetname - ")}
        << QStringList{QStringLiteral("func_door: targetname - ")};

    // The number is above 32767, so it would not fit a signed 16-bit integer.
    QTest::newRow("entity 40000")
        << QByteArray("// entity 40000\r\n{\r\n\"classname\" \"target_speaker\"\r\n\"targetname\" \"siren\"\r\n}\r\n")
        << true
        << QStringList{QStringLiteral("40000 - classname - target_speaker"), QStringLiteral("40000 - targetname - siren")}
        << QStringList{QStringLiteral("40000 - classname - target_speaker"), QStringLiteral("40000 - targetname - siren")}
        << QStringList{QStringLiteral("target_speaker: targetname - siren")};

    // The second entity's script name goes under its own class, not under the door's.
    QTest::newRow("class name not first")
        << kDoor + "// entity 13\r\n{\r\n\"scriptname\" \"gate\"\r\n\"classname\" \"func_static\"\r\n}\r\n"
        << true
        << (door + QStringList{QStringLiteral("13 - scriptname - gate"), QStringLiteral("13 - classname - func_static")})
        << (door + QStringList{QStringLiteral("13 - scriptname - gate"), QStringLiteral("13 - classname - func_static")})
        << QStringList{QStringLiteral("func_explosive: targetname - door1"), QStringLiteral("func_static: scriptname - gate")};

    // Without a class name there is no root to put the names under, so the tree leaves entity 2
    // out, while both lists keep its names.
    QTest::newRow("entity without a class name skipped")
        << QByteArray("// entity 2\r\n{\r\n\"scriptname\" \"s\"\r\n\"targetname\" \"t\"\r\n}\r\n") + kDoor
        << true
        << (QStringList{QStringLiteral("2 - scriptname - s"), QStringLiteral("2 - targetname - t")} + door)
        << (QStringList{QStringLiteral("2 - scriptname - s"), QStringLiteral("2 - targetname - t")} + door)
        << doorTree;

    // Roots are merged by class name: entities 12 and 20 share one func_explosive root, whose
    // children stand in file order. The lists keep the two apart by their numbers.
    QTest::newRow("two entities of one class")
        << kDoor + "// entity 20\r\n{\r\n\"classname\" \"func_explosive\"\r\n\"scriptname\" \"wall\"\r\n"
                   "\"target\" \"boom\"\r\n}\r\n"
        << true
        << (door + QStringList{QStringLiteral("20 - classname - func_explosive"), QStringLiteral("20 - scriptname - wall"),
                               QStringLiteral("20 - target - boom")})
        << (door + QStringList{QStringLiteral("20 - classname - func_explosive"), QStringLiteral("20 - scriptname - wall"),
                               QStringLiteral("20 - target - boom")})
        << QStringList{QStringLiteral("func_explosive: targetname - door1 | scriptname - wall | target - boom")};

    // A file without any entity marker is not an error. It gives ok with empty lists, unlike the
    // damaged files above.
    QTest::newRow("no entities") << QByteArray("// brush 0\r\n{\r\n}\r\n") << true << QStringList() << QStringList()
                                 << QStringList();
}

void tst_MapImport::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(QStringList, tree);

    // The lists and the tree are all derived from this one result. ok is compared first, because
    // after a failed parse the row says nothing about the names and the test stops there.
    const mapimport::Result r = mapimport::parse(bytes);
    QCOMPARE(r.ok, ok);
    if (!ok)
        return;
    QCOMPARE(mapimport::list1Items(r), list1);
    QCOMPARE(mapimport::list2Items(r), list2);
    QCOMPARE(treeTexts(mapimport::treeRoots(r)), tree);
}

void tst_MapImport::largeMapImportsQuickly()
{
    // 100 000 lines: 2 000 entities, each with 3 key lines and 7 brushes of 5 lines.
    QByteArray map;
    // Each entity adds 5 + 7 * 5 + 1 = 41 lines. After 2439 entities the count is 99999, so one
    // more is written and the loop ends with 2440 entities and 100040 lines.
    int lines = 0;
    for (int e = 0; lines < 100000; ++e) {
        map += "// entity " + QByteArray::number(e) + "\r\n{\r\n\"classname\" \"func_explosive\"\r\n\"targetname\" \"t"
            + QByteArray::number(e) + "\"\r\n\"origin\" \"0 0 0\"\r\n";
        lines += 5;
        for (int b = 0; b < 7; ++b) {
            map += "// brush " + QByteArray::number(b) + "\r\n{\r\n"
                   "( 128 0 0 ) ( 128 64 0 ) ( 128 0 64 ) common/caulk 0 0 0 0.500000 0.500000 0 0 0\r\n"
                   "( 0 0 0 ) ( 0 64 0 ) ( 0 0 64 ) common/caulk 0 0 0 0.500000 0.500000 0 0 0\r\n}\r\n";
            lines += 5;
        }
        map += "}\r\n";
        ++lines;
    }
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("big.map")), map));
    start();
    m_frm->MapName = QStringLiteral("big.map");
    // The clock starts after the window is loaded, so the limit below covers reading, parsing and
    // filling the widgets, and not the start of the program. The window is never shown, so
    // painting the nodes is not part of it either.
    QElapsedTimer t;
    t.start();
    m_frm->ImportMapNames();
    const qint64 ms = t.elapsed();
    QCOMPARE(m_frm->txtError->count(), 0);
    // All entities have one class, hence one root. Each adds a single child, its targetname, since
    // origin is not an imported key; the lower bound of 1800 leaves room below the number written.
    QCOMPARE(m_frm->TreeView2->topLevelItemCount(), 1);
    QVERIFY(m_frm->TreeView2->topLevelItem(0)->childCount() > 1800);
    qInfo("100 000 map lines imported in %lld ms", ms);
    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

// ---------------------------------------------------------------------------------------------
// The tree in the main window

void tst_MapImport::treeAndDoubleClick()
{
    // The map's name differs from the file's only in letter case.
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("Oasis.MAP")),
                       kDoor + "// entity 20\r\n{\r\n\"classname\" \"func_explosive\"\r\n\"scriptname\" \"wall\"\r\n}\r\n"));
    start();
    m_frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frm.data()));
    importMap(QStringLiteral("oasis.map"));
    QCOMPARE(m_frm->txtError->count(), 0);
    // Two entities with two imported keys each: class name and target name of 12, class name and
    // script name of 20.
    QCOMPARE(items(m_frm->List1).size(), 4);
    QCOMPARE(treeTexts(m_frm->TreeView2),
             QStringList{QStringLiteral("func_explosive: targetname - door1 | scriptname - wall")});
    QVERIFY(m_frm->TreeView2->isVisible());

    VEXA_RTBSyntax *e = m_frm->VEXA_RTBSyntax1;
    e->setText(QStringLiteral("trigger \r\n"));
    // "trigger " is 8 characters long, so the caret stands behind the blank and before the CR LF.
    // The window must have noted this place in LastSelStart, as the click on the tree comes from
    // outside the editor.
    e->setSelStart(8);
    QCOMPARE(m_frm->LastSelStart, 8);

    QTreeWidgetItem *root = m_frm->TreeView2->topLevelItem(0);
    // A child of a collapsed root has no rectangle on screen; visualItemRect() would give an empty
    // one and the click would miss the node.
    root->setExpanded(true);
    QTreeWidgetItem *child = root->child(0);
    QWidget *viewport = m_frm->TreeView2->viewport();
    const QPoint at = m_frm->TreeView2->visualItemRect(child).center();
    doubleClick(viewport, at);

    // Only the value goes in, not the key in front of it: "targetname - door1" gives "door1" at
    // position 8. The new name is left selected, with start 8 and length 5.
    QCOMPARE(e->Text(), QStringLiteral("trigger door1\r\n"));
    QCOMPARE(e->SelStart(), 8);
    QCOMPARE(e->SelLength(), 5);
    QCOMPARE(e->SelText(), QStringLiteral("door1"));
    // The focus may rest on the editor itself or on a widget inside it, so both are accepted.
    QWidget *focus = m_frm->focusWidget();
    QVERIFY(focus == e || e->isAncestorOf(focus));
    // The inserted name is not completed: nothing is offered.
    QVERIFY(m_frm->List4->isHidden());

    // A press beside every node, then a double click arriving with no hit: nothing happens.
    const QString before = e->Text();
    // The point lies in the lower right corner, away from the few nodes at the top. This press has
    // to clear the node remembered from the double click above, or DblClick would insert door1 a
    // second time.
    m_frm->TreeView2_MouseDown(QPoint(viewport->width() - 2, viewport->height() - 2));
    m_frm->TreeView2_DblClick();
    QCOMPARE(e->Text(), before);
}

void tst_MapImport::doubleClickOnAClassNodeInsertsNothing()
{
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("oasis.map")), kDoor));
    start();
    m_frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frm.data()));
    importMap(QStringLiteral("oasis.map"));
    QTreeWidgetItem *root = m_frm->TreeView2->topLevelItem(0);
    QVERIFY(root);
    // The point lies on the root, whose text is the class name. The editor is empty before, so
    // anything inserted would show up in the comparison.
    const QPoint at = m_frm->TreeView2->visualItemRect(root).center();
    doubleClick(m_frm->TreeView2->viewport(), at);
    QCOMPARE(m_frm->VEXA_RTBSyntax1->Text(), QString());
}

void tst_MapImport::doubleClickWithAnotherButtonInsertsNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_MapImport::doubleClickWithAnotherButtonInsertsNothing()
{
    QFETCH(Qt::MouseButton, button);
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("oasis.map")), kDoor));
    start();
    m_frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frm.data()));
    importMap(QStringLiteral("oasis.map"));
    QTreeWidgetItem *root = m_frm->TreeView2->topLevelItem(0);
    QVERIFY(root);
    root->setExpanded(true);
    // Both double clicks use this point. The left one at the end shows that it does lie on the
    // child, so the empty text before it is due to the button and not to a miss.
    const QPoint at = m_frm->TreeView2->visualItemRect(root->child(0)).center();
    doubleClick(m_frm->TreeView2->viewport(), at, button);
    QCOMPARE(m_frm->VEXA_RTBSyntax1->Text(), QString());
    // The left button still inserts the name.
    doubleClick(m_frm->TreeView2->viewport(), at);
    QCOMPARE(m_frm->VEXA_RTBSyntax1->Text(), QStringLiteral("door1"));
}

void tst_MapImport::missingMapFile()
{
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("oasis.map")), kDoor));
    start();
    importMap(QStringLiteral("oasis.map"));
    QCOMPARE(m_frm->TreeView2->topLevelItemCount(), 1);

    // No radar.map was written. The failed import must still empty the tree, or it would show the
    // names of oasis.map under another map's name.
    importMap(QStringLiteral("radar.map"));
    QCOMPARE(m_frm->TreeView2->topLevelItemCount(), 0);
    QCOMPARE(m_frm->txtError->count(), 1);
    const QString line = m_frm->txtError->item(0)->text();
    // The line starts with the time of day, which changes from run to run, so it is matched as
    // three pairs of digits. The rest is fixed, with the dots escaped and both ends anchored.
    QVERIFY2(QRegularExpression(QStringLiteral(
                 "^\\(\\d\\d:\\d\\d:\\d\\d\\) - Error: Map file 'radar\\.map' not found\\. "
                 "Could not import entity scriptnames/targetnames\\.$")).match(line).hasMatch(),
             qPrintable(line));
}

void tst_MapImport::damagedMapLeavesNoNamesOfTheMapBefore()
{
    // The good map is imported first so that there are names to remove. In the second one the
    // targetname value lacks its closing quote, which the parser refuses, as the "unclosed quote"
    // row shows.
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("oasis.map")), kDoor));
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("radar.map")),
                       "// entity 1\r\n{\r\n\"classname\" \"func_door\"\r\n\"targetname\" \"gate\r\n}\r\n"));
    start();
    importMap(QStringLiteral("oasis.map"));
    QCOMPARE(m_frm->List1->count(), 2);

    importMap(QStringLiteral("radar.map"));
    // All three widgets must be empty, not just the tree: a failure halfway must not leave names
    // of either map behind.
    QCOMPARE(m_frm->TreeView2->topLevelItemCount(), 0);
    QCOMPARE(m_frm->List1->count(), 0);
    QCOMPARE(m_frm->List2->count(), 0);
    QCOMPARE(m_frm->txtError->count(), 1);
    QVERIFY(m_frm->txtError->item(0)->text().endsWith(
        QLatin1String(") - Error: Unknown error involving the script or map file.")));

    // A map that is a folder cannot be read either.
    QVERIFY(QDir().mkpath(QDir(wolf()).filePath(QStringLiteral("dir.map"))));
    // The path exists, so this is not the "not found" case, but a folder cannot be opened for
    // reading. The count of 2 also shows that a new import adds its error to the list without
    // clearing the earlier one.
    importMap(QStringLiteral("dir.map"));
    QCOMPARE(m_frm->txtError->count(), 2);
}

void tst_MapImport::openingAScriptShowsItsMap()
{
    QVERIFY(writeBytes(QDir(wolf()).filePath(QStringLiteral("oasis.map")), kDoor));
    // The script and the map share the base name oasis in one folder; nothing else in the test
    // ties them together, and no map name is set by hand.
    const QString script = QDir(wolf()).filePath(QStringLiteral("oasis.script"));
    QVERIFY(writeBytes(script, "game_manager\r\n{\r\n}\r\n"));
    start();
    QVERIFY(!m_frm->TreeView2->isHidden());
    QVERIFY(m_frm->funScriptTar->isChecked());
    // The answer has to be set before OpenFile(), because the file dialog is asked for inside that
    // call.
    m_dialogs->chooseFile(script);
    m_frm->OpenFile();
    QCOMPARE(m_frm->txtError->count(), 0);
    QCOMPARE(treeTexts(m_frm->TreeView2), QStringList{QStringLiteral("func_explosive: targetname - door1")});

    // A new document keeps the tree of the script opened last.
    m_frm->NewFile();
    QCOMPARE(m_frm->TreeView2->topLevelItemCount(), 1);
}

// The class with Q_OBJECT is declared in a .cpp, so its generated meta-object code has to be
// included below it; without that the program does not link.
QTEST_MAIN(tst_MapImport)
#include "tst_mapimport.moc"
