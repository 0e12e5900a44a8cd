// The main window's menu bar, the Edit menu's enabling (also through the shortcuts), the Edit,
// Tools and Help commands, and the picture toolbar with its hover tick.

#include "MainWindowFixture.h"
#include "app/Module1.h"
#include "controls/syntax_editor/EditorBox.h"
#include "app/ToolbarButton.h"
#include "app/dialogs/frmAccum.h"
#include "app/dialogs/frmEditScriptRef.h"
#include "app/dialogs/frmOptions.h"
#include "app/dialogs/frmFind.h"
#include "app/dialogs/frmGoTo.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/ShellOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Runs the window's commands through menu actions, shortcuts, toolbar clicks and direct calls, and
// checks the text, the selection, the clipboard and the dialogs asked for. QObject has to be the
// first base, as moc requires; the fixture is a private base that holds the window, the scripted
// dialogs and the temporary folder. Expected selections are written "start:length", so "10:5"
// means five characters selected from position 10.
class tst_Menus : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuBarTable();
    void editEnabling_data();
    void editEnabling();
    void shortcutsActOnThePresentState_data();
    void shortcutsActOnThePresentState();
    void editorKeysReachTheMenu();
    void clipboardCommands();
    void deleteAndSelectAll();
    void insertMapname_data();
    void insertMapname();
    void insertDate_data();
    void insertDate();
    void commentAndAccumThroughTheMenu();
    void readme();
    void optionsFontAndReferenceEditor();
    void toolbarPlaces();
    void toolbarHoverEdges();
    void toolbarPressKeepsPicture();
    void toolbarClicksRunCommandsDirectly();
    void toolbarMissingPictures();
    void timerRuns();

private:
    void copyResources()
    {
        // The toolbar pictures are copied into the test's own program folder, so a test decides
        // when they exist and can damage one. Without this call the buttons keep their built-in
        // pictures.
        const QDir from(QStringLiteral(TORVALE_PROGRAM_DIR "/Resources"));
        QDir to(m_tmp->filePath(QStringLiteral("prog")));
        QVERIFY(to.mkpath(QStringLiteral("Resources")));
        const QStringList files = from.entryList({QStringLiteral("tb_*.jpg")}, QDir::Files);
        // Twenty files serve ten buttons, a normal and a lit picture for each. A failed check here
        // leaves only this helper, not the calling test, which then goes on with its own checks.
        // QFile::copy() does not overwrite, so the helper works once for each temporary folder.
        QCOMPARE(files.size(), 20);
        for (const QString &f : files)
            QVERIFY(QFile::copy(from.filePath(f), to.filePath(QStringLiteral("Resources/") + f)));
    }
    // Opens the Edit menu as the user does (its enabling runs) and closes it again.
    void openEditMenu()
    {
        // popup() emits aboutToShow and returns at once, unlike exec(), which would wait for the
        // user. The states set on opening stay on the actions after hide(), which is what the
        // tests read.
        w().mnuEdit->popup(QPoint(0, 0));
        w().mnuEdit->hide();
    }
    void showActive()
    {
        // Shortcuts reach an action only in the active window, so the test has to wait for
        // activation before sending keys. The focus then goes to the editor, where the user would
        // be typing.
        w().show();
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        editor()->setFocus();
    }
    QMap<QString, bool> editStates()
    {
        // Keyed by object name, so the comparison does not depend on the order of the items.
        // Separators also have object names and must be left out, or they would appear as extra
        // entries.
        QMap<QString, bool> s;
        for (QAction *a : w().mnuEdit->actions())
            if (!a->isSeparator())
                s.insert(a->objectName(), a->isEnabled());
        return s;
    }
    // A new main window whose toolbar the test ticks by hand.
    void newHandTickedWindow()
    {
        // Loading a window starts its timer, whose ticks follow the real cursor and could change
        // pictures between a test's own ticks. It is stopped before the event loop can run again.
        newMainWindow();
        m_frm->Timer1->stop();
    }
};

void tst_Menus::init()
{
    // The clipboard is shared by all tests, and text left in it would enable Paste in the next
    // one.
    QApplication::clipboard()->clear();
    startMainWindow();
    m_frm->Timer1->stop(); // the tests tick by hand
}

void tst_Menus::cleanup()
{
    stopMainWindow();
    // insertDate() changes the default locale. Setting it back here rather than there works also
    // when that test stops at a failed check.
    QLocale::setDefault(QLocale::system());
}

// ---------------------------------------------------------------------------------------------
// Menu bar

void tst_Menus::menuBarTable()
{
    // name, caption, shortcut; "-" a separator; an indented name an item of the submenu above.
    const QStringList expected{
        "funFile|File|",
        "funNew|New|Ctrl+N", "funOpen|Open|Ctrl+O", "ff|-|", "funSave|Save|Ctrl+S", "funSaveAs|Save As...|",
        "e|-|", "funSavePreset|Save to Preset|", "gewgaeg|-|", "funClose|Exit|",
        "funEdit|Edit|",
        "funUndo|Undo|Ctrl+Z", "funRedo|Redo|Ctrl+Y", "fgg|-|", "funCut|Cut|Ctrl+X", "funCopy|Copy|Ctrl+C",
        "funPaste|Paste|Ctrl+V", "funDelete|Delete|Del", "ggar|-|", "funSearch|Find...|Ctrl+F",
        "funReplace|Replace...|Ctrl+H", "funGoTo|Go To...|Ctrl+G", "fagrg|-|", "funSelectAll|Select All|Ctrl+A",
        "argarg|-|", "funInsMap|Insert Mapname|F5", "funInsTD|Insert Date|F6", "g|-|", "funOptions|Options|",
        "funTools|Tools|",
        "funFont|Font|", "weuhauhe|-|", "funCount|Count { }|", "funAccum|Accum count|", "rarh|-|",
        "funComBlock|Comment block|Ctrl+J", "funUnComBlock|Uncomment block|Ctrl+K", "artharh|-|",
        "funEditScriptRef|Edit Scripting Reference|",
        "funView|View|",
        "funWindowSize|Window size|", " funFull|Full screen|", " funDefault|Default size|", " funSavePos|Save position|",
        "funShowCmd|Show Scripting Reference|Ctrl+T", "funScriptTar|Show Script/Targetname import|Ctrl+U",
        "funHelp|Help|",
        "funAbout|About|", "funReadme|Readme|",
    };
    // Each entry is "name|caption|shortcut". The whole bar is compared as one list, so a missing,
    // extra, moved or renamed item fails, not just a wrong shortcut.
    QStringList actual;
    // The lambda calls itself for submenus, which is why it is held in a std::function that it
    // captures by reference. Each level adds one blank to the indent: "Full screen" below "Window
    // size" becomes " funFull|Full screen|".
    std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &indent) {
        for (QAction *a : menu->actions()) {
            const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
            // PortableText gives "Ctrl+N" on every platform and in every language, while the
            // native form could differ from the table.
            actual << indent + a->objectName() + QLatin1Char('|') + caption + QLatin1Char('|')
                    + a->shortcut().toString(QKeySequence::PortableText);
            if (a->menu())
                walk(a->menu(), indent + QLatin1Char(' '));
        }
    };
    // The top entries are written here and not by walk(), which starts with their items. The empty
    // indent puts those items at the same level in the table as the menu's own entry.
    for (QAction *top : w().menuBar()->actions()) {
        actual << top->objectName() + QLatin1Char('|') + top->text() + QLatin1Char('|');
        walk(top->menu(), QString());
    }
    QCOMPARE(actual, expected);

    // Every item starts enabled; the reference pane's item is checked (no pane shown here: the
    // options put both marks off).
    for (QAction *a : w().findChildren<QAction *>())
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w().funShowCmd->isCheckable() && w().funScriptTar->isCheckable());
    // The member and the object name differ here, and the table above goes by the object name. A
    // lookup by name has to use funTools.
    QCOMPARE(w().mnuTools->objectName(), QStringLiteral("funTools"));
}

// ---------------------------------------------------------------------------------------------
// The Edit menu's enabling

void tst_Menus::editEnabling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("fileTitle");
    // Find/Replace/Go To, Cut/Copy, Paste, Insert Mapname.
    QTest::addColumn<bool>("search");
    // One column stands for two items: Cut and Copy are enabled together. In the same way search
    // stands for Find, Replace and Go To.
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("insMap");

    // The rows show four rules that do not depend on each other: search needs text, cut needs a
    // selection, paste needs text in the clipboard and insMap needs a file title. The last row has
    // no text but a file and a filled clipboard, so just the first two are off.
    QTest::newRow("empty text, nothing anywhere") << "" << 0 << "" << "" << false << false << false << false;
    QTest::newRow("text, nothing selected") << "abc" << 0 << "" << "" << true << false << false << false;
    QTest::newRow("a selection") << "abc" << 2 << "" << "" << true << true << false << false;
    QTest::newRow("clipboard holds text") << "abc" << 0 << "x" << "" << true << false << true << false;
    QTest::newRow("a file name") << "abc" << 1 << "x" << "mymap.script" << true << true << true << true;
    QTest::newRow("empty text with a file") << "" << 0 << "x" << "mymap.script" << false << false << true << true;
}

void tst_Menus::editEnabling()
{
    QFETCH(QString, text);
    QFETCH(int, selLength);
    QFETCH(QString, clipboard);
    QFETCH(QString, fileTitle);
    QFETCH(bool, search);
    QFETCH(bool, cut);
    QFETCH(bool, paste);
    QFETCH(bool, insMap);

    // The three inputs are set before the menu opens, because opening it is what works out the
    // states. The file title is set directly, so no file has to exist.
    place(text, 0, selLength);
    if (clipboard.isEmpty())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);
    w().FileTitle = fileTitle;
    openEditMenu();
    // Undo, Redo, Delete, Select All, Insert Date and Options are expected enabled in every row,
    // even for an empty text with nothing selected. Their commands must cope with having nothing
    // to do; deleteAndSelectAll() checks this for Delete.
    QMap<QString, bool> expected{
        {"funUndo", true}, {"funRedo", true}, {"funCut", cut}, {"funCopy", cut}, {"funPaste", paste},
        {"funDelete", true}, {"funSearch", search}, {"funReplace", search}, {"funGoTo", search},
        {"funSelectAll", true}, {"funInsMap", insMap}, {"funInsTD", true}, {"funOptions", true},
    };
    QCOMPARE(editStates(), expected);
    // Until the next opening the items keep that state, whatever changes.
    place(QStringLiteral("other"), 0, 5);
    // In the first row Find and Cut were off, and five selected characters would now turn them on.
    // That they stay off shows that the states are those of the last opening.
    QCOMPARE(editStates(), expected);
    // No item of another menu is disabled.
    for (QMenu *m : {w().mnuFile, w().mnuTools, w().mnuView, w().mnuHelp})
        for (QAction *a : m->actions())
            QVERIFY(a->isEnabled());
}

void tst_Menus::shortcutsActOnThePresentState_data()
{
    // The second column is the name FormCount() goes by, so one test body can check three
    // different dialogs.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << "frmFind";
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << "frmReplace";
    QTest::newRow("Ctrl+G") << int(Qt::Key_G) << "frmGoTo";
}

void tst_Menus::shortcutsActOnThePresentState()
{
    QFETCH(int, key);
    QFETCH(QString, dialog);

    showActive();
    // Opened on an empty text, the menu disables the item ...
    openEditMenu();
    QVERIFY(!w().funSearch->isEnabled());
    // The key goes to the box inside the editor, as real typing does, and must find its way from
    // there to the menu action. With an empty text no dialog may open.
    QTest::keyClick(boxOf(editor()), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(w().FormCount(dialog), 0);
    // ... but once there is text its shortcut works, without the menu being opened again.
    QTest::keyClicks(boxOf(editor()), QStringLiteral("abc"));
    QTest::keyClick(boxOf(editor()), Qt::Key(key), Qt::ControlModifier);
    // Qt does not trigger the shortcut of a disabled action, and editEnabling() expects a change
    // of text alone to leave the items as they were. So the states have to be brought up to date
    // as part of handling the key; the check below shows that the item itself is enabled again.
    QCOMPARE(w().FormCount(dialog), 1);
    QVERIFY(w().funSearch->isEnabled());
}

void tst_Menus::editorKeysReachTheMenu()
{
    showActive();
    QTest::keyClicks(boxOf(editor()), QStringLiteral("ab"));
    QCOMPARE(editor()->Text(), QStringLiteral("ab"));
    // Ctrl+Z is the editor's own key, Ctrl+Y the menu's Redo.
    QTest::keyClick(boxOf(editor()), Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back one typed character, not the whole run: "ab" becomes "a", and Redo
    // brings the "b" back.
    QCOMPARE(editor()->Text(), QStringLiteral("a"));
    QTest::keyClick(boxOf(editor()), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor()->Text(), QStringLiteral("ab"));

    place(QStringLiteral("one\r\ntwo"), 0, 0);
    // The caret stands at 0 with nothing selected, so the command takes the line of the caret:
    // "two" stays as it is. Uncommenting then has to give back exactly the text from before.
    QTest::keyClick(boxOf(editor()), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(editor()->Text(), QStringLiteral("//one\r\ntwo"));
    QTest::keyClick(boxOf(editor()), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(editor()->Text(), QStringLiteral("one\r\ntwo"));
    // Ctrl+A (not one of the editor's keys) is the menu's Select All.
    QTest::keyClick(boxOf(editor()), Qt::Key_A, Qt::ControlModifier);
    // CR LF counts as two characters in positions and lengths: 3 + 2 + 3 = 8.
    QCOMPARE(selection(), QStringLiteral("0:8"));
}

// ---------------------------------------------------------------------------------------------
// Commands

void tst_Menus::clipboardCommands()
{
    // Start 4 and length 3 select "def". Copy comes first and Cut after it, so the clipboard is
    // checked while the text is still whole.
    place(QStringLiteral("abc def"), 4, 3);
    w().funCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("def"));
    w().funCut->trigger();
    QCOMPARE(editor()->Text(), QStringLiteral("abc "));
    // Cut has left the caret behind "abc ", so it is moved to 0. Pasting "def" there must leave it
    // behind the new text, at 3, with nothing selected.
    editor()->setSelStart(0);
    w().funPaste->trigger();
    QCOMPARE(editor()->Text(), QStringLiteral("defabc "));
    QCOMPARE(selection(), QStringLiteral("3:0"));

    // Cut with nothing selected (the toolbar's button does not ask the menu): the clipboard
    // ends up without text, and the next opening of the menu disables Paste.
    editor()->setSelStart(1);
    // The clipboard still holds "def" from before. Cutting an empty selection leaves the text
    // alone, yet replaces that content with nothing.
    QTest::mouseClick(w().tbCUT, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString());
    QCOMPARE(editor()->Text(), QStringLiteral("defabc "));
    openEditMenu();
    QVERIFY(!w().funPaste->isEnabled());
}

void tst_Menus::deleteAndSelectAll()
{
    place(QStringLiteral("abc\r\ndef"), 1, 0);
    w().funDelete_Click();
    QCOMPARE(editor()->Text(), QStringLiteral("abc\r\ndef")); // deletes only a selection
    // The start is still 1, so two characters select "bc" and the CR LF behind them stays. The
    // remaining "a", CR LF and "def" make 1 + 2 + 3 = 6 characters for Select All.
    editor()->setSelLength(2);
    w().funDelete_Click();
    QCOMPARE(editor()->Text(), QStringLiteral("a\r\ndef"));
    w().funSelectAll_Click();
    QCOMPARE(selection(), QStringLiteral("0:6"));
}

void tst_Menus::insertMapname_data()
{
    // The name put in is the file title without its last seven characters, the length of
    // ".script", whatever they are. "mymap.script" has 12 characters, so 5 remain: "mymap".
    QTest::addColumn<QString>("fileTitle");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    // The text "0123456789 end", caret at 10.
    QTest::newRow("mymap.script") << "mymap.script" << 0 << "0123456789mymap end" << "10:5";
    // The four selected characters are " end"; the name takes their place and is itself selected
    // afterwards.
    QTest::newRow("over a selection") << "mymap.script" << 4 << "0123456789mymap" << "10:5";
    // "abc.txt" has exactly seven characters, so the name is empty. The empty text still replaces
    // the selection: " end" is gone and the caret stands at 10.
    QTest::newRow("seven characters") << "abc.txt" << 4 << "0123456789" << "10:0";
    // Taking seven characters off a title of three is not possible, so the command does nothing
    // and shows no message.
    QTest::newRow("fewer than seven") << "a.s" << 0 << "0123456789 end" << "10:0";
    // Without a file title a message takes the place of the insertion, and the two selected
    // characters stay selected.
    QTest::newRow("new document") << "" << 2 << "0123456789 end" << "10:2";
}

void tst_Menus::insertMapname()
{
    QFETCH(QString, fileTitle);
    QFETCH(int, selLength);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    // With auto completion on, the expected text also shows that an inserted name is taken as it
    // is and not completed further.
    M().AutoComplete = true;
    w().FileTitle = fileTitle;
    place(QStringLiteral("0123456789 end"), 10, selLength);
    // The message opens inside funInsMap_Click(), so its answer has to be ready before the call.
    if (fileTitle.isEmpty())
        m_dialogs->answer(mb::OK); // "Load or save your script first."
    w().funInsMap_Click();
    QCOMPARE(editor()->Text(), text);
    QCOMPARE(selection(), selected);
    if (fileTitle.isEmpty()) {
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages.last().prompt, QStringLiteral("Load or save your script first."));
        QCOMPARE(m_dialogs->messages.last().title, QStringLiteral("Load"));
        QCOMPARE(m_dialogs->messages.last().buttons, int(mb::Information));
    } else {
        QVERIFY(m_dialogs->messages.isEmpty());
    }
}

void tst_Menus::insertDate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");

    // The short date format of each locale decides: en_US writes month first and without leading
    // zeros, de_DE day first with two digits. Day and month differ, so a swapped order would be
    // noticed.
    QTest::newRow("en_US") << "en_US" << "3/7/26";
    QTest::newRow("de_DE") << "de_DE" << "07.03.26";
}

void tst_Menus::insertDate()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);

    // The locale must be the default before the command runs, as the date is formatted at that
    // moment. cleanup() sets it back.
    QLocale::setDefault(QLocale(locale));
    // Today is a replaceable function of the window; a fixed day keeps the expected texts
    // constant.
    w().Today = []() { return QDate(2026, 3, 7); };
    M().AutoComplete = true;
    place(QStringLiteral("ab"), 1, 0);
    w().funInsTD->trigger();
    QCOMPARE(editor()->Text(), QStringLiteral("a") + date + QStringLiteral("b"));
    // The whole date is selected after the insertion, and its length depends on the locale: "1:6"
    // for 3/7/26 and "1:8" for 07.03.26.
    QCOMPARE(selection(), QStringLiteral("1:%1").arg(date.size()));
}

void tst_Menus::commentAndAccumThroughTheMenu()
{
    // The first five characters, "spawn", are selected. That word must arrive in AccumName, while
    // the rest of the text holds a globalaccum line for the dialog to work on.
    place(QStringLiteral("spawn\r\n{\r\n\tglobalaccum 2 inc 1\r\n}"), 0, 5);
    w().funAccum->trigger();
    QVERIFY(w().AccumDialog());
    QCOMPARE(M().AccumName, QStringLiteral("spawn"));
    w().AccumDialog()->close();
    place(QStringLiteral("a\r\nb"), 0, 4);
    w().funComBlock->trigger();
    QCOMPARE(editor()->Text(), QStringLiteral("//a\r\n//b"));
    w().funUnComBlock->trigger();
    QCOMPARE(editor()->Text(), QStringLiteral("a\r\nb"));
    // The text now has no brackets at all. Zero opening and zero closing ones count as a match, so
    // the message is the same as for balanced text.
    m_dialogs->answer(mb::OK);
    w().funCount->trigger();
    QCOMPARE(m_dialogs->messages.last().prompt, QStringLiteral("The number of opening and closing brackets match!"));
    w().funGoTo->trigger();
    QVERIFY(w().GoToDialog());
}

void tst_Menus::readme()
{
    w().funReadme->trigger();
    // The opener records the address instead of starting another program, so the test can compare
    // it. The path must be built from the program folder, and a successful opening shows no
    // message.
    QCOMPARE(m_opener->opened, QList<QUrl>{QUrl::fromLocalFile(apppath::file(QStringLiteral("readme.txt")))});
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_Menus::optionsFontAndReferenceEditor()
{
    w().funOptions->trigger();
    frmOptions *o = frmOptions::current();
    QVERIFY(o);
    // The dialog has no parent, so it does not belong to the main window and is not deleted with
    // it.
    QCOMPARE(o->parentWidget(), nullptr);
    QCOMPARE(o->SSTab1->currentIndex(), 0);
    // The dialog is left on another tab on purpose: Font has to reuse the same dialog and switch
    // it to index 3, not open a second one.
    o->SSTab1->setCurrentIndex(1);
    // Font opens the dialog on its "Font" tab, whichever tab it was left on.
    w().funFont->trigger();
    QCOMPARE(frmOptions::current(), o);
    QCOMPARE(o->SSTab1->currentIndex(), 3);
    // As no parent deletes it, the test has to. One left over would be found by current() in a
    // later test, with its old tab. The same holds for the reference editor below.
    delete o;

    w().funEditScriptRef->trigger();
    frmEditScriptRef *r = frmEditScriptRef::loadedWindow();
    QVERIFY(r);
    QCOMPARE(r->parentWidget(), nullptr);
    delete r;
}

// ---------------------------------------------------------------------------------------------
// Picture toolbar

void tst_Menus::toolbarPlaces()
{
    // One row per button, in order of place from left to right. The tab order is another one and
    // is checked separately below.
    struct Expect {
        ToolbarButton *b;
        const char *tooltip;
        int left; // pixels (twips / 15)
    };
    const QList<Expect> buttons{
        {w().tbNEW, "New File", 0}, {w().tbOPEN, "Open File", 24}, {w().tbSAVE, "Save File", 48},
        {w().tbCUT, "Cut", 88}, {w().tbCOPY, "Copy", 112}, {w().tbPASTE, "Paste", 136},
        {w().tbFIND, "Find", 176}, {w().tbCOUNT, "Count { and } difference", 216},
        {w().tbCOM, "Comment selected text", 240}, {w().tbUNCOM, "Uncomment selected text", 264},
    };
    for (const Expect &e : buttons) {
        QVERIFY(e.b);
        QCOMPARE(e.b->toolTip(), QString::fromLatin1(e.tooltip));
        // The buttons are 25 pixels wide but stand 24 apart within a group, so neighbours share
        // one column. toolbarHoverEdges() depends on this overlap.
        QCOMPARE(e.b->geometry(), QRect(e.left, 0, 25, 25));
        QCOMPARE(e.b->parentWidget(), w().picToolBar);
        // The timer is stopped and no Resources folder has been copied, so no tick has had a
        // chance to replace the picture the button was built with.
        QCOMPARE(e.b->ShownPicture(), ToolbarButton::BuiltIn);
        QVERIFY(!e.b->pixmap().isNull());
    }
    QCOMPARE(w().picToolBar->geometry(), QRect(0, 0, 2200, 22));
    // The tab order follows the tab indexes 7 to 16.
    QList<QWidget *> chain;
    // The focus chain is a ring, so the walk ends when it is back at the editor. Other widgets on
    // the way are passed over. The two comment buttons come before Find and Count here, although
    // they stand to the right of them.
    for (QWidget *x = editor()->nextInFocusChain(); chain.size() < 40 && x != editor(); x = x->nextInFocusChain())
        if (qobject_cast<ToolbarButton *>(x))
            chain << x;
    QCOMPARE(chain, (QList<QWidget *>{w().tbNEW, w().tbOPEN, w().tbSAVE, w().tbCUT, w().tbCOPY, w().tbPASTE,
                                      w().tbCOM, w().tbUNCOM, w().tbFIND, w().tbCOUNT}));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void tst_Menus::toolbarHoverEdges()
{
    // The pictures have to be in place before the first tick; without them the buttons would stay
    // on BuiltIn and no edge could be told apart.
    copyResources();
    ToolbarButton *save = w().tbSAVE, *open = w().tbOPEN;
    const QPoint o = save->mapToGlobal(QPoint(0, 0));
    QCOMPARE(save->size(), QSize(25, 25));
    // A point in screen coordinates and the picture each of the two neighbours must show for it.
    struct Case {
        QPoint at;
        ToolbarButton::Shown save, open;
    };
    // The hit area counts both edges, 0 to 25, so it is one pixel wider and higher than the
    // button. Open starts 24 pixels to the left of Save, so the left column of Save is column 24
    // of Open and lights both. One pixel further left is column 23 of Open and -1 of Save, which
    // lights Open alone.
    const QList<Case> cases{
        {o + QPoint(24, 5), ToolbarButton::Lit, ToolbarButton::Normal},    // last column inside
        {o + QPoint(25, 5), ToolbarButton::Lit, ToolbarButton::Normal},    // first column outside
        {o + QPoint(26, 5), ToolbarButton::Normal, ToolbarButton::Normal}, // one further
        {o + QPoint(5, 25), ToolbarButton::Lit, ToolbarButton::Normal},    // first row below
        {o + QPoint(5, 26), ToolbarButton::Normal, ToolbarButton::Normal},
        {o + QPoint(0, 0), ToolbarButton::Lit, ToolbarButton::Lit},        // where the two overlap
        {o + QPoint(-1, 0), ToolbarButton::Normal, ToolbarButton::Lit},
        {o + QPoint(5, -1), ToolbarButton::Normal, ToolbarButton::Normal},
    };
    for (const Case &c : cases) {
        // The tick takes the cursor position as an argument, so the real mouse need not move and
        // each edge can be hit exactly.
        w().Timer1_Tick(c.at);
        QCOMPARE(save->ShownPicture(), c.save);
        QCOMPARE(open->ShownPicture(), c.open);
        // Count stands far to the right of all these points. It must show its normal picture,
        // which also proves that the pictures were loaded in this tick.
        QCOMPARE(w().tbCOUNT->ShownPicture(), ToolbarButton::Normal);
    }
}

void tst_Menus::toolbarPressKeepsPicture()
{
    copyResources();
    ToolbarButton *save = w().tbSAVE;
    // The place at rest is kept for comparison, since a pressed button moves by one pixel to the
    // right and down and must come back exactly.
    const QRect design = save->geometry();
    w().Timer1_Tick(save->mapToGlobal(QPoint(3, 3)));
    QCOMPARE(save->ShownPicture(), ToolbarButton::Lit);
    QTest::mousePress(save, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(save->Pressed);
    QCOMPARE(save->geometry(), design.translated(1, 1));
    // Held while the cursor leaves: the picture stays.
    w().Timer1_Tick(QPoint(-500, -500));
    QCOMPARE(save->ShownPicture(), ToolbarButton::Lit);
    // Holding one button freezes its own picture alone; the others still follow the cursor.
    QCOMPARE(w().tbOPEN->ShownPicture(), ToolbarButton::Normal);
    // Released away from the button: back in place, no command.
    QTest::mouseRelease(save, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QVERIFY(!save->Pressed);
    QCOMPARE(save->geometry(), design);
    // Save on a new document asks for a file, as toolbarClicksRunCommandsDirectly() shows. No
    // request therefore means that the command did not run.
    QVERIFY(m_dialogs->requests.isEmpty());
    // The release does not change the picture by itself in this test; the next tick finds the
    // button free again and sets it by the cursor.
    w().Timer1_Tick(QPoint(-500, -500));
    QCOMPARE(save->ShownPicture(), ToolbarButton::Normal);
}

void tst_Menus::toolbarClicksRunCommandsDirectly()
{
    // The menu was opened on an empty text: Find is disabled there, the button finds all the same.
    openEditMenu();
    QVERIFY(!w().funSearch->isEnabled());
    QTest::mouseClick(w().tbFIND, Qt::LeftButton);
    QVERIFY(w().FindDialog());
    // Unlike the options dialog, Find is a child of the main window and is deleted together with
    // it.
    QCOMPARE(w().FindDialog()->parentWidget(), &w());

    // Two opening and no closing brackets give a difference of 2, which the message reports in
    // both directions, as too many or as missing.
    place(QStringLiteral("{\r\n{"), 0, 0);
    m_dialogs->answer(mb::OK);
    QTest::mouseClick(w().tbCOUNT, Qt::LeftButton);
    QCOMPARE(m_dialogs->messages.last().prompt,
             QStringLiteral("There are 2 too many opening brackets ( '{' ) ,\r\nOr there are 2 closing brackets ( '}' ) missing!"));
    // The Find dialog opened above still exists, and the count has put the bracket into its search
    // field.
    QCOMPARE(w().FindDialog()->txtFind->text(), QStringLiteral("{"));

    place(QStringLiteral("a\r\nb"), 0, 4);
    QTest::mouseClick(w().tbCOM, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("//a\r\n//b"));
    QTest::mouseClick(w().tbUNCOM, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("a\r\nb"));

    // One selected character, "x", is copied. The caret then goes to the end, so the paste appends
    // it and gives "xyx".
    place(QStringLiteral("xy"), 0, 1);
    QTest::mouseClick(w().tbCOPY, Qt::LeftButton);
    editor()->setSelStart(2);
    QTest::mouseClick(w().tbPASTE, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("xyx"));

    // Only the left button clicks.
    QTest::mouseClick(w().tbSAVE, Qt::RightButton);
    QVERIFY(m_dialogs->requests.isEmpty());
    // Save on a new document goes through Save As (cancelled here).
    m_dialogs->chooseFile(QString());
    // An empty file name stands for a cancelled dialog. The request is recorded all the same, so
    // its kind can be checked although nothing is saved.
    QTest::mouseClick(w().tbSAVE, Qt::LeftButton);
    QCOMPARE(m_dialogs->requests.size(), 1);
    QCOMPARE(m_dialogs->requests.last().kind, DialogService::FileRequest::Save);
}

void tst_Menus::toolbarMissingPictures()
{
    // No Resources folder at all: nothing changes, and the commands work.
    w().Timer1_Tick(w().tbNEW->mapToGlobal(QPoint(2, 2)));
    for (ToolbarButton *b : w().ToolbarButtons())
        QCOMPARE(b->ShownPicture(), ToolbarButton::BuiltIn);
    // A single opening bracket is out of balance, so the count must show its message. That proves
    // the click works without pictures.
    place(QStringLiteral("{"), 0, 0);
    m_dialogs->answer(mb::OK);
    QTest::mouseClick(w().tbCOUNT, Qt::LeftButton);
    QCOMPARE(m_dialogs->messages.size(), 1);

    // One unreadable file changes only its own button.
    newHandTickedWindow();
    // The copy is made for a fresh window, whose buttons have not yet been through a tick without
    // pictures.
    copyResources();
    QFile bad(m_tmp->filePath(QStringLiteral("prog/Resources/tb_find.jpg")));
    // The file is overwritten rather than removed, so it exists and can be opened but cannot be
    // decoded as a picture. That is a different case from the missing folder above.
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    bad.close();
    w().Timer1_Tick(QPoint(-500, -500));
    for (ToolbarButton *b : w().ToolbarButtons())
        QCOMPARE(b->ShownPicture(), b == w().tbFIND ? ToolbarButton::BuiltIn : ToolbarButton::Normal);
    // The lit picture is a file of its own, so the damaged normal one does not keep it from
    // showing when the cursor is over the button.
    w().Timer1_Tick(w().tbFIND->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(w().tbFIND->ShownPicture(), ToolbarButton::Lit);
}

void tst_Menus::timerRuns()
{
    // init() has stopped the timer of its window, so a new one is built here by hand. EndProgram
    // is replaced before loading, so that a request to end the program does not stop the test run.
    m_frm.reset(new frmMain);
    m_frm->EndProgram = []() {};
    // Building the window does not start the timer; Form_Load() does. The interval of 10 is in
    // milliseconds.
    QVERIFY(!w().Timer1->isActive());
    w().Form_Load();
    QVERIFY(w().Timer1->isActive());
    QCOMPARE(w().Timer1->interval(), 10);
    // Timer events arrive only while the event loop runs, which QTRY_VERIFY below does as it
    // waits. Where the cursor stands during the test is unknown, so either of the two loaded
    // pictures is accepted.
    copyResources();
    // The real tick reads the cursor: a tick shows the normal or the lit pictures.
    QTRY_VERIFY(w().tbNEW->ShownPicture() != ToolbarButton::BuiltIn);
}

QTEST_MAIN(tst_Menus)
#include "tst_menus.moc"
