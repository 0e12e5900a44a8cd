/*
 * Drives the options dialog of a loaded main window by clicks and keys, and compares three places
 * that can differ: the controls, the program state behind M() and the settings store. Each test
 * gets a fresh temporary folder, store and main window from init(). Message boxes and file, colour
 * and font choices are answered by m_dialogs, so an answer is queued before the click that asks
 * for it. The first opening shows what the main window loaded at start; an opening after a close
 * reads the store again. A test that needs a changed store value loaded therefore opens, cancels
 * and opens again.
 */
#include "app/Module1.h"
#include "app/dialogs/frmOptions.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/SettingsStore.h"

#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QAction>
#include <QFontDialog>
#include <QFontInfo>
#include <QAccessible>

namespace {

const QString kOptions = QStringLiteral("Options");

// Writes to the store and leaves M() alone, so a value put after Form_Load() reaches the program
// only when the dialog loads again.
void put(const char *key, const QString &value)
{
    settings::SaveSetting(QStringLiteral("Torvale"), kOptions, QString::fromLatin1(key), value);
}

// Asks the store rather than M(), which is how the tests tell a saved change from one held only in
// memory.
QString stored(const char *key)
{
    return settings::GetSetting(QStringLiteral("Torvale"), kOptions, QString::fromLatin1(key));
}

// Whole content for comparing the store before and after an action. A file that cannot be opened
// gives an empty array, the same as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_frmOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowAndControls();
    void keyboardOrderAndNames();
    void minutesBox_data();
    void minutesBox();
    void minutesCheck_data();
    void minutesCheck();
    void fontOfTenAndAHalf();
    void fontReset();
    void fontDialogAcceptedUnchanged_data();
    void fontDialogAcceptedUnchanged();
    void browse();
    void cancelAfterReColorize();
    void reColorizeMarksModifiedWithoutUndo();
    void redrawTakesTheFont();
    void colourReset();
    void helpButtons_data();
    void helpButtons();
    void greyedBoxWrittenBack();
    void lifecycle();

private:
    // Takes the main window's own route and then fetches the instance in use. On a dialog that is
    // already open, tab 0 leaves the current tab alone while 3 selects the Font tab, as
    // lifecycle() shows.
    frmOptions *open(int tab = 0)
    {
        m_frm->ShowOptions(tab);
        return frmOptions::current();
    }
    QString settingsFile() const { return m_tmp->filePath(QStringLiteral("settings.ini")); }

    QScopedPointer<QTemporaryDir> m_tmp;
    QScopedPointer<ScriptedDialogs> m_dialogs;
    QScopedPointer<frmMain> m_frm;
};

// Folder, store and options have to be in place before Form_Load(), because the program reads them
// there and the first opening of the dialog shows what was read. The maps folder, the 3 minutes
// and the font name are stored here so that later tests have known values to compare with.
// EndProgram is replaced by an empty function to keep the window from ending the test run.
void tst_frmOptions::init()
{
    resetModule1();
    InitProgramState();
    m_tmp.reset(new QTemporaryDir);
    apppath::setPath(m_tmp->path());
    QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), m_tmp->filePath(QStringLiteral("scriptref.mdb")));
    settings::useStoreFile(settingsFile());
    put("GetPreset", QStringLiteral("0"));
    put("AutoComplete", QStringLiteral("0"));
    put("WolfDir", QStringLiteral("/games/et/maps"));
    put("AutoBackupMins", QStringLiteral("3"));
    put("FontName", QStringLiteral("Courier New"));
    m_dialogs.reset(new ScriptedDialogs);
    m_frm.reset(new frmMain);
    m_frm->EndProgram = []() {};
    m_frm->Form_Load();
}

// Takes things down from the user to the used: dialog, main window, scripted answers, then the
// path and store settings, and last the folder that holds the store file and the database.
void tst_frmOptions::cleanup()
{
    // The dialog has no parent widget, so deleting the main window would not take it along. With
    // no dialog open the pointer is null and the delete does nothing.
    delete frmOptions::current();
    // A closed dialog may still wait for its deferred deletion; it is carried out here, while the
    // main window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_frm.reset();
    m_dialogs.reset();
    apppath::setPath(QString());
    settings::useStoreFile(QString());
    m_tmp.reset();
}

void tst_frmOptions::windowAndControls()
{
    frmOptions *d = open();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Options - Torvale"));
    QVERIFY(d->isVisible());
    QVERIFY(!d->parentWidget());
    // 9930 x 3600 twips at 15 twips a pixel.
    QCOMPARE(d->size(), QSize(662, 240));
    // Equal minimum and maximum sizes fix the size of the window.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(d->SSTab1->count(), 4);
    const QStringList tabs{"General", "Script-writing", "Colours", "Font"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(d->SSTab1->tabText(i), tabs.at(i));
    QCOMPARE(d->Command7->text(), QStringLiteral("OK"));
    QCOMPARE(d->Command2->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->Command1->text(), QStringLiteral("Apply"));
    // With neither flag set on any button, Enter in a text box does not press one of them.
    for (QPushButton *b : d->findChildren<QPushButton *>()) {
        QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->objectName()));
    }
    QCOMPARE(d->Label3->text(), QStringLiteral("W:ET \"maps\" directory:"));
    QCOMPARE(d->Check5->text(), QStringLiteral("Type a  ' { ' bracket without linebreak + tab on  ' [ ' character."));
    QCOMPARE(d->Check6->text(), QStringLiteral("AutoBackup every           minutes"));
    QCOMPARE(d->Option2->text(), QStringLiteral("Scriptname / targetname import"));
    QCOMPARE(d->txtCol[2]->text(), QStringLiteral("\"Strings between \" chars\""));
    QCOMPARE(d->txtAutoBackupMins->maxLength(), 2);
    QVERIFY(d->txtFontName->isReadOnly());
    QVERIFY(d->findChild<QWidget *>(QStringLiteral("picCol_4")));
    // Loaded from the store: the maps folder in its box, the General tab.
    QCOMPARE(d->Text1->text(), QStringLiteral("/games/et/maps"));
    QCOMPARE(d->SSTab1->currentIndex(), 0);
    QCOMPARE(d->Check2->checkState(), Qt::Unchecked);
    // init() stores no AutoIndent, so the ticked box comes from the program's default.
    QCOMPARE(d->Check3->checkState(), Qt::Checked);
    QVERIFY(d->Option1->isChecked());
    QCOMPARE(d->txtFontName->text(), QStringLiteral("Courier New"));
    QCOMPARE(d->txtFontSize->text(), QStringLiteral("10"));
    // The colour of comments (32768, green) on its swatch and sample.
    QCOMPARE(d->picCol[1]->palette().color(QPalette::Window), QColor(0, 128, 0));
    QCOMPARE(d->txtCol[1]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // Escape closes no dialog.
    QTest::keyClick(d->Text1, Qt::Key_Escape);
    QVERIFY(frmOptions::current());
    QVERIFY(d->isVisible());
}

// Walks the focus chain with real Tab keys and records object names, so a change in the creation
// or tab order of the controls shows up here.
void tst_frmOptions::keyboardOrderAndNames()
{
    frmOptions *d = open();
    d->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the walk
    // cannot start earlier.
    QVERIFY(QTest::qWaitForWindowActive(d));
    // Tab goes through the General page first, then OK, Cancel and Apply, and round again.
    d->Text1->setFocus();
    QStringList order;
    // The walk ends when the focus is back on Text1. The limit of 20 steps only keeps a chain that
    // never returns there from looping for good.
    for (int i = 0; i < 20; ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        order.append(w->objectName());
        if (i > 0 && w == d->Text1)
            break;
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // Option1 is expected as the last stop on the page. An index of -1 means it was not reached,
    // and 0 is impossible because the walk starts on Text1.
    const int last = order.indexOf(QStringLiteral("Option1"));
    QVERIFY2(last > 0, qPrintable(order.join(QLatin1Char(' '))));
    QCOMPARE(order.mid(last + 1, 3), (QStringList{"Command7", "Command2", "Command1"}));
    QVERIFY(order.mid(0, last).contains(QStringLiteral("Check6")));
    QVERIFY(order.mid(0, last).contains(QStringLiteral("txtAutoBackupMins")));

    // The text boxes are named by the labels beside them.
    const QList<QPair<QWidget *, QString>> named = {
        {d->Text1, QStringLiteral("W:ET \"maps\" directory:")},
        {d->txtFontName, QStringLiteral("Name")},
        {d->txtFontSize, QStringLiteral("Size")},
    };
    for (const auto &n : named) {
        // The accessible name is what a screen reader announces; it has to equal the label's text,
        // although the label is a separate widget.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(n.first);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), n.second);
    }
}

// The caption follows the text and not its numeric value: only exactly "1" gives the singular,
// while "01" and "1." stay plural. Digits and the point are accepted; each other character typed
// is dropped with one beep, so "a1b" leaves "1" after two beeps and "-5" leaves "5" after one.
void tst_frmOptions::minutesBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("beeps");
    const QString one = QStringLiteral("AutoBackup every           minute");
    const QString many = QStringLiteral("AutoBackup every           minutes");
    QTest::newRow("1") << "1" << "1" << one << 0;
    QTest::newRow("10") << "10" << "10" << many << 0;
    QTest::newRow("01") << "01" << "01" << many << 0;
    QTest::newRow("1.") << "1." << "1." << many << 0;
    QTest::newRow(".5") << ".5" << ".5" << many << 0;
    QTest::newRow("letters") << "a1b" << "1" << one << 2;
    QTest::newRow("blank") << " " << "" << many << 1;
    QTest::newRow("minus") << "-5" << "5" << many << 1;
}

// Typing goes through the key handling, which setText() would bypass; the refusals and beeps
// happen only on that route.
void tst_frmOptions::minutesBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(int, beeps);
    frmOptions *d = open();
    int beeped = 0;
    // Beep is a replaceable function of the dialog, so refused keys can be counted instead of
    // heard.
    d->Beep = [&beeped]() { ++beeped; };
    // The box starts with the stored 3 and holds two characters at most, so without clearing it
    // "10" would not fit.
    d->txtAutoBackupMins->clear();
    QTest::keyClicks(d->txtAutoBackupMins, typed);
    QCOMPARE(d->txtAutoBackupMins->text(), text);
    QCOMPARE(d->Check6->text(), caption);
    QCOMPARE(beeped, beeps);
    // Backspace is no refused key.
    QTest::keyClick(d->txtAutoBackupMins, Qt::Key_Backspace);
    QCOMPARE(beeped, beeps);
    // chopped() must not be asked for more characters than the string has, hence 0 for the row
    // whose text is empty.
    QCOMPARE(d->txtAutoBackupMins->text(), text.chopped(text.isEmpty() ? 0 : 1));
}

// With backups on, "0" and an empty box are refused, but "00", "1." and ".5" pass and are stored
// as 0, 1 and 0. With backups off even an empty box is accepted and stored as 0. The saved column
// stays empty for refused rows, where it is not compared.
void tst_frmOptions::minutesCheck_data()
{
    QTest::addColumn<bool>("backups");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("saved");
    QTest::newRow("backups on, 0") << true << "0" << true << "";
    QTest::newRow("backups on, empty") << true << "" << true << "";
    QTest::newRow("backups on, 00") << true << "00" << false << "0";
    QTest::newRow("backups on, 1.") << true << "1." << false << "1";
    QTest::newRow("backups on, .5") << true << ".5" << false << "0";
    QTest::newRow("backups off, empty") << false << "" << false << "0";
}

// One body serves both outcomes of OK. A refusal shows the message, keeps the same dialog open and
// leaves the store file byte for byte as it was; an accepted text closes the dialog and updates
// both the store and M().
void tst_frmOptions::minutesCheck()
{
    QFETCH(bool, backups);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, saved);
    frmOptions *d = open();
    // Clicks only if the state differs, since a click toggles. The point 6 pixels from the left
    // lies on the tick box itself, whatever the width of the widget.
    if (d->Check6->isChecked() != backups)
        QTest::mouseClick(d->Check6, Qt::LeftButton, {}, QPoint(6, d->Check6->height() / 2));
    QCOMPARE(d->Check6->isChecked(), backups);
    QCOMPARE(d->txtAutoBackupMins->isEnabled(), backups);
    d->txtAutoBackupMins->setText(text);
    // Read just before OK, so that the later comparison covers what OK alone did to the file.
    const QByteArray before = readBytes(settingsFile());
    // Queued only for the rows that expect a message; the other rows expect none at all.
    if (refused)
        m_dialogs->answer(mb::OK);

    d->Command7->click();

    if (refused) {
        QCOMPARE(m_dialogs->messages.size(), 1);
        const DialogService::Message &msg = m_dialogs->messages.at(0);
        QCOMPARE(msg.prompt, QStringLiteral("Please enter a valid number of minutes!"));
        QCOMPARE(msg.title, QStringLiteral("Invalid"));
        QCOMPARE(msg.buttons, mb::OKOnly | mb::Exclamation);
        QCOMPARE(frmOptions::current(), d);
        QVERIFY(d->isVisible());
        QCOMPARE(readBytes(settingsFile()), before);
    } else {
        QCOMPARE(m_dialogs->messages.size(), 0);
        QVERIFY(!frmOptions::current());
        QCOMPARE(stored("AutoBackupMins"), saved);
        QCOMPARE(stored("AutoBackup"), backups ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(M().AutoBackup, backups);
    }
}

// The size box keeps the fraction that was chosen, while M() and the store hold a whole number.
// Halves round to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12.
void tst_frmOptions::fontOfTenAndAHalf()
{
    frmOptions *d = open(3);
    QCOMPARE(d->SSTab1->currentIndex(), 3);
    DialogService::FontChoice f;
    f.name = QStringLiteral("DejaVu Sans Mono");
    f.size = 10.5;
    f.bold = true;
    f.underline = true;
    m_dialogs->chooseFont(f);
    d->Command10->click();
    QCOMPARE(m_dialogs->fontRequests.size(), 1);
    QCOMPARE(m_dialogs->fontRequests.at(0).title, QStringLiteral("Select Font"));
    // The preset handed to the font dialog is the font now in use, here the stored name and size
    // 10.
    QCOMPARE(m_dialogs->fontRequests.at(0).preset.name, QStringLiteral("Courier New"));
    QCOMPARE(m_dialogs->fontRequests.at(0).preset.size, 10.0);
    QCOMPARE(d->txtFontName->text(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(d->txtFontSize->text(), QStringLiteral("10.5"));
    QVERIFY(d->txtFontName->font().bold());
    QVERIFY(d->txtFontName->font().underline());
    QCOMPARE(M().FontSize, qint16(10));
    QVERIFY(M().FontBold);
    // The store changes only on OK or Apply.
    QCOMPARE(stored("FontName"), QStringLiteral("Courier New"));
    d->Command1->click();
    // Apply saves like OK but leaves the same dialog open.
    QCOMPARE(frmOptions::current(), d);
    QCOMPARE(stored("FontName"), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(stored("FontSize"), QStringLiteral("10"));
    QCOMPARE(stored("FontBold"), QStringLiteral("1"));
    QCOMPARE(stored("FontUnderline"), QStringLiteral("1"));

    // 11.5 rounds to the even 12.
    f.size = 11.5;
    m_dialogs->chooseFont(f);
    d->Command10->click();
    QCOMPARE(M().FontSize, qint16(12));

    // A cancelled font dialog gives back its presets: nothing changes.
    m_dialogs->cancelFont();
    d->Command10->click();
    QCOMPARE(d->txtFontName->text(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(M().FontSize, qint16(12));
}

// Starts from a font that differs from the default in name, size, italic and strikethrough, so
// that each of these has something to reset; bold and underline must simply stay off.
void tst_frmOptions::fontReset()
{
    frmOptions *d = open(3);
    DialogService::FontChoice f;
    f.name = QStringLiteral("DejaVu Sans");
    f.size = 14;
    f.italic = true;
    f.strikethrough = true;
    m_dialogs->chooseFont(f);
    d->Command10->click();
    d->cmdResetFont->click();
    QCOMPARE(d->txtFontName->text(), QStringLiteral("Courier New"));
    QCOMPARE(d->txtFontSize->text(), QStringLiteral("10"));
    QVERIFY(!d->txtFontName->font().italic());
    QVERIFY(!d->txtFontName->font().strikeOut());
    const Module1 &m = M();
    QCOMPARE(m.FontName, QStringLiteral("Courier New"));
    QCOMPARE(m.FontSize, qint16(10));
    QVERIFY(!m.FontItalic && !m.FontStrikeThru && !m.FontBold && !m.FontUnderline);
}

void tst_frmOptions::fontDialogAcceptedUnchanged_data()
{
    QTest::addColumn<QString>("face");
    // Courier New is missing on most Linux machines; the second name is missing everywhere.
    QTest::newRow("Courier New") << QStringLiteral("Courier New");
    QTest::newRow("a face that is not installed") << QStringLiteral("Torvale No Such Face");
}

// Runs the real font dialog to cover a name that has no installed face. Qt then draws with a
// substitute, and accepting the dialog must not replace the chosen name with the substitute's.
void tst_frmOptions::fontDialogAcceptedUnchanged()
{
    QFETCH(QString, face);
    frmOptions *d = open(3);
    M().FontName = face;
    // The platform's own font dialog, accepted as it opens.
    m_dialogs.reset();
    const UsePlatformDialogs platform;
    QString offered;
    bool shown = false;
    QTimer accept;
    // click() does not return until the font dialog is closed, so the dialog has to be accepted
    // from inside its own event loop. The timer looks every 10 ms for a visible QFontDialog among
    // the top-level windows, notes the face it offers and accepts it.
    connect(&accept, &QTimer::timeout, this, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFontDialog *>(w);
            if (dialog && dialog->isVisible()) {
                shown = true;
                // QFontInfo gives the family really used for drawing, whereas QFont would only
                // repeat the requested name.
                offered = QFontInfo(dialog->currentFont()).family();
                accept.stop();
                dialog->accept();
                return;
            }
        }
    });
    accept.start(10);
    d->Command10->click();
    accept.stop();
    QVERIFY(shown);
    // The dialog offers the face that the name is drawn in ...
    QCOMPARE(offered, QFontInfo(QFont(face)).family());
    // ... and accepting it unchanged keeps the name.
    QCOMPARE(M().FontName, face);
    QCOMPARE(d->txtFontName->text(), face);
    QCOMPARE(M().FontSize, qint16(10));
}

// Follows the maps folder through its box, M() and the store. A cancelled choice puts the folder
// held in M() back in the box, which discards the unsaved edit; a chosen folder stays in the box
// until OK.
void tst_frmOptions::browse()
{
    frmOptions *d = open();
    d->Text1->setText(QStringLiteral("/edited/but/not/saved"));
    // An empty path stands for a cancelled folder dialog.
    m_dialogs->chooseFile(QString());
    d->Command3->click(); // cancelled
    QCOMPARE(d->Text1->text(), QStringLiteral("/games/et/maps"));
    QCOMPARE(m_dialogs->requests.size(), 1);
    QCOMPARE(m_dialogs->requests.at(0).kind, DialogService::FileRequest::Folder);
    QCOMPARE(m_dialogs->requests.at(0).title, QStringLiteral("Select Folder"));

    const QString chosen = m_tmp->path();
    m_dialogs->chooseFile(chosen);
    d->Command3->click();
    QCOMPARE(d->Text1->text(), QDir::toNativeSeparators(chosen));
    // WolfDir is taken from the box only when saving.
    QCOMPARE(M().WolfDir, QStringLiteral("/games/et/maps"));

    // Fills in the default maps folder, again in the box only; the OK that follows carries it to
    // M() and the store.
    d->Command12->click();
    QCOMPARE(d->Text1->text(), QStringLiteral("/usr/local/games/enemy-territory/etmain/maps"));
    d->Command7->click();
    QCOMPARE(M().WolfDir, QStringLiteral("/usr/local/games/enemy-territory/etmain/maps"));
    QCOMPARE(stored("WolfDir"), QStringLiteral("/usr/local/games/enemy-territory/etmain/maps"));
}

// A colour choice goes to M() at once, ReColor passes it on to the editor, and only saving writes
// it to the store. Cancel therefore leaves the file unchanged but takes nothing back in M() or the
// editor.
void tst_frmOptions::cancelAfterReColorize()
{
    frmOptions *d = open(2);
    const QByteArray before = readBytes(settingsFile());
    m_dialogs->chooseColor(0x0000FF); // pure red
    QTest::mouseClick(d->picCol[1], Qt::LeftButton);
    QCOMPARE(m_dialogs->colorRequests.size(), 1);
    QCOMPARE(m_dialogs->colorRequests.at(0).title, QStringLiteral("Select Color"));
    QCOMPARE(m_dialogs->colorRequests.at(0).preset, quint32(32768));
    // Colours are kept as decimal text with red in the low byte, so 0x0000FF becomes "255".
    QCOMPARE(M().SyntaxColor[1], QStringLiteral("255"));
    QCOMPARE(d->picCol[1]->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(d->txtCol[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    d->ReColor->click();
    QCOMPARE(m_frm->VEXA_RTBSyntax1->ColorOf_Comments(), quint32(255));
    d->Command2->click();
    QVERIFY(!frmOptions::current());
    QCOMPARE(readBytes(settingsFile()), before);
    // The editor keeps the new colour, and so does the program until the dialog loads again.
    QCOMPARE(m_frm->VEXA_RTBSyntax1->ColorOf_Comments(), quint32(255));
    QCOMPARE(M().SyntaxColor[1], QStringLiteral("255"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    d = open();
    // Loading again replaces the unsaved 255 with the comment colour from before, 32768, which is
    // 0x008000 or a green of 128.
    QCOMPARE(M().SyntaxColor[1], QStringLiteral("32768"));
    QCOMPARE(d->picCol[1]->palette().color(QPalette::Window), QColor(0, 128, 0));
}

// Recolouring counts as a change to the document, shown by Modified and the star in the caption,
// yet it adds no record to the undo list.
void tst_frmOptions::reColorizeMarksModifiedWithoutUndo()
{
    m_frm->VEXA_RTBSyntax1->setText(QStringLiteral("// a comment\r\nwait 5\r\n"));
    m_frm->Modified = false;
    m_frm->setCaption(QStringLiteral("Untitled - Torvale"));
    const int records = M().UndoList.size();
    frmOptions *d = open(2);
    m_dialogs->chooseColor(0xFF0000); // blue
    QTest::mouseClick(d->picCol[1], Qt::LeftButton);
    d->ReColor->click();
    QVERIFY(m_frm->Modified);
    QCOMPARE(m_frm->Caption(), QStringLiteral("Untitled - Torvale*"));
    QCOMPARE(M().UndoList.size(), records);
    // Loaded must be set and the editor not hidden once the recolouring is done. isHidden() looks
    // at the widget's own state, so the answer does not depend on the main window being shown.
    QVERIFY(m_frm->Loaded);
    QVERIFY(!m_frm->VEXA_RTBSyntax1->isHidden());
    QCOMPARE(m_frm->VEXA_RTBSyntax1->ColorOf_Comments(), quint32(0xFF0000));
}

// The font chosen in the dialog waits in M() until ReDraw hands it to the editor, so the editor is
// compared both before and after that click.
void tst_frmOptions::redrawTakesTheFont()
{
    frmOptions *d = open(3);
    DialogService::FontChoice f;
    f.name = QStringLiteral("DejaVu Sans Mono");
    f.size = 13;
    f.italic = true;
    m_dialogs->chooseFont(f);
    d->Command10->click();
    QVERIFY(m_frm->VEXA_RTBSyntax1->Font()->Name() != QStringLiteral("DejaVu Sans Mono"));
    d->ReDraw->click();
    const std::shared_ptr<StdFont> font = m_frm->VEXA_RTBSyntax1->Font();
    QCOMPARE(font->Name(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(font->Size(), 13.0);
    QVERIFY(font->Italic());
    // The choice left bold unset, so only italic may arrive.
    QVERIFY(!font->Bold());
    QVERIFY(m_frm->Loaded);
}

// The reset has to work on colours loaded from the store, so colour 3 is first changed there and
// brought in by a second opening.
void tst_frmOptions::colourReset()
{
    put("Color3", QStringLiteral("255"));
    // The first opening shows the colours of the start; the next one loads the stored 255.
    frmOptions *d = open(2);
    d->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = open(2);
    QCOMPARE(M().SyntaxColor[3], QStringLiteral("255"));
    d->Command9->click();
    // All five colours in M() go back to their defaults; the swatch and the sample below show that
    // the controls follow.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(M().SyntaxColor[i], M().DefaultColor[i]);
    QCOMPARE(d->picCol[3]->palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(d->txtCol[0]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// Each row pairs a button's object name with its complete help text. The comparison is exact, so
// spacing, line breaks and wording all count, and a change of text in the dialog needs the same
// change here.
void tst_frmOptions::helpButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("btnHelpBrowse") << "btnHelpBrowse"
        << "Select your 'Wolfenstein - Enemy Territory\\etmain\\maps' path that contains the .script files.\n"
           "This path is used to directly show the right folder on 'open' and 'save' actions.";
    QTest::newRow("Command14") << "Command14"
        << "If checked, the 'preset.txt' file will be loaded when you open a New File.";
    QTest::newRow("Command15") << "Command15"
        << "If checked, the program will save the script to a backup at the specified interval.\n"
           "The backups can be found in the 'Backups' folder.\nThe interval should be between 1 and 99 minutes.";
    QTest::newRow("Command4") << "Command4"
        << "If checked, the program will remember any previous tab-spaces and apply them to any next lines. "
           "This way, you won't have to tab everytime.";
    QTest::newRow("Command5") << "Command5"
        << "If checked, the program will automatically add the linebreaks, tabs and closing bracket ' } ' when you "
           "type an opening bracket ' { '.";
    QTest::newRow("Command13") << "Command13"
        << "Enables AutoComplete function which automatically completes keywords for you.";
    QTest::newRow("Command6") << "Command6"
        << "If checked, the program will use the { } brackets instead of [ ] brackets.\nThis can be useful if you "
           "want to use { } brackets without the automatic linebreak+tab, in a 'wm_announce' line for example.";
    QTest::newRow("Command8") << "Command8"
        << "Click the coloured block next to the corresponding name to change it's colour.\nNote that you need a "
           "'ReColorize text' or program restart for the changes to take effect!";
    QTest::newRow("Command11") << "Command11"
        << "Choose the font for the script editor here.\nNote that you need a 'Redraw text' or program restart for "
           "the changes to take effect!";
}

void tst_frmOptions::helpButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    frmOptions *d = open();
    // The General tab is open, but several of these buttons sit on other pages. Looking them up by
    // object name and calling click() works without making their page visible.
    auto *b = d->findChild<QPushButton *>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), QStringLiteral("?"));
    QVERIFY(b->font().bold());
    QCOMPARE(b->size(), QSize(25, 25));
    m_dialogs->answer(mb::OK);
    b->click();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.at(0).prompt, text);
    QCOMPARE(m_dialogs->messages.at(0).title, QStringLiteral("Help"));
    QCOMPARE(m_dialogs->messages.at(0).buttons, mb::OKOnly | mb::Information);
}

// Covers stored numbers outside the usual 0 and 1. A 2 for AutoIndent is the grey third state and
// survives loading and saving. A 5 for ShowTreeView matches no option, so Option1 stays chosen
// from the start and OK replaces the 5 with its 1.
void tst_frmOptions::greyedBoxWrittenBack()
{
    put("AutoIndent", QStringLiteral("2"));
    put("ShowTreeView", QStringLiteral("5"));
    // A later opening loads again.
    open()->Command2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmOptions *d = open();
    QCOMPARE(d->Check3->checkState(), Qt::PartiallyChecked);
    // No option is chosen by the number 5: the one of a new dialog stays.
    QVERIFY(d->Option1->isChecked());
    // With the unmatched 5 loaded, neither of the two side panes is shown.
    QVERIFY(m_frm->TreeView1->isHidden() && m_frm->TreeView2->isHidden());
    d->Command7->click();
    QCOMPARE(stored("AutoIndent"), QStringLiteral("2"));
    QCOMPARE(stored("ShowTreeView"), QStringLiteral("1"));
}

// Follows one dialog from first opening through reactivation and closing to a new loading. The
// stored AutoIndent of 0 serves as the marker: the box stays ticked as long as nothing has been
// loaded again.
void tst_frmOptions::lifecycle()
{
    // Another instance changed the store after start-up: the first opening shows what was loaded.
    put("AutoIndent", QStringLiteral("0"));
    frmOptions *d = open();
    QCOMPARE(d->Check3->checkState(), Qt::Checked);
    // Showing it again only activates it: no new loading, the tab stays.
    d->SSTab1->setCurrentIndex(1);
    m_frm->ShowOptions(0);
    QCOMPARE(frmOptions::current(), d);
    QCOMPARE(d->SSTab1->currentIndex(), 1);
    QCOMPARE(d->Check3->checkState(), Qt::Checked);
    // Tools > Font on the open dialog selects the Font tab.
    m_frm->ShowOptions(3);
    QCOMPARE(d->SSTab1->currentIndex(), 3);

    // The View menu chose another pane meanwhile.
    m_frm->funShowCmd_Click();
    QVERIFY(m_frm->TreeView1->isHidden());

    // The close box unloads it; the next opening loads again, on the General tab.
    d->close();
    // The instance and the loaded flag are given up as soon as the window closes, before the
    // object itself is deleted; the line after them lets the pending deletion happen.
    QVERIFY(!frmOptions::current());
    QVERIFY(!M().OptionsDialog.loaded);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = open();
    // Now the 0 put at the start arrives, in the box as well as in M().
    QCOMPARE(d->Check3->checkState(), Qt::Unchecked);
    QVERIFY(!M().AutoIndent);
    QCOMPARE(d->SSTab1->currentIndex(), 0);
    // The stored side pane is back.
    QVERIFY(!m_frm->TreeView1->isHidden());
    QVERIFY(m_frm->funShowCmd->isChecked());
}

// Supplies main() with a QApplication, which the widgets need. The test class is declared in a
// .cpp file, so its moc code has to be included after it.
QTEST_MAIN(tst_frmOptions)
#include "tst_frmoptions.moc"
