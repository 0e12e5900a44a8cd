/*
 * Checks how the program's options travel between a settings store, the shared program state
 * behind M(), the dialog values inside that state, and the side panes of the main window. Most
 * tests fill a store, call options::LoadOptions, change a few dialog values, call
 * options::SaveChanges, and then compare the variables with what the store received. A recording
 * store shows the order of writes, while file-backed stores show that a file survives a round trip
 * and that a failed write is reported. The state outlives a single test, so it is rebuilt before
 * each one.
 */
#include "app/Module1.h"
#include "app/Options.h"
#include "app/frmMain.h"
#include "platform/AppPath.h"
#include "platform/SettingsStore.h"
#include "platform/RecordingSettingsStore.h"

#include <QtTest>
#include <QSettings>
#include <QAction>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Every key with a value of its own kind, as the program writes them.
const QList<QPair<QString, QString>> kCanonical = {
    {"GetPreset", "1"}, {"WolfDir", "/games/et/etmain/maps"}, {"ShowTreeView", "0"}, {"AutoIndent", "1"},
    {"AutoBlockIndent", "1"}, {"TypeOther", "1"}, {"AutoComplete", "1"}, {"AutoBackup", "1"},
    {"AutoBackupMins", "3"}, {"Color0", "0"}, {"Color1", "32768"}, {"Color2", "192"}, {"Color3", "8388608"},
    {"Color4", "16711935"}, {"FontName", "Courier New"}, {"FontSize", "10"}, {"FontBold", "0"},
    {"FontItalic", "0"}, {"FontUnderline", "0"}, {"FontStrikeThru", "0"},
};

// Gives the store a complete set of options, so that GetPreset has text and a load is not taken
// for a first run. Presetting a key is not logged in store.writes, which is why tests can fill a
// store and still compare the log exactly.
void fill(RecordingSettingsStore &store)
{
    for (const auto &kv : kCanonical)
        store.preset(kv.first, kv.second);
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The loaded value of a variable or dialog control, by name.
QString field(const QString &name)
{
    // Program variables come from the module and control values from its dialog. The two can
    // differ after one load: a stored AutoIndent of 2 gives Check3 the value 2 while the
    // AutoIndent flag keeps its earlier setting.
    const Module1 &m = M();
    const options::DialogValues &d = m.OptionsDialog.values;
    if (name == QLatin1String("AutoBackupMins")) return QString::number(m.AutoBackupMins);
    if (name == QLatin1String("ShowTreeView")) return QString::number(m.ShowTreeView);
    if (name == QLatin1String("SelectedOption")) return QString::number(d.SelectedOption);
    if (name == QLatin1String("FontSize")) return QString::number(m.FontSize);
    if (name == QLatin1String("FontName")) return m.FontName;
    if (name == QLatin1String("FontBold")) return flag(m.FontBold);
    if (name == QLatin1String("FontItalic")) return flag(m.FontItalic);
    if (name == QLatin1String("AutoIndent")) return flag(m.AutoIndent);
    if (name == QLatin1String("AutoBackup")) return flag(m.AutoBackup);
    if (name == QLatin1String("GetPreset")) return flag(m.GetPreset);
    if (name == QLatin1String("Check3")) return QString::number(d.Check3);
    if (name == QLatin1String("Check6")) return QString::number(d.Check6);
    if (name == QLatin1String("WolfDir")) return m.WolfDir;
    if (name == QLatin1String("SyntaxColor1")) return m.SyntaxColor[1];
    if (name == QLatin1String("RowColor1")) return d.RowColor[1];
    // A mistyped name in a data row ends here and fails the comparison, because no row expects
    // this text.
    return QStringLiteral("<unknown field>");
}

// A file that cannot be opened gives an empty array, the same as an empty file. A caller comparing
// two results must first make sure that one of them has content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it supplies the rows for the slot of the same name without the suffix, so the two
// must be renamed together.
class tst_Options : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void conversions_data();
    void conversions();
    void firstRunWritesTheDefaultsInTableOrder();
    void emptyPresetCountsAsAFirstRun();
    void saveWritesEveryKeyInTableOrder();
    void savedMinutes_data();
    void savedMinutes();
    void loadThenSaveLeavesTheStoreUnchanged();
    void sidePaneOfTheMainWindow_data();
    void sidePaneOfTheMainWindow();
    void storeThatCannotBeWrittenIsReported();
    void startUpLoadsTheDialog();
};

// Qt Test calls this before every test function and again before every data row. Rows that load
// nothing beforehand rely on it, since some conversions keep the previous value and would
// otherwise depend on the row that ran earlier.
void tst_Options::init()
{
    resetModule1();
    InitProgramState();
}

// ---------------------------------------------------------------------------------------------
// Reading

void tst_Options::conversions_data()
{
    // Each row stores one odd text, names the variable or control to look at, and gives both its
    // value after loading and the text a following save must leave. The last two can differ:
    // ShowTreeView 5 loads as 5 but is saved as 1.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("before");   // loaded first (null: nothing loaded before)
    QTest::addColumn<QString>("text");     // null: the key is missing
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");  // the key's text after saving

    // Null is the marker for "not there", tested with isNull(), so an empty text can still be used
    // as a stored value.
    const QString none;
    // Minutes take the leading number and drop the rest: 12abc gives 12, 2.9 gives 2, and text
    // without a leading number gives 0. Only a number too large for qint16, whose maximum is
    // 32767, falls back to the default 3.
    QTest::newRow("minutes 12abc") << "AutoBackupMins" << none << "12abc" << "AutoBackupMins" << "12" << "12";
    QTest::newRow("minutes abc") << "AutoBackupMins" << none << "abc" << "AutoBackupMins" << "0" << "0";
    QTest::newRow("minutes missing") << "AutoBackupMins" << none << none << "AutoBackupMins" << "0" << "0";
    QTest::newRow("minutes 2.9") << "AutoBackupMins" << none << "2.9" << "AutoBackupMins" << "2" << "2";
    QTest::newRow("minutes beyond 16 bits") << "AutoBackupMins" << none << "40000" << "AutoBackupMins" << "3" << "3";
    // The font flags treat 2 differently. Bold keeps whatever was loaded before, hence one row for
    // each earlier state, while italic goes off even when it was on.
    QTest::newRow("FontBold 2 keeps bold on") << "FontBold" << "1" << "2" << "FontBold" << "1" << "1";
    QTest::newRow("FontBold 2 keeps bold off") << "FontBold" << "0" << "2" << "FontBold" << "0" << "0";
    QTest::newRow("FontItalic 2 turns italic off") << "FontItalic" << "1" << "2" << "FontItalic" << "0" << "0";
    // For a check box option, 2 is a valid third state. The box turns grey, the AutoIndent flag
    // stays as it was, and saving writes 2 back. A number outside 0 to 2, such as 7, gives the
    // default 1 even if 0 was loaded before.
    QTest::newRow("AutoIndent 2 greyed") << "AutoIndent" << none << "2" << "Check3" << "2" << "2";
    QTest::newRow("AutoIndent 2 keeps the flag") << "AutoIndent" << "1" << "2" << "AutoIndent" << "1" << "2";
    QTest::newRow("AutoIndent 7 is the default") << "AutoIndent" << "0" << "7" << "Check3" << "1" << "1";
    QTest::newRow("AutoIndent blank-padded") << "AutoIndent" << "1" << " 0 " << "AutoIndent" << "0" << "0";
    // Unlike AutoIndent, a grey AutoBackup switches its flag off instead of keeping it. The stored
    // 2 still survives the save.
    QTest::newRow("AutoBackup 2 turns backups off") << "AutoBackup" << "1" << "2" << "AutoBackup" << "0" << "2";
    QTest::newRow("AutoBackup 2 greyed") << "AutoBackup" << none << "2" << "Check6" << "2" << "2";
    QTest::newRow("GetPreset abc is the default") << "GetPreset" << none << "abc" << "GetPreset" << "1" << "1";
    QTest::newRow("Color1 abc") << "Color1" << none << "abc" << "SyntaxColor1" << "32768" << "32768";
    QTest::newRow("Color1 abc on the swatch") << "Color1" << none << "abc" << "RowColor1" << "32768" << "32768";
    // Colours are kept as decimal text in a signed 32-bit range, so negative values pass
    // unchanged. 4294967296 is 2 to the power of 32, no longer fits, and gives the default 32768.
    QTest::newRow("Color1 system colour") << "Color1" << none << "-2147483643" << "SyntaxColor1" << "-2147483643"
                                          << "-2147483643";
    QTest::newRow("Color1 pure red") << "Color1" << none << "255" << "RowColor1" << "255" << "255";
    QTest::newRow("Color1 beyond 32 bits") << "Color1" << none << "4294967296" << "SyntaxColor1" << "32768" << "32768";
    // The first load of 0 selects option 2. The value 5 belongs to no option, so the selection
    // stays at 2 and the save writes 0 again. In the next row nothing was selected by an earlier
    // load, and the fresh dialog state is saved as 1.
    QTest::newRow("ShowTreeView 5 keeps the option") << "ShowTreeView" << "0" << "5" << "SelectedOption" << "2" << "0";
    QTest::newRow("ShowTreeView 5") << "ShowTreeView" << none << "5" << "ShowTreeView" << "5" << "1";
    QTest::newRow("ShowTreeView abc") << "ShowTreeView" << none << "abc" << "ShowTreeView" << "1" << "1";
    // Halves round to the even neighbour here and for FontSize: 0.5 becomes 0, 10.5 becomes 10 and
    // 11.5 becomes 12. The minutes above are cut off instead.
    QTest::newRow("ShowTreeView 0.5 rounds to even") << "ShowTreeView" << none << "0.5" << "ShowTreeView" << "0" << "0";
    QTest::newRow("ShowTreeView -1") << "ShowTreeView" << none << "-1" << "SelectedOption" << "3" << "-1";
    QTest::newRow("FontSize 10.5") << "FontSize" << none << "10.5" << "FontSize" << "10" << "10";
    QTest::newRow("FontSize 11.5") << "FontSize" << none << "11.5" << "FontSize" << "12" << "12";
    // A font size must be positive and fit qint16; zero, negative and larger values all become 10.
    QTest::newRow("FontSize 0") << "FontSize" << none << "0" << "FontSize" << "10" << "10";
    QTest::newRow("FontSize -4") << "FontSize" << none << "-4" << "FontSize" << "10" << "10";
    QTest::newRow("FontSize beyond 16 bits") << "FontSize" << none << "40000" << "FontSize" << "10" << "10";
    QTest::newRow("FontName empty") << "FontName" << none << "" << "FontName" << "Courier New" << "Courier New";
    QTest::newRow("WolfDir missing") << "WolfDir" << none << none << "WolfDir" << "" << "";
}

void tst_Options::conversions()
{
    QFETCH(QString, key);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, written);

    RecordingSettingsStore store;
    fill(store);
    Module1 &m = M();
    options::DialogValues &dlg = m.OptionsDialog.values;
    // This first load only sets up the earlier state that the "keeps" rows depend on. The text
    // under test then replaces the same key, and the second load works on top of that state.
    if (!before.isNull()) {
        store.preset(key, before);
        options::LoadOptions(store, m, dlg, nullptr);
    }
    // The values map is keyed by section and name together, so the prefix is needed here, whereas
    // preset() takes the bare name.
    if (text.isNull())
        store.values.remove(QStringLiteral("Options/") + key);
    else
        store.preset(key, text);
    options::LoadOptions(store, m, dlg, nullptr);
    // The fetched variable called field hides the helper function, so the leading :: is needed to
    // reach the function.
    QCOMPARE(::field(field), value);
    // Reading never writes.
    QCOMPARE(store.writes, QStringList());

    // SaveChanges takes the maps folder from Text1, not from m.WolfDir. Copying it across makes
    // the save write back the folder that was loaded.
    dlg.Text1 = m.WolfDir;
    QVERIFY(options::SaveChanges(store, m, dlg, nullptr));
    QCOMPARE(store.value(QStringLiteral("Options"), key), written);
}

void tst_Options::firstRunWritesTheDefaultsInTableOrder()
{
    // The store stays empty, so GetPreset is missing and the load itself has to write the
    // defaults. The window is passed along because the load also chooses the side pane.
    RecordingSettingsStore store;
    Module1 &m = M();
    frmMain main;
    QVERIFY(options::LoadOptions(store, m, m.OptionsDialog.values, &main));
    const QStringList expected{
        "GetPreset=1", "WolfDir=/usr/local/games/enemy-territory/etmain/maps", "ShowTreeView=1", "AutoIndent=1",
        "AutoBlockIndent=1", "TypeOther=1", "AutoComplete=1", "AutoBackup=1", "AutoBackupMins=3", "Color0=0",
        "Color1=32768", "Color2=192", "Color3=8388608", "Color4=16711935", "FontName=Courier New", "FontSize=10",
        "FontBold=0", "FontItalic=0", "FontUnderline=0", "FontStrikeThru=0"};
    // Comparing the whole log checks the values, their order and that no key is written twice.
    QCOMPARE(store.writes, expected);
    // One sync covers the whole batch of 20 writes.
    QCOMPARE(store.syncs, 1);
    // Then the options are the defaults, and the reference tree is shown.
    QVERIFY(m.GetPreset && m.AutoIndent && m.AutoBlockIndent && m.TypeOther && m.AutoComplete && m.AutoBackup);
    QVERIFY(!m.FontBold && !m.FontItalic && !m.FontUnderline && !m.FontStrikeThru);
    QCOMPARE(m.AutoBackupMins, qint16(3));
    QCOMPARE(m.FontName, QStringLiteral("Courier New"));
    QCOMPARE(m.FontSize, qint16(10));
    QCOMPARE(m.SyntaxColor[4], QStringLiteral("16711935"));
    QCOMPARE(m.OptionsDialog.values.Check6, qint16(1));
    QVERIFY(m.OptionsDialog.values.txtAutoBackupMinsEnabled);
    QCOMPARE(m.OptionsDialog.values.txtAutoBackupMins, QStringLiteral("3"));
    QCOMPARE(m.OptionsDialog.values.txtFontSize, QStringLiteral("10"));
    QVERIFY(!main.TreeView1->isHidden());
    // isHidden() is used rather than isVisible() because a child widget counts as visible only
    // once its window is shown, while isHidden() reports the child's own setting.
    QVERIFY(!main.Picture1->isHidden());
    QVERIFY(main.TreeView2->isHidden());
    QVERIFY(main.funShowCmd->isChecked());
}

void tst_Options::emptyPresetCountsAsAFirstRun()
{
    RecordingSettingsStore store;
    fill(store);
    // GetPreset alone decides what counts as a first run. The other keys hold usable values, yet
    // all 20 are overwritten: AutoIndent goes from 0 to 1 and Arial gives way to Courier New.
    store.preset(QStringLiteral("GetPreset"), QString());
    store.preset(QStringLiteral("AutoIndent"), QStringLiteral("0"));
    store.preset(QStringLiteral("FontName"), QStringLiteral("Arial"));
    Module1 &m = M();
    options::LoadOptions(store, m, m.OptionsDialog.values, nullptr);
    QCOMPARE(store.writes.size(), 20);
    QVERIFY(m.AutoIndent);
    QCOMPARE(m.FontName, QStringLiteral("Courier New"));
    QCOMPARE(store.value(QStringLiteral("Options"), QStringLiteral("AutoIndent")), QStringLiteral("1"));
}

// ---------------------------------------------------------------------------------------------
// Saving

void tst_Options::saveWritesEveryKeyInTableOrder()
{
    RecordingSettingsStore store;
    fill(store);
    Module1 &m = M();
    options::DialogValues &dlg = m.OptionsDialog.values;
    options::LoadOptions(store, m, dlg, nullptr);
    // What the user changed in the dialog.
    dlg.Check1 = 0;            // preset off
    // A grey box leaves the key with the text it had. The store held 1, so 1 is expected below,
    // just as a stored 2 stays 2 in the conversion rows.
    dlg.Check3 = 2;            // greyed: changes nothing
    dlg.Check2 = 0;            // AutoComplete off
    // The options map to stored numbers, not to their own index: option 2 is saved as 0 and option
    // 3 as -1.
    dlg.SelectedOption = 3;    // no pane
    dlg.txtAutoBackupMins = QStringLiteral("12");
    dlg.Text1 = QStringLiteral("/home/me/maps");
    m.SyntaxColor[2] = QStringLiteral("255");   // the swatches change the colours at once
    m.FontBold = true;                          // and so does the font dialog
    m.FontName = QStringLiteral("DejaVu Sans Mono");
    QVERIFY(options::SaveChanges(store, m, dlg, nullptr));
    const QStringList expected{
        "GetPreset=0", "WolfDir=/home/me/maps", "ShowTreeView=-1", "AutoIndent=1", "AutoBlockIndent=1",
        "TypeOther=1", "AutoComplete=0", "AutoBackup=1", "AutoBackupMins=12", "Color0=0", "Color1=32768",
        "Color2=255", "Color3=8388608", "Color4=16711935", "FontName=DejaVu Sans Mono", "FontSize=10",
        "FontBold=1", "FontItalic=0", "FontUnderline=0", "FontStrikeThru=0"};
    QCOMPARE(store.writes, expected);
    // Saving updates the program variables as well as the store, so the new options apply without
    // another load.
    QVERIFY(!m.GetPreset);
    QVERIFY(m.AutoIndent);
    QVERIFY(!m.AutoComplete);
    QCOMPARE(m.ShowTreeView, qint16(-1));
    QCOMPARE(m.WolfDir, QStringLiteral("/home/me/maps"));
    // The dialog's numeric copy of the bold flag follows m.FontBold, which was changed behind its
    // back above.
    QCOMPARE(dlg.intFontBold, qint16(1));
}

void tst_Options::savedMinutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    // What the user may leave in the minutes box. The fraction is dropped and a missing whole part
    // counts as 0, so ".5" gives 0 and "2." gives 2.
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("02") << "02" << 2;
    QTest::newRow("2.") << "2." << 2;
    QTest::newRow(".5") << ".5" << 0;
    QTest::newRow("00") << "00" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_Options::savedMinutes()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    RecordingSettingsStore store;
    fill(store);
    Module1 &m = M();
    options::DialogValues &dlg = m.OptionsDialog.values;
    options::LoadOptions(store, m, dlg, nullptr);
    dlg.txtAutoBackupMins = text;
    options::SaveChanges(store, m, dlg, nullptr);
    QCOMPARE(int(m.AutoBackupMins), minutes);
    // The store receives the number, not the typed text: "02" is saved as "2".
    QCOMPARE(store.value(QStringLiteral("Options"), QStringLiteral("AutoBackupMins")), QString::number(minutes));
}

void tst_Options::loadThenSaveLeavesTheStoreUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QByteArray before;
    {
        QSettingsStore store(path);
        // Starting from the full set means GetPreset is present, so the later load does not
        // replace the file's values with defaults. The calls below then overwrite single keys.
        for (const auto &kv : kCanonical)
            store.setValue(QStringLiteral("Options"), kv.first, kv.second);
        // Values of every kind that differ from the defaults, and the window placement beside them.
        store.setValue(QStringLiteral("Options"), QStringLiteral("AutoIndent"), QStringLiteral("2"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("TypeOther"), QStringLiteral("0"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("ShowTreeView"), QStringLiteral("-1"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("Color0"), QStringLiteral("-2147483643"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("Color3"), QStringLiteral("255"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("FontItalic"), QStringLiteral("1"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("14"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("AutoBackupMins"), QStringLiteral("15"));
        // The FormPos keys share the Options section but are not among the keys that SaveChanges
        // writes, so they must come through the save untouched.
        store.setValue(QStringLiteral("Options"), QStringLiteral("FormPos_Top"), QStringLiteral("1200"));
        store.setValue(QStringLiteral("Options"), QStringLiteral("FormPos_State"), QStringLiteral("0"));
        QVERIFY(store.sync());
        before = readBytes(path);
    }
    // Guards the final comparison: had the file not been readable, both sides could be empty and
    // the test would pass without checking anything.
    QVERIFY(before.contains("Color3=255"));
    {
        // A second store object on the same path plays the next program run. It is closed at the
        // end of the block, before the file is read again.
        QSettingsStore store(path);
        Module1 &m = M();
        options::DialogValues &dlg = m.OptionsDialog.values;
        options::LoadOptions(store, m, dlg, nullptr);
        dlg.Text1 = m.WolfDir;
        QVERIFY(options::SaveChanges(store, m, dlg, nullptr));
    }
    // Comparing bytes also catches lost or added keys and changed spelling, which checking single
    // values would miss.
    QCOMPARE(readBytes(path), before);
}

// ---------------------------------------------------------------------------------------------
// The main window

void tst_Options::sidePaneOfTheMainWindow_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("mapImport");
    // A stored 1 shows the reference tree and 0 the map import tree. Any other number tried here
    // hides both, whether it is the regular "no pane" value -1 or the unknown 5.
    QTest::newRow("1") << "1" << true << false;
    QTest::newRow("0") << "0" << false << true;
    QTest::newRow("-1") << "-1" << false << false;
    QTest::newRow("5") << "5" << false << false;
}

void tst_Options::sidePaneOfTheMainWindow()
{
    QFETCH(QString, stored);
    QFETCH(bool, reference);
    QFETCH(bool, mapImport);
    RecordingSettingsStore store;
    fill(store);
    store.preset(QStringLiteral("ShowTreeView"), stored);
    Module1 &m = M();
    frmMain main;
    // The View menu chose another pane before: the stored one replaces it.
    main.applySidePane(stored == QLatin1String("1") ? 0 : 1);
    options::LoadOptions(store, m, m.OptionsDialog.values, &main);
    QCOMPARE(!main.TreeView1->isHidden(), reference);
    QCOMPARE(!main.Picture1->isHidden(), reference);
    QCOMPARE(main.funShowCmd->isChecked(), reference);
    QCOMPARE(!main.TreeView2->isHidden(), mapImport);
    QCOMPARE(main.funScriptTar->isChecked(), mapImport);
}

void tst_Options::storeThatCannotBeWrittenIsReported()
{
    QTemporaryDir dir;
    // The store's folder is a file: nothing can be written there, also not as root.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettingsStore store(dir.filePath(QStringLiteral("blocker/settings.ini")));
    Module1 &m = M();
    frmMain main;
    // With no settings to read, this is a first run, and writing the defaults fails. The load
    // returns false and adds one line to the error list.
    QVERIFY(!options::LoadOptions(store, m, m.OptionsDialog.values, &main));
    QCOMPARE(main.txtError->count(), 1);
    QVERIFY2(main.txtError->item(0)->text().contains(QLatin1String(") - Error: The settings could not be saved to ")),
             qPrintable(main.txtError->item(0)->text()));
    QVERIFY(main.txtError->item(0)->text().contains(QLatin1String("blocker")));
    // The defaults are in use all the same.
    QVERIFY(m.AutoIndent);
    QCOMPARE(m.FontSize, qint16(10));

    m.OptionsDialog.values.Text1 = m.WolfDir;
    QVERIFY(!options::SaveChanges(store, m, m.OptionsDialog.values, &main));
    // Each failed attempt adds its own line, so the count goes from 1 to 2.
    QCOMPARE(main.txtError->count(), 2);

    // Once the folder can be written, the next save succeeds and says nothing.
    QVERIFY(QFile::remove(blocker.fileName()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocker")));
    // Makes this save differ from the defaults: AutoIndent=0 in the file can only come from the
    // last save.
    m.OptionsDialog.values.Check3 = 0;
    QVERIFY(options::SaveChanges(store, m, m.OptionsDialog.values, &main));
    QCOMPARE(main.txtError->count(), 2);
    QSettings written(dir.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Options/AutoIndent")).toString(), QStringLiteral("0"));
    QCOMPARE(written.value(QStringLiteral("Options/GetPreset")).toString(), QStringLiteral("1"));
    // The complete set of keys has to arrive, not just the one changed since the failed attempts.
    QCOMPARE(written.allKeys().size(), options::KeyCount);
}

void tst_Options::startUpLoadsTheDialog()
{
    QTemporaryDir dir;
    // The application path and the store file are program-wide settings. They point into the
    // temporary folder before the window exists, so start-up reads the two values saved below.
    apppath::setPath(dir.path());
    settings::useStoreFile(dir.filePath(QStringLiteral("settings.ini")));
    // Any text in GetPreset keeps start-up from treating this as a first run, which would replace
    // /maps with the default folder.
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("GetPreset"), QStringLiteral("0"));
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("WolfDir"), QStringLiteral("/maps"));
    {
        frmMain main;
        // An empty callback, so nothing called through EndProgram during the test has an effect.
        main.EndProgram = []() {};
        main.Form_Load();
        const options::DialogState &dlg = M().OptionsDialog;
        QVERIFY(dlg.loaded);
        // Here nobody copies the folder by hand as the other tests do: start-up itself has to fill
        // Text1 from the loaded WolfDir.
        QCOMPARE(dlg.values.Text1, QStringLiteral("/maps"));
        QCOMPARE(dlg.values.Tab, 0);
        QCOMPARE(dlg.values.Check1, qint16(0));
        QCOMPARE(M().WolfDir, QStringLiteral("/maps"));
        options::Unload();
        QVERIFY(!M().OptionsDialog.loaded);
    }
    // Undone only after the block has destroyed the window, so the window spends its whole life
    // with the temporary store.
    settings::useStoreFile(QString());
    apppath::setPath(QString());
}

// Supplies main() and runs the class above. Because the Q_OBJECT class is defined in a .cpp file,
// the code generated by moc must be included after it, or the program would not link.
QTEST_MAIN(tst_Options)
#include "tst_options.moc"
