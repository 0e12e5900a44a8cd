// The scripting-reference editor: queries and filters, the double-click, Edit, Save, Cancel,
// Refresh, Reset, Help, closing, and a missing database. Opened the way the menu opens it.

#include "app/ReferenceFixture.h"
#include "app/dialogs/frmEditScriptRef.h"
#include "platform/ShellOpen.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include "controls/skinned_button/XPButton.h"
#include "platform/StoredInstances.h"

using fixture::Row;

namespace {

// IDs are the positions, counted from 1. "wait" stands in two categories (IDs 3 and 4).
QList<Row> referenceRows()
{
    // Later tests lean on details here. Rows 1 and 2 spell their category in different letter
    // case, row 2's description is NULL, row 3's holds a CR LF, row 6's a percent sign and row 7's
    // an apostrophe; row 8 has its apostrophe in the category alone. Inserting or moving a row
    // shifts the IDs that the expectations name.
    return {
        {"Level Interaction", "alertentity", "alertentity <targetname>", "Alerts an entity."},
        {"LEVEL interaction", "kill", "kill <targetname>", QVariant()},
        {"Control Structures", "wait", "wait <duration>", "Pauses the script.\r\nIn milliseconds."},
        {"Movement Related", "wait", "wait <duration> (after a move)", "Waits for the mover."},
        {"Movement Related", "followspline", "followspline <spline> <speed> [wait]", "Follows a spline."},
        {"Sound", "playsound", "playsound <sound> [looping]", "Plays a sound 100% of the time."},
        {"Message System", "wm_announce", "wm_announce \"<text>\"", "Shows the team's text."},
        {"Team's Things", "ghost", "ghost <x>", "Only found by its own name."},
    };
}

// Reads the window's own row list, while gridColumn() below reads the model behind the view. The
// order is kept, so a comparison with a list of IDs checks the sorting as well as the selection.
QStringList ids(const frmEditScriptRef &w)
{
    QStringList out;
    for (const ScriptRefEntry &e : w.gridRows())
        out << QString::number(e.id);
    return out;
}

// What the grid itself shows, column by column, row by row.
QStringList gridColumn(const frmEditScriptRef &w, int column)
{
    QStringList out;
    const QAbstractItemModel *m = w.DataGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

// Returns the first match, or -1 when the row is not shown. A position holds only until the next
// query changes the grid, so it is looked up afresh for each use.
int gridRowOf(const frmEditScriptRef &w, qint64 id)
{
    for (int r = 0; r < w.gridRows().size(); ++r)
        if (w.gridRows().at(r).id == id)
            return r;
    return -1;
}

// Base is the palette role a line edit paints behind its text, so this is the colour that marks an
// active filter or an open edit.
QColor back(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

} // namespace

// Each test opens its own editor over a newly written database, and cleanup() takes both down.
// Most tests call the click handlers directly; those about mouse, keyboard focus, closing or
// accessibility show the window and mostly send real events. Answers to message boxes are queued
// before the call that raises the box, because the handler runs to its end before the test
// continues.
class TestRefEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::MainWindow> main;
    // Not owned here: open() takes it from loadedWindow(). After the window has closed itself this
    // pointer may dangle, so cleanup() asks loadedWindow() again instead of using it.
    frmEditScriptRef *w = nullptr;

    // A main window over a database with the rows above (or none), and the editor opened
    // through the menu command.
    frmEditScriptRef &open(bool withDatabase = true, bool show = false)
    {
        main = std::make_unique<fixture::MainWindow>();
        // The file has to be in place before the menu command below, since the editor looks for it
        // while opening.
        if (withDatabase) {
            const QString e = fixture::writeDatabase(main->databasePath(), referenceRows());
            // Helpers that return a value cannot use QVERIFY, which expands to a plain return. A
            // fixture that cannot be built therefore ends the whole run.
            if (!e.isEmpty())
                qFatal("%s", qPrintable(e));
        }
        main->load(false);
        // Drops whatever loading the main window reported, so that index 0 in a test is the
        // editor's own first message.
        main->dialogs->messages.clear();
        // Queued before the menu command, because the message about the missing file appears while
        // the editor is opening.
        if (!withDatabase)
            main->dialogs->answer(mb::OK); // "not found"
        main->form->funEditScriptRef_Click();
        w = frmEditScriptRef::loadedWindow();
        if (!w)
            qFatal("the reference editor did not open");
        // A window that does not get exposed is only warned about; the test goes on, and its own
        // checks decide.
        if (show && !QTest::qWaitForWindowExposed(w))
            qWarning("reference editor not exposed");
        return *w;
    }

    ScriptedDialogs &dialogs() { return *main->dialogs; }

    // A message box as prompt, buttons and title in one text, so that one comparison shows all
    // three: the i-th one shown, and the one expected.
    QString message(int i)
    {
        // value() gives a default message for an index out of range, so a box that never appeared
        // shows up as a text mismatch and not as a failed list access.
        const ScriptedDialogs::Message m = dialogs().messages.value(i);
        return box(m.prompt, m.buttons, m.title);
    }
    static QString box(const QString &prompt, int buttons, const QString &title)
    {
        return QStringLiteral("%1 | buttons %2 | title %3").arg(prompt).arg(buttons).arg(title);
    }

    // DESCR2 of a row, read through a connection of the test's own.
    QVariant stored(const char *table, qint64 id)
    {
        // A named connection is separate from the one the editor holds, so what is read here is
        // what really reached the file, not a value still pending in the editor's transaction.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        QVariant v;
        {
            // The inner block ends the query's life before the connection is removed. Qt warns
            // about a connection still in use, and its queries stop working, if removeDatabase()
            // runs while a query or a handle exists.
            db.setDatabaseName(main->databasePath());
            db.open();
            QSqlQuery q(db);
            // A table name cannot be bound as a parameter, so it is put into the text; the ID is
            // bound.
            q.prepare(QStringLiteral("SELECT DESCR2 FROM %1 WHERE ID = ?").arg(QLatin1String(table)));
            q.addBindValue(id);
            // A missing row yields a marker text, so callers can tell it from a row whose
            // description is NULL, for which isNull() is true.
            if (q.exec() && q.next())
                v = q.value(0);
            else
                v = QStringLiteral("<no row>");
        }
        // This handle refers to the connection too and has to let go before the removal in the
        // next line.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return v;
    }

    // Changes the database behind the editor's back. The tests compare the result with an empty
    // string, which stands for success; otherwise the returned text appears in the failure output.
    // The connection is local and ends with the call, so it does not linger beside the editor's
    // own.
    QString execute(const QString &sql, const QVariantList &values = {})
    {
        TestConnection c(main->databasePath());
        return c.exec(sql, values);
    }

    // Double-clicks the row with this ID (the grid's current row becomes that row first).
    void doubleClickRow(qint64 id)
    {
        const int r = gridRowOf(*w, id);
        // A failed check returns from this helper only. The calling test carries on, but Qt Test
        // has already recorded the failure.
        QVERIFY2(r >= 0, "the row is shown");
        w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(r, 0));
        w->DataGrid1_DblClick();
    }

    // The edit state after Save or Cancel: not editing, Edit and Reset enabled, Save and Cancel
    // disabled, the description read-only in the normal colour.
    void verifyNotEditing()
    {
        // Covers just what Save and Cancel have in common. The text in the description box
        // differs, new after Save and old after Cancel, so the callers check that themselves.
        QVERIFY(!w->isEditing());
        QVERIFY(w->txtDESCR2->isReadOnly());
        QCOMPARE(back(w->txtDESCR2), frmEditScriptRef::normalColor());
        QVERIFY(w->btnEDIT->isEnabled());
        QVERIFY(w->btnRESET->isEnabled());
        QVERIFY(!w->btnOK->isEnabled());
        QVERIFY(!w->btnCancel->isEnabled());
    }

    void pickCategory(const QString &name)
    {
        // setEditText() changes the text without choosing a list item, so the query has to be
        // started by hand. This also allows names that are not in the list, such as "Team's
        // Things".
        w->Combo1->setEditText(name);
        w->Combo1_Click();
    }

    // The order matters: the category brings the row into the grid, the double-click fills the
    // boxes, and only then does Edit do more than warn. Afterwards the grid shows the rows of the
    // selected command, no longer the category.
    void startEditing(qint64 id, const QString &category)
    {
        pickCategory(category);
        doubleClickRow(id);
        w->btnEDIT_Click();
        QVERIFY(w->isEditing());
    }

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one. The
    // editor has no parent widget, so it must be deleted explicitly. Deleting it avoids the
    // question that close() raises when a test stops in the middle of an edit; if no window is
    // loaded, deleting null does nothing.
    void cleanup()
    {
        delete frmEditScriptRef::loadedWindow();
        w = nullptr;
        main.reset();
    }

    void opensOnTheFirstCategory()
    {
        open();
        QCOMPARE(w->objectName(), QStringLiteral("frmEditScriptRef"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit Script Reference"));
        QVERIFY(w->parentWidget() == nullptr);
        QVERIFY(dialogs().messages.isEmpty());

        // The category box lists the fourteen categories and shows the first one's rows, the
        // category matched without regard to case.
        QCOMPARE(w->Combo1->count(), 14);
        // Index 13 is the last of the fourteen entries.
        QCOMPARE(w->Combo1->itemText(13), QStringLiteral("Sound"));
        QVERIFY(w->Combo1->isEditable());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Level Interaction"));
        // Row 1 is stored under "Level Interaction" and row 2 under "LEVEL interaction"; both have
        // to appear.
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        QCOMPARE(gridColumn(*w, 0), QStringList({"alertentity", "kill"}));
        QCOMPARE(gridColumn(*w, 1), QStringList({"alertentity <targetname>", "kill <targetname>"}));
        // Row 2's NULL description comes out as empty text.
        QCOMPARE(gridColumn(*w, 2), QStringList({"Alerts an entity.", ""}));

        // The edit state after loading.
        QVERIFY(!w->isEditing());
        QVERIFY(w->btnEDIT->isEnabled());
        QVERIFY(!w->btnOK->isEnabled());
        QVERIFY(!w->btnCancel->isEnabled());
        QVERIFY(w->btnRESET->isEnabled());
        QVERIFY(w->btnREFRESH->isEnabled());
        for (QLineEdit *box : {w->txtCMD, w->txtDESCR1, w->txtDESCR2}) {
            QVERIFY(box->isReadOnly());
            QVERIFY(box->font().bold());
            QVERIFY(box->text().isEmpty());
            QCOMPARE(back(box), frmEditScriptRef::normalColor());
        }
        // Without this difference the colour checks in the other tests would prove nothing.
        QVERIFY(frmEditScriptRef::highlightColor() != frmEditScriptRef::normalColor());

        // The grid's columns stand under the filter boxes, after the fixed first column.
        QCOMPARE(w->DataGrid1->columnWidth(0), w->fltCMD->width());
        QCOMPARE(w->DataGrid1->columnWidth(1), w->fltUSAGE->width());
        QCOMPARE(w->DataGrid1->columnWidth(2), w->fltDESCR->width());
        QCOMPARE(w->DataGrid1->verticalHeader()->width(), w->toPixels(495));

        // The picture buttons: skinned buttons as stored, a picture each, no caption, their
        // tooltips.
        const QList<QPair<XPButton *, QString>> pictures{{w->btnEDIT, "Edit current"},
                                                         {w->btnOK, "Save"},
                                                         {w->btnCancel, "Cancel"},
                                                         {w->btnREFRESH, "Refresh"}};
        // Collects the pictures met so far. QImage compares by content, so two buttons loaded with
        // the same bitmap are caught even if they hold separate objects.
        QList<QImage> seen;
        for (const auto &p : pictures) {
            XPButton *b = p.first;
            QCOMPARE(b->toolTip(), p.second);
            QCOMPARE(b->size(), QSize(w->toPixels(495), w->toPixels(495)));
            QVERIFY(b->Caption().isEmpty());
            QCOMPARE(b->CaptionAlign(), 2);
            QCOMPARE(b->ButtonShape(), 0);
            QCOMPARE(b->GradientMode(), 0);
            QCOMPARE(b->GradientColor(), 0u);
            QCOMPARE(b->BackColor(), 0x8000000Fu);
            QCOMPARE(b->PictureSize(), 3);
            QCOMPARE(b->Font()->Name(), QStringLiteral("MS Sans Serif"));
            // Checked before the picture is used: a failed QVERIFY leaves the test here, and the
            // lines below would otherwise go through a null pointer.
            QVERIFY(b->Picture() && !b->Picture()->isEmpty());
            QCOMPARE(b->Picture()->type(), StdPicture::Bitmap);
            QCOMPARE(QSize(b->Picture()->width(), b->Picture()->height()), QSize(27, 27));
            QVERIFY2(!seen.contains(b->Picture()->image()), "each button has a picture of its own");
            seen << b->Picture()->image();
        }
        QCOMPARE(w->btnHELP->text(), QStringLiteral("Help"));
        QCOMPARE(w->btnHELP->toolTip(), QStringLiteral("Displays helpfile"));
        QCOMPARE(w->btnRESET->text(), QStringLiteral("Reset"));
        QCOMPARE(w->btnRESET->toolTip(), QStringLiteral("Resets the database"));
        QVERIFY(w->btnRESET->parentWidget() == w);
        QCOMPARE(w->Frame1->title(), QStringLiteral("Tools"));
        QCOMPARE(w->Frame1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // In Qt a palette set on a parent can pass down to its children; the blue of the frame's
        // title must not have reached this label.
        QVERIFY(w->Label3->palette().color(QPalette::WindowText) != QColor(0, 0, 255));
        QCOMPARE(w->Frame2->title(), QStringLiteral("Edit"));
        QCOMPARE(w->Frame3->title(), QStringLiteral("View"));

        // Showing it again only brings it to the front.
        main->form->funEditScriptRef_Click();
        // The second menu command must hand back the same object and leave one form counted, not
        // build a second editor.
        QCOMPARE(frmEditScriptRef::loadedWindow(), w);
        QCOMPARE(main->form->FormCount(QStringLiteral("frmEditScriptRef")), 1);
    }

    void controlsAreNamedForScreenReaders()
    {
        // The picture buttons have no caption: they are named by their tooltips; the boxes by the
        // labels beside them (not by the frame around them).
        open(true, true);
        // Goes through Qt's accessibility interface, which is what a screen reader gets to see,
        // rather than reading the properties the name may come from. A control without an
        // interface gives a marker text and so fails the comparison.
        auto name = [](QWidget *control) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
            return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
        };
        QCOMPARE(name(w->btnEDIT), QStringLiteral("Edit current"));
        QCOMPARE(name(w->btnOK), QStringLiteral("Save"));
        QCOMPARE(name(w->btnCancel), QStringLiteral("Cancel"));
        QCOMPARE(name(w->btnREFRESH), QStringLiteral("Refresh"));
        QCOMPARE(QAccessible::queryAccessibleInterface(w->btnOK)->role(), QAccessible::Button);
        QCOMPARE(name(w->txtCMD), QStringLiteral("Command:"));
        QCOMPARE(name(w->txtDESCR1), QStringLiteral("Usage:"));
        QCOMPARE(name(w->txtDESCR2), QStringLiteral("Description:"));
        QCOMPARE(name(w->fltCMD), QStringLiteral("Filter:"));
        // A combo box is named by its text; its label is told as the label relation.
        QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(w->Combo1);
        QVERIFY(combo);
        QStringList labels;
        // Each relation pairs the interface of the related object with the kind of relation; first
        // is the label itself.
        for (const auto &relation : combo->relations(QAccessible::Label))
            labels << relation.first->text(QAccessible::Name);
        QVERIFY2(labels.contains(QStringLiteral("Category:")), qPrintable(labels.join(QLatin1String(", "))));
    }

    void editWithoutACommand()
    {
        open();
        // Nothing has been double-clicked yet, so the selection is empty and Edit must answer with
        // this one box and change no state.
        dialogs().answer(mb::OK);
        w->btnEDIT_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("Select a command by doubleclicking one in the grid first!"),
                     mb::OKOnly | mb::Information, QStringLiteral("Warning")));
        QVERIFY(!w->isEditing());
        QVERIFY(w->txtDESCR2->isReadOnly());
        QVERIFY(!w->btnOK->isEnabled());
    }

    void filtersNarrowAndEmptyingOneShowsTheCategory()
    {
        open();
        // The keys arrive one at a time, so the filter follows four texts, from "w" to "wait"; the
        // last result is the one checked.
        QTest::keyClicks(w->fltCMD, QStringLiteral("wait"));
        // Every category: both "wait" rows.
        QCOMPARE(ids(*w), QStringList({"3", "4"}));
        QCOMPARE(back(w->fltCMD), frmEditScriptRef::highlightColor());
        QCOMPARE(back(w->fltUSAGE), frmEditScriptRef::normalColor());

        // The two boxes now work together: "wait" allows rows 3 and 4, and of these only row 4's
        // usage, "(after a move)", contains the text in any letter case.
        QTest::keyClicks(w->fltUSAGE, QStringLiteral("MOVE"));
        QCOMPARE(ids(*w), QStringList({"4"}));
        QCOMPARE(back(w->fltUSAGE), frmEditScriptRef::highlightColor());

        // The usage filter alone matches more than both together.
        w->fltCMD->clear();
        QCOMPARE(back(w->fltCMD), frmEditScriptRef::normalColor());
        // Emptying a box shows the category, whatever the other boxes hold.
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        QCOMPARE(w->fltUSAGE->text(), QStringLiteral("MOVE"));
        QCOMPARE(back(w->fltUSAGE), frmEditScriptRef::highlightColor());

        // Typing into the usage box again filters by it alone.
        QTest::keyClick(w->fltUSAGE, Qt::Key_Backspace);
        QCOMPARE(ids(*w), QStringList({"4"}));
        // Added to "MOV" in the usage box, this leaves no row that satisfies both.
        QTest::keyClicks(w->fltDESCR, QStringLiteral("nothing like this"));
        QVERIFY(ids(*w).isEmpty());

        // Refresh: the category, and every filter box emptied.
        w->btnREFRESH_Click();
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        for (QLineEdit *box : {w->fltCMD, w->fltUSAGE, w->fltDESCR}) {
            QVERIFY(box->text().isEmpty());
            QCOMPARE(back(box), frmEditScriptRef::normalColor());
        }
    }

    // Each text is looked for anywhere in the column and follows SQL's LIKE: a percent sign stands
    // for any run of characters and an underscore for exactly one.
    void filterTexts_data()
    {
        QTest::addColumn<int>("box");      // 0 command, 1 usage, 2 description
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Row 8 has the same word in its category and is not found, since the box searches
        // descriptions alone.
        QTest::newRow("apostrophe") << 2 << "team's" << QStringList{"7"};
        // The doubled apostrophe is taken as two characters. It would match row 7 if the text were
        // pasted into a quoted SQL string, where two apostrophes mean one.
        QTest::newRow("apostrophe matching nothing") << 2 << "team''s" << QStringList{};
        // Matches row 6, "100% of the time": after "100" any run of characters may follow before
        // "time".
        QTest::newRow("percent is a wildcard") << 2 << "100%time" << QStringList{"6"};
        // Row 2 is absent because its description is NULL, and LIKE is not true for NULL even with
        // a lone percent sign.
        QTest::newRow("percent alone matches every description") << 2 << "%"
                                                             << QStringList{"1", "3", "4", "5", "6", "7", "8"};
        // Needs a "w" with a character after it: both "wait" rows, "ws" inside followspline and
        // "wm" in wm_announce.
        QTest::newRow("underscore is one character") << 0 << "w_" << QStringList{"3", "4", "5", "7"};
        QTest::newRow("letter case ignored") << 0 << "ALERT" << QStringList{"1"};
        QTest::newRow("quote and bracket") << 1 << "\"<text>\"" << QStringList{"7"};
        // Pasted into the statement, this would close the string and make the condition true for
        // the whole table. As a bound value it is an odd command name that no row contains.
        QTest::newRow("statement text is only a value") << 0 << "x' OR '1'='1" << QStringList{};
    }

    void filterTexts()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        open();
        QLineEdit *boxes[] = {w->fltCMD, w->fltUSAGE, w->fltDESCR};
        // setText() changes the box in one step, so the query sees the complete text at once,
        // unlike the keystrokes in the previous test.
        boxes[box]->setText(text);
        QCOMPARE(ids(*w), expected);
        // Filtering only reads; row 1 in the file must be as it was.
        QCOMPARE(stored("MAIN", 1), QVariant(QStringLiteral("Alerts an entity.")));
    }

    // Categories are compared as whole names, ignoring letter case, in contrast to the filter
    // boxes: "Team" does not find "Team's Things", and a percent sign is an ordinary character.
    void categoryTexts_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("other letter case") << "movement RELATED" << QStringList{"4", "5"};
        QTest::newRow("apostrophe") << "Team's Things" << QStringList{"8"};
        QTest::newRow("typed text that is no category") << "Team" << QStringList{};
        QTest::newRow("percent is no wildcard here") << "%" << QStringList{};
    }

    void categoryTexts()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, expected);
        open();
        // Filters keep their texts at a category pick.
        w->fltCMD->setText(QStringLiteral("zzz"));
        pickCategory(category);
        QCOMPARE(ids(*w), expected);
        QCOMPARE(w->fltCMD->text(), QStringLiteral("zzz"));
    }

    void categoryBoxKeepsTheTypedText()
    {
        open(true, true);
        w->activateWindow();
        w->Combo1->setFocus();
        // Focus arrives through the event loop, so it is waited for before any key is sent.
        QVERIFY(QTest::qWaitFor([&] { return w->Combo1->hasFocus(); }));
        // What is typed stands as typed: no category name is completed into the box.
        w->Combo1->lineEdit()->selectAll();
        // An editable QComboBox normally completes inline, which would turn "Mov" into the full
        // name of a category.
        QTest::keyClicks(w->Combo1->lineEdit(), QStringLiteral("Mov"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Mov"));
        // Enter picks nothing: the grid shows the category it showed.
        QTest::keyClick(w->Combo1->lineEdit(), Qt::Key_Return);
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        w->Combo1->lineEdit()->selectAll();
        // "Sound" is the exact name of a list entry, the case in which a plain QComboBox would
        // treat Enter as choosing it. Return was tried above; here it is the keypad's Enter, a
        // separate key code.
        QTest::keyClicks(w->Combo1->lineEdit(), QStringLiteral("Sound"));
        QTest::keyClick(w->Combo1->lineEdit(), Qt::Key_Enter);
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Sound"));
        // Refresh takes the typed text.
        w->btnREFRESH_Click();
        // Row 6 is the one stored under "Sound". Enter left the text in the box without running
        // the query, and Refresh now does.
        QCOMPARE(ids(*w), QStringList({"6"}));
        // A pick from the list, with the mouse or with Enter in the open list, runs the query.
        w->Combo1->showPopup();
        QAbstractItemView *list = w->Combo1->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // The rectangle is in the coordinates of the list's viewport, so the click is sent to the
        // viewport as well. It is taken once the popup is exposed, when its items have been laid
        // out.
        const QRect movement = list->visualRect(list->model()->index(9, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, movement.center());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Movement Related"));
        QCOMPARE(ids(*w), QStringList({"4", "5"}));
        w->Combo1->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Moves the highlight only; the Return key that follows makes the choice and closes the
        // list.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Level Interaction"));
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
        QVERIFY(dialogs().messages.isEmpty());
    }

    void doubleClickOnTheRowMarker()
    {
        // The grid's fixed first column is part of the grid: a double-click there selects the
        // row it stands beside.
        open(true, true);
        pickCategory(QStringLiteral("Movement Related"));
        QHeaderView *marker = w->DataGrid1->verticalHeader();
        const int r = gridRowOf(*w, 5);
        // Row 5 must not be the first row, or the test could pass merely because the grid starts
        // out on its first row.
        QVERIFY(r > 0);
        // The middle of the marker cell: half the header's width, and the top of the section plus
        // half its height. With rows 20 pixels high, row 1 would give 20 + 10 = 30.
        const QPoint at(marker->width() / 2, marker->sectionViewportPosition(r) + marker->sectionSize(r) / 2);
        fixture::doubleClick(marker->viewport(), at);
        QCOMPARE(w->selectedId(), qint64(5));
        QCOMPARE(w->txtCMD->text(), QStringLiteral("followspline"));
        QCOMPARE(ids(*w), QStringList({"5"}));
    }

    void doubleClickSelectsTheClickedRow()
    {
        open(true, true);
        pickCategory(QStringLiteral("Movement Related"));
        const int r = gridRowOf(*w, 4);
        // Cell rectangles are in viewport coordinates, and the viewport is also the widget that
        // receives an item view's mouse events.
        const QRect cell = w->DataGrid1->visualRect(w->DataGrid1->model()->index(r, 1));
        fixture::doubleClick(w->DataGrid1->viewport(), cell.center());

        QCOMPARE(w->selectedCommand(), QStringLiteral("wait"));
        QCOMPARE(w->selectedId(), qint64(4));
        QCOMPARE(w->txtCMD->text(), QStringLiteral("wait"));
        // Only that command's rows, of every category; the boxes show the clicked row.
        QCOMPARE(ids(*w), QStringList({"3", "4"}));
        QCOMPARE(w->txtDESCR1->text(), QStringLiteral("wait <duration> (after a move)"));
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("Waits for the mover."));
        // Before the double-click row 4 stood at the top of the grid; among the "wait" rows it
        // comes second, after row 3. The current row has to follow the ID, not the old position.
        QCOMPARE(w->DataGrid1->currentIndex().row(), gridRowOf(*w, 4));
        // The category box keeps its text although the grid now also holds row 3, which belongs to
        // another category.
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Movement Related"));
        QVERIFY(!w->isEditing());
        QVERIFY(dialogs().messages.isEmpty());

        // A missing description shows as empty text.
        pickCategory(QStringLiteral("Level Interaction"));
        doubleClickRow(2);
        QCOMPARE(w->txtCMD->text(), QStringLiteral("kill"));
        QCOMPARE(w->txtDESCR2->text(), QString());

        // No rows: nothing happens.
        pickCategory(QStringLiteral("Tank Related"));
        // No row is stored under this category, so there is no current row to read, and the boxes
        // keep the previous selection.
        w->DataGrid1_DblClick();
        QCOMPARE(w->txtCMD->text(), QStringLiteral("kill"));
    }

    void saveWritesTheClickedRow()
    {
        open();
        startEditing(4, QStringLiteral("Movement Related"));
        QVERIFY(!w->txtDESCR2->isReadOnly());
        QCOMPARE(back(w->txtDESCR2), frmEditScriptRef::highlightColor());
        QVERIFY(!w->btnEDIT->isEnabled());
        QVERIFY(!w->btnRESET->isEnabled());
        QVERIFY(w->btnOK->isEnabled());
        QVERIFY(w->btnCancel->isEnabled());

        // While editing, the category and the filters still change the grid.
        pickCategory(QStringLiteral("Sound"));
        // Row 4 has now left the grid. The save further down must therefore go by the ID
        // remembered at the double-click and not by the grid's current row.
        QCOMPARE(ids(*w), QStringList({"6"}));
        QVERIFY(w->isEditing());

        w->txtDESCR2->selectAll();
        QTest::keyClicks(w->txtDESCR2, QStringLiteral("Waits until the mover's move ends."));
        w->btnOK_Click();
        QVERIFY(dialogs().messages.isEmpty());
        // The apostrophe in the new text must arrive unharmed.
        QCOMPARE(stored("MAIN", 4), QVariant(QStringLiteral("Waits until the mover's move ends.")));
        // The other row of the same command, and the shipped copy, are untouched.
        QCOMPARE(stored("MAIN", 3), QVariant(QStringLiteral("Pauses the script.\r\nIn milliseconds.")));
        QCOMPARE(stored("BACKUP", 4), QVariant(QStringLiteral("Waits for the mover.")));
        // The remembered text moves on with a successful save; the failing save in a later test
        // must leave it alone.
        QCOMPARE(w->savedDescription(), QStringLiteral("Waits until the mover's move ends."));

        verifyNotEditing();

        // The next category pick shows the saved description.
        pickCategory(QStringLiteral("Movement Related"));
        QCOMPARE(gridColumn(*w, 2).first(), QStringLiteral("Waits until the mover's move ends."));
    }

    // The description sits in a single-line edit box, yet the CR LF of row 3 has to survive the
    // way from the database into the box and back.
    void saveUnchangedKeepsLineBreaks()
    {
        open();
        startEditing(3, QStringLiteral("Control Structures"));
        w->btnOK_Click();
        QVERIFY(dialogs().messages.isEmpty());
        QCOMPARE(stored("MAIN", 3), QVariant(QStringLiteral("Pauses the script.\r\nIn milliseconds.")));
    }

    void saveAnEmptyDescriptionIsRefused()
    {
        open();
        startEditing(1, QStringLiteral("Level Interaction"));
        w->txtDESCR2->clear();
        dialogs().answer(mb::OK);
        w->btnOK_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("Please enter a 'description'!"),
                     mb::OKOnly | mb::Information, QStringLiteral("Warning")));
        // The refusal comes before any write: the edit stays open for a new text, and row 1 keeps
        // its description.
        QVERIFY(w->isEditing());
        QCOMPARE(stored("MAIN", 1), QVariant(QStringLiteral("Alerts an entity.")));
    }

    void aFailedSaveKeepsEditing()
    {
        open();
        startEditing(1, QStringLiteral("Level Interaction"));
        // With this trigger SQLite rejects any update of MAIN while reading still works, so the
        // failure strikes exactly at the save.
        QCOMPARE(execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MAIN "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                 QString());
        w->txtDESCR2->setText(QStringLiteral("Typed with care."));
        dialogs().answer(mb::OK);
        w->btnOK_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY(dialogs().messages.at(0).prompt.startsWith(
            QStringLiteral("The description of 'alertentity' could not be saved.")));
        // The mask keeps the icon part of the flags, so the check does not depend on which buttons
        // the box offers.
        QCOMPARE(dialogs().messages.at(0).buttons & 0xF0, int(mb::Critical));
        QVERIFY(w->isEditing());
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("Typed with care."));
        QVERIFY(w->btnOK->isEnabled());
        // Still the text from the database, not the typed one, so that Cancel would have the right
        // description to go back to.
        QCOMPARE(w->savedDescription(), QStringLiteral("Alerts an entity."));

        // The row went away: no row is written, and that is said too.
        QCOMPARE(execute(QStringLiteral("DROP TRIGGER refuse")), QString());
        // An UPDATE that matches no row is no error in SQL. The editor has to notice that nothing
        // was written, otherwise the typed text would be lost behind an apparent success.
        QCOMPARE(execute(QStringLiteral("DELETE FROM MAIN WHERE ID = 1")), QString());
        dialogs().answer(mb::OK);
        w->btnOK_Click();
        QCOMPARE(dialogs().messages.size(), 2);
        QVERIFY(w->isEditing());
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("Typed with care."));
    }

    // SQLite keeps a read lock for as long as a query has not been finished, and such a lock on
    // one connection can make a write on another fail. This test looks something up first and
    // saves directly afterwards.
    void saveRightAfterAHelpBoxLookup()
    {
        open();
        frmMain &form = *main->form;
        // The command help box looks the usage line up on its own connection.
        form.List4->clear();
        form.List4->addItem(QStringLiteral("wait"));
        form.List4->setCurrentRow(0);
        form.ShowCmdDescription();
        // Two rows carry the command "wait"; the help box shows the usage of row 3.
        QCOMPARE(form.Picture2->text(), QStringLiteral("wait <duration>"));

        startEditing(3, QStringLiteral("Control Structures"));
        w->txtDESCR2->setText(QStringLiteral("Pauses."));
        w->btnOK_Click();
        // The failure text is built even when the check passes and the list is empty, hence
        // value(0) and not at(0).
        QVERIFY2(dialogs().messages.isEmpty(),
                 qPrintable(dialogs().messages.value(0).prompt));
        QCOMPARE(stored("MAIN", 3), QVariant(QStringLiteral("Pauses.")));
        QVERIFY(!w->isEditing());
        // And the help box still reads afterwards.
        form.ShowCmdDescription();
        QCOMPARE(form.Picture2->text(), QStringLiteral("wait <duration>"));
    }

    void doubleClickWhileEditingOnlyWarns()
    {
        open();
        startEditing(1, QStringLiteral("Level Interaction"));
        w->txtDESCR2->setText(QStringLiteral("typed"));
        // After startEditing() the grid shows alertentity's row alone; the category has to be
        // picked again before row 2 can be double-clicked.
        pickCategory(QStringLiteral("Level Interaction"));
        dialogs().answer(mb::OK);
        doubleClickRow(2);
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("You are still editing! Please finish this first."),
                     mb::OKOnly | mb::Information, QStringLiteral("Warning")));
        // Selection, boxes and typed text all still belong to row 1. If the double-click had moved
        // the selection, a later Save would write the text into the wrong row.
        QCOMPARE(w->selectedId(), qint64(1));
        QCOMPARE(w->txtCMD->text(), QStringLiteral("alertentity"));
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("typed"));
    }

    void cancelAnsweredNoThenYes()
    {
        open();
        startEditing(1, QStringLiteral("Level Interaction"));
        w->txtDESCR2->setText(QStringLiteral("typed"));
        dialogs().answer(mb::No);
        w->btnCancel_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("Are you sure you want to cancel editing?\nAll changes will be lost!"),
                     mb::YesNo | mb::Question, QStringLiteral("Torvale")));
        QVERIFY(w->isEditing());
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("typed"));
        QVERIFY(!w->txtDESCR2->isReadOnly());

        dialogs().answer(mb::Yes);
        w->btnCancel_Click();
        // After Yes the state is the same as after a save, but the box goes back to the stored
        // description and the file is untouched.
        verifyNotEditing();
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("Alerts an entity."));
        QCOMPARE(stored("MAIN", 1), QVariant(QStringLiteral("Alerts an entity.")));
    }

    void closingWhileEditingAsks()
    {
        open(true, true);
        startEditing(1, QStringLiteral("Level Interaction"));
        w->txtDESCR2->setText(QStringLiteral("typed"));
        dialogs().answer(mb::No);
        // close() returns false when the window refuses the close event, here because the question
        // was answered with No.
        QVERIFY(!w->close());
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(dialogs().messages.at(0).prompt,
                 QStringLiteral("Are you sure you want to cancel editing?\nAll changes will be lost!"));
        QVERIFY(w->isVisible());
        QVERIFY(w->isEditing());
        QCOMPARE(w->txtDESCR2->text(), QStringLiteral("typed"));
        // The question has to come before anything is shut down; a refused close leaves an editor
        // that can still save.
        QVERIFY(w->isDatabaseOpen());

        dialogs().answer(mb::Yes);
        // Turns null by itself when the object is destroyed, so it can be tested after w has
        // become unusable.
        QPointer<frmEditScriptRef> gone(w);
        QVERIFY(w->close());
        QVERIFY(!w->isDatabaseOpen());
        // Unloaded at once, before the window object goes.
        QVERIFY(frmEditScriptRef::loadedWindow() == nullptr);
        QCOMPARE(main->form->FormCount(QStringLiteral("frmEditScriptRef")), 0);
        // The window is destroyed through a deferred delete, which normally waits for the event
        // loop. No loop runs here, so these events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        QVERIFY(frmEditScriptRef::loadedWindow() == nullptr);
        QCOMPARE(stored("MAIN", 1), QVariant(QStringLiteral("Alerts an entity.")));

        // Without an edit in progress the window closes without a question, and opens anew.
        main->form->funEditScriptRef_Click();
        // The old address is no longer valid, so the pointer is fetched again for the new window.
        w = frmEditScriptRef::loadedWindow();
        QVERIFY(w && w != nullptr);
        QVERIFY(w->close());
        // Still the two questions from the first window; the second one closed silently.
        QCOMPARE(dialogs().messages.size(), 2);
    }

    void resetPutsBackEveryShippedDescription()
    {
        open();
        // Gives all eight rows a text of their own, "changed 1" to "changed 8", row 2's NULL
        // included, so a row that the reset skips is recognised.
        QCOMPARE(execute(QStringLiteral("UPDATE MAIN SET DESCR2 = 'changed ' || ID")), QString());
        // A shipped NULL stays NULL.
        QCOMPARE(execute(QStringLiteral("UPDATE BACKUP SET DESCR2 = NULL WHERE ID = 5")), QString());
        // Fills the selection boxes, so that finding them empty after the reset means something.
        doubleClickRow(1);
        w->fltDESCR->setText(QStringLiteral("changed"));

        // During the walk: the hourglass, and the window's commands disabled.
        bool sawBusy = false, sawDisabled = false, sawResetting = false;
        // A zero timer fires as soon as the reset lets events through, so the lambda looks at the
        // window in the middle of the work. If the reset processed no events, the three flags
        // would stay false. Capturing locals by reference works because btnRESET_Click() returns
        // before this function ends.
        QTimer::singleShot(0, w, [&] {
            sawBusy = QApplication::overrideCursor()
                && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            sawDisabled = !w->btnRESET->isEnabled() && !w->btnEDIT->isEnabled()
                && !w->Combo1->isEnabled() && !w->fltCMD->isEnabled() && !w->DataGrid1->isEnabled()
                && !w->btnREFRESH->isEnabled() && !w->btnHELP->isEnabled();
            sawResetting = w->isResetting();
        });
        dialogs().answer(mb::Yes);
        w->btnRESET_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("Warning!\nThis will reset the complete scripting reference back to default!\n"
                                    "ALL changes you ever made will be lost!\n\n"
                                    "Are you sure you want to reset to default?"),
                     mb::YesNo | mb::Exclamation, QStringLiteral("Torvale")));
        QVERIFY(sawBusy);
        QVERIFY(sawDisabled);
        QVERIFY(sawResetting);
        // The override cursor belongs to the whole application, so one left behind would keep the
        // hourglass over the main window too.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(w->btnRESET->isEnabled());
        QVERIFY(w->btnEDIT->isEnabled());
        QVERIFY(w->Combo1->isEnabled());
        QVERIFY(!w->btnOK->isEnabled());

        const QList<Row> rows = referenceRows();
        // The list counts from 0 and the IDs from 1, so entry i belongs to row i + 1.
        for (int i = 0; i < rows.size(); ++i) {
            // Rows 2 (as shipped) and 5 (changed above) hold NULL in BACKUP.
            if (i + 1 == 2 || i + 1 == 5)
                QVERIFY(stored("MAIN", i + 1).isNull());
            else
                QCOMPARE(stored("MAIN", i + 1), rows.at(i).descr2);
        }
        // The whole table, the selection boxes empty, category and filters as they were.
        QCOMPARE(ids(*w), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
        QCOMPARE(gridColumn(*w, 2).at(0), QStringLiteral("Alerts an entity."));
        for (QLineEdit *box : {w->txtCMD, w->txtDESCR1, w->txtDESCR2})
            QVERIFY(box->text().isEmpty());
        QVERIFY(w->selectedCommand().isEmpty());
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("Level Interaction"));
        QCOMPARE(w->fltDESCR->text(), QStringLiteral("changed"));
    }

    void resetAnsweredNoChangesNothing()
    {
        open();
        QCOMPARE(execute(QStringLiteral("UPDATE MAIN SET DESCR2 = 'changed' WHERE ID = 1")), QString());
        dialogs().answer(mb::No);
        w->btnRESET_Click();
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(stored("MAIN", 1), QVariant(QStringLiteral("changed")));
        // The grid still shows the category; the full table appears only after a reset that was
        // carried out.
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
    }

    void resetPairsByIdAndStopsAtTheShorterTable()
    {
        open();
        QCOMPARE(execute(QStringLiteral("UPDATE MAIN SET DESCR2 = 'changed ' || ID")), QString());
        // BACKUP lacks row 2 and every row after 5; its rows are stored in another order.
        QCOMPARE(execute(QStringLiteral("DELETE FROM BACKUP WHERE ID = 2 OR ID > 5")), QString());
        QCOMPARE(execute(QStringLiteral("CREATE TABLE B2 AS SELECT * FROM BACKUP ORDER BY ID DESC")), QString());
        QCOMPARE(execute(QStringLiteral("DELETE FROM BACKUP")), QString());
        QCOMPARE(execute(QStringLiteral("INSERT INTO BACKUP SELECT * FROM B2")), QString());
        dialogs().answer(mb::Yes);
        w->btnRESET_Click();
        // Only the question was shown: rows without a counterpart are passed over without a
        // message.
        QCOMPARE(dialogs().messages.size(), 1);
        const QList<Row> rows = referenceRows();
        // Pairing by position would go wrong here, for example by giving MAIN's row 2 the text of
        // the second BACKUP row.
        for (int id : {1, 3, 4, 5})
            QCOMPARE(stored("MAIN", id), rows.at(id - 1).descr2);
        // Row 2 lies within the range but has no counterpart, and rows 6 to 8 lie beyond BACKUP's
        // last ID; all four keep their changed text.
        for (int id : {2, 6, 7, 8})
            QCOMPARE(stored("MAIN", id), QVariant(QStringLiteral("changed %1").arg(id)));
    }

    void aFailedResetChangesNothing()
    {
        open();
        QCOMPARE(execute(QStringLiteral("UPDATE MAIN SET DESCR2 = 'changed ' || ID")), QString());
        // The write of row 6 fails, after rows 1 to 5 were written.
        QCOMPARE(execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MAIN WHEN NEW.ID = 6 "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                 QString());
        doubleClickRow(1);
        // Answers are used in the order they are queued: Yes for the question, then OK for the
        // error box.
        dialogs().answer(mb::Yes);
        dialogs().answer(mb::OK); // the failure
        w->btnRESET_Click();
        QCOMPARE(dialogs().messages.size(), 2);
        QCOMPARE(dialogs().messages.at(1).buttons & 0xF0, int(mb::Critical));
        QVERIFY(dialogs().messages.at(1).prompt.contains(QStringLiteral("nothing was changed")));
        // Rows 1 to 5 had already been written when row 6 failed, so finding "changed 1" to
        // "changed 5" shows that the reset is undone as a whole.
        for (int id = 1; id <= 8; ++id)
            QCOMPARE(stored("MAIN", id), QVariant(QStringLiteral("changed %1").arg(id)));
        QVERIFY(w->btnRESET->isEnabled());
        // A successful reset empties the selection boxes; a failed one leaves them filled.
        QCOMPARE(w->txtCMD->text(), QStringLiteral("alertentity"));
    }

    void helpOpensTheReadmeThroughTheShell()
    {
        open();
        // Has to exist before the click: it records the addresses passed to the shell, and the
        // test reads them from there.
        shell::RecordingOpener opener;
        w->btnHELP_Click();
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(opener.opened.at(0).isLocalFile());
        // Both sides are turned into absolute paths, so a difference in how the path is written
        // does not matter. This needs no file on disk; the next test checks that the readme is
        // there.
        QCOMPARE(QFileInfo(opener.opened.at(0).toLocalFile()).absoluteFilePath(),
                 QFileInfo(QDir(main->folder()).filePath(QStringLiteral("EditScriptRef_Readme.txt")))
                     .absoluteFilePath());
        QVERIFY(dialogs().messages.isEmpty());
    }

    void theBuildPlacesTheReadme()
    {
        // Looks in the real program folder, which the build passes in as a macro, and not in the
        // temporary folder of a fixture. No window is opened.
        QFile readme(QDir(QStringLiteral(TORVALE_PROGRAM_DIR)).filePath(frmEditScriptRef::HelpFileName));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QVERIFY(readme.readAll().contains("Edit Script Reference"));
    }

    void missingDatabase()
    {
        open(false);
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(message(0),
                 box(QStringLiteral("Database file 'scriptref.mdb' not found!"),
                     mb::OKOnly | mb::Critical, QStringLiteral("File not found!")));
        QVERIFY(!w->isDatabaseOpen());
        QVERIFY(!w->btnOK->Enabled());
        QVERIFY(!w->btnCancel->Enabled());
        QVERIFY(w->btnEDIT->Enabled());
        // The fourteen categories are filled in only with an open database, so the box stays empty
        // here.
        QCOMPARE(w->Combo1->count(), 0);
        QCOMPARE(w->DataGrid1->model()->rowCount(), 0);
        // The hourglass must not stay behind when opening stops early.
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        // SQLite by default creates a file that it is asked to open and does not find, so this
        // would reveal an attempt to open the missing database.
        QVERIFY(!QFile::exists(main->databasePath()));

        // Nothing to act on: nothing fails, nothing is created.
        w->fltCMD->setText(QStringLiteral("wait"));
        // The colour follows the text in the box and does not depend on a query having run.
        QCOMPARE(back(w->fltCMD), frmEditScriptRef::highlightColor());
        w->btnREFRESH_Click();
        w->Combo1->setEditText(QStringLiteral("Sound"));
        w->Combo1_Click();
        w->DataGrid1_DblClick();
        dialogs().answer(mb::Yes);
        w->btnRESET_Click();
        // The first message is the one about the missing file. Reset still asks, and after Yes it
        // ends without an error box.
        QCOMPARE(dialogs().messages.size(), 2);      // only Reset's question
        QCOMPARE(w->DataGrid1->model()->rowCount(), 0);
        // Edit and Help keep their behaviour.
        dialogs().answer(mb::OK);
        w->btnEDIT_Click();
        QCOMPARE(dialogs().messages.size(), 3);
        QCOMPARE(dialogs().messages.at(2).prompt,
                 QStringLiteral("Select a command by doubleclicking one in the grid first!"));
        shell::RecordingOpener opener;
        w->btnHELP_Click();
        QCOMPARE(opener.opened.size(), 1);
        // Asked again at the end, because one of the actions above could have opened, and so
        // created, the file.
        QVERIFY(!QFile::exists(main->databasePath()));
    }

    void pictureButtonsClickWithTheMouse()
    {
        open(true, true);
        dialogs().answer(mb::OK);
        // Sent as a real click, so this also covers the connection between the skinned button and
        // its handler, which the direct calls in other tests bypass.
        QTest::mouseClick(w->btnEDIT, Qt::LeftButton, {}, w->btnEDIT->rect().center());
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(dialogs().messages.at(0).prompt,
                 QStringLiteral("Select a command by doubleclicking one in the grid first!"));

        // The first click could only warn; with a command selected, the same click starts the
        // edit.
        doubleClickRow(1);
        QTest::mouseClick(w->btnEDIT, Qt::LeftButton, {}, w->btnEDIT->rect().center());
        QVERIFY(w->isEditing());
        // A disabled button does not click.
        QVERIFY(!w->btnEDIT->Enabled());
        QTest::mouseClick(w->btnEDIT, Qt::LeftButton, {}, w->btnEDIT->rect().center());
        // Still the one warning from the start of the test; the click on the disabled button
        // raised nothing.
        QCOMPARE(dialogs().messages.size(), 1);
        dialogs().answer(mb::Yes);
        QTest::mouseClick(w->btnCancel, Qt::LeftButton, {}, w->btnCancel->rect().center());
        QVERIFY(!w->isEditing());
        QVERIFY(!w->btnCancel->Enabled());
        QVERIFY(!w->btnOK->Enabled());
        QVERIFY(w->btnEDIT->Enabled());

        QTest::keyClicks(w->fltCMD, QStringLiteral("wait"));
        QTest::mouseClick(w->btnREFRESH, Qt::LeftButton, {}, w->btnREFRESH->rect().center());
        QVERIFY(w->fltCMD->text().isEmpty());
    }

    void missingStoredButtons()
    {
        // Without their stored instances the buttons still stand and work, without pictures.
        QTemporaryDir empty;
        // Set before open(), since the buttons are loaded while the editor is being built. The
        // folder is empty, so none of the stored instances is found.
        storedinstances::setFolder(empty.path());
        open();
        // The setting is global. It is put back before the first check, because a failing check
        // leaves the function at once and would carry the empty folder into the tests that follow.
        storedinstances::setFolder(QString());
        for (XPButton *b : {w->btnEDIT, w->btnOK, w->btnCancel, w->btnREFRESH})
            QVERIFY(!b->Picture() || b->Picture()->isEmpty());
        QCOMPARE(w->btnREFRESH->toolTip(), QStringLiteral("Refresh"));
        QVERIFY(!w->btnOK->Enabled());
        QCOMPARE(ids(*w), QStringList({"1", "2"}));
    }

    void aFileThatIsNoDatabase()
    {
        // Repeats the steps of open() by hand, because open() can only supply a proper database or
        // none at all.
        main = std::make_unique<fixture::MainWindow>();
        // The file exists, so the "not found" branch is not taken, and the failure comes from its
        // content.
        QVERIFY(fixture::writeFile(main->databasePath(), "not a database at all"));
        main->load(false);
        main->dialogs->messages.clear();
        main->dialogs->answer(mb::OK); // "not a valid database"
        main->form->funEditScriptRef_Click();
        w = frmEditScriptRef::loadedWindow();
        QVERIFY(w);
        QCOMPARE(main->dialogs->messages.size(), 1);
        QCOMPARE(main->dialogs->messages.at(0).buttons & 0xF0, int(mb::Critical));
        QVERIFY(!w->isDatabaseOpen());
        // With the database closed, Refresh has to return quietly. No further answer is queued for
        // a message box.
        w->btnREFRESH_Click();
        QCOMPARE(w->DataGrid1->model()->rowCount(), 0);
    }
};

// Creates the application object and runs the private slots as tests, with the _data functions
// supplying their rows. The helpers stand outside that section and so are not run by themselves.
// The include below brings in the moc output, needed because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestRefEditor)
#include "tst_refeditor.moc"
