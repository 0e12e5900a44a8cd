/*
 * Moves the program's options between the settings store, the shared variables and the options
 * dialog's values, driven by one key table. Loading reads the keys into numbers and texts, copies
 * these to the dialog, then derives the flags; saving goes the other way and writes the whole
 * table. Unusable stored text is mostly replaced by the key's default while reading, so later
 * steps can rely on the ranges. FormLoad has to run before saving, since it supplies the folder
 * text that saving takes from the dialog.
 */
#include "app/Options.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace options {

QString appName() { return QStringLiteral("Torvale"); }
QString section() { return QStringLiteral("Options"); }

namespace {

constexpr KeyInfo check(const char *name, Kind kind, qint16 Module1::*mirror, bool Module1::*flag,
                        qint16 DialogValues::*box)
{
    // The row of -1 marks a key that is no colour; the null member pointers must not be followed,
    // and kind tells which ones are set.
    return KeyInfo{name, "1", kind, -1, mirror, flag, nullptr, box};
}
constexpr KeyInfo number(const char *name, const char *def, Kind kind, qint16 Module1::*var)
{
    return KeyInfo{name, def, kind, -1, var, nullptr, nullptr, nullptr};
}
// A null default stands for the platform's maps folder, which defaultText looks up at run time.
constexpr KeyInfo text(const char *name, const char *def, Kind kind, QString Module1::*var)
{
    return KeyInfo{name, def, kind, -1, nullptr, nullptr, var, nullptr};
}
constexpr KeyInfo color(const char *name, int row)
{
    return KeyInfo{name, nullptr, Kind::Color, row, nullptr, nullptr, nullptr, nullptr};
}
// There is no number in Module1 for a font style: the stored number lives in the dialog values,
// and the flag is derived from it.
constexpr KeyInfo fontFlag(const char *name, Kind kind, bool Module1::*flag, qint16 DialogValues::*copy)
{
    return KeyInfo{name, "0", kind, -1, nullptr, flag, nullptr, copy};
}

// The order is the order of reading and writing, and the first key also serves as the mark of a
// first run, so another key in front would change how that is detected. The kind of an entry must
// fit the pointers its helper fills in.
const KeyInfo kKeys[KeyCount] = {
    check("GetPreset", Kind::Preset, &Module1::intGetPreset, &Module1::GetPreset, &DialogValues::Check1),
    text("WolfDir", nullptr, Kind::Text, &Module1::WolfDir),
    number("ShowTreeView", "1", Kind::Whole, &Module1::ShowTreeView),
    check("AutoIndent", Kind::CheckA, &Module1::intAutoIndent, &Module1::AutoIndent, &DialogValues::Check3),
    check("AutoBlockIndent", Kind::CheckA, &Module1::intAutoBlockIndent, &Module1::AutoBlockIndent, &DialogValues::Check4),
    check("TypeOther", Kind::CheckA, &Module1::intTypeOther, &Module1::TypeOther, &DialogValues::Check5),
    check("AutoComplete", Kind::CheckA, &Module1::intAutoComplete, &Module1::AutoComplete, &DialogValues::Check2),
    check("AutoBackup", Kind::CheckB, &Module1::intAutoBackup, &Module1::AutoBackup, &DialogValues::Check6),
    number("AutoBackupMins", "3", Kind::Prefix, &Module1::AutoBackupMins),
    color("Color0", 0),
    color("Color1", 1),
    color("Color2", 2),
    color("Color3", 3),
    color("Color4", 4),
    text("FontName", "Courier New", Kind::FontName, &Module1::FontName),
    number("FontSize", "10", Kind::Whole, &Module1::FontSize),
    fontFlag("FontBold", Kind::FontFlagA, &Module1::FontBold, &DialogValues::intFontBold),
    fontFlag("FontItalic", Kind::FontFlagB, &Module1::FontItalic, &DialogValues::intFontItalic),
    fontFlag("FontUnderline", Kind::FontFlagB, &Module1::FontUnderline, &DialogValues::intFontUnderline),
    fontFlag("FontStrikeThru", Kind::FontFlagB, &Module1::FontStrikeThru, &DialogValues::intFontStrikeThru),
};

QString keyName(const KeyInfo &k) { return QString::fromLatin1(k.name); }

// A 16-bit whole number, or the default when the text holds no such number.
qint16 whole16(const QString &text, const QString &def)
{
    // A failed read leaves v alone, and a number out of range is overwritten by the default:
    // "40000" with default "3" gives 3.
    int v = 0;
    if (!readWholeNumber(text, v) || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        readWholeNumber(def, v);
    return qint16(v);
}

// A number other than 0 and 1, such as the 2 of a greyed box, leaves the flag as it was.
void groupA(bool &flag, int v)
{
    if (v == 1)
        flag = true;
    else if (v == 0)
        flag = false;
}

// Here anything but 1, a greyed 2 included, turns the flag off.
void groupB(bool &flag, int v)
{
    flag = v == 1;
}

bool isColorValue(const QString &text)
{
    // Accepts plain decimal whole numbers within 32 bits, with blanks around them; "1.5" and "FF"
    // are refused.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// Reads one key into its variable (check boxes and font styles: into the stored number only; the
// flags follow in applyFlags).
void readKey(const KeyInfo &k, const QString &t, Module1 &m, DialogValues &dlg)
{
    const QString def = defaultText(k, m);
    switch (k.kind) {
    case Kind::Preset:
    case Kind::CheckA:
    case Kind::CheckB: {
        const qint16 v = whole16(t, def);
        // Only the three check box states are kept; a stored 3 becomes the default 1.
        m.*k.number = (v == 0 || v == 1 || v == 2) ? v : qint16(def.toInt());
        break;
    }
    case Kind::Text:
        // Empty text is kept as it is, unlike an empty font name, which gives way to its default.
        m.*k.text = t;
        break;
    case Kind::Whole: {
        qint16 v = whole16(t, def);
        // No font is drawn at no size: a size of 0 or less is the default size.
        if (k.number == &Module1::FontSize && v <= 0)
            v = qint16(def.toInt());
        m.*k.number = v;
        break;
    }
    case Kind::Prefix: {
        // Text without a leading number gives 0, not the default; the default is used when the
        // number does not fit 16 bits. "5 min" gives 5.
        const int v = numericPrefix(t);
        m.*k.number = (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            ? qint16(def.toInt()) : qint16(v);
        break;
    }
    case Kind::Color:
        // The accepted text is stored unchanged, blanks included, and saving writes it back that
        // way.
        m.SyntaxColor[k.row] = isColorValue(t) ? t : def;
        break;
    case Kind::FontName:
        m.*k.text = t.isEmpty() ? def : t;
        break;
    case Kind::FontFlagA:
    case Kind::FontFlagB:
        // Not limited to 0 and 1: a stored 7 later leaves a FontFlagA flag as it was and turns a
        // FontFlagB flag off.
        dlg.*k.box = whole16(t, def);
        break;
    }
}

void applyFlags(Module1 &m, const DialogValues &dlg)
{
    // Needs the numbers from readKey to be in place, in Module1 for check boxes and in the dialog
    // values for font styles.
    for (int i = 0; i < KeyCount; ++i) {
        const KeyInfo &k = kKeys[i];
        switch (k.kind) {
        case Kind::Preset:
        case Kind::CheckA: groupA(m.*k.flag, m.*k.number); break;
        case Kind::CheckB: groupB(m.*k.flag, m.*k.number); break;
        case Kind::FontFlagA: groupA(m.*k.flag, dlg.*k.box); break;
        case Kind::FontFlagB: groupB(m.*k.flag, dlg.*k.box); break;
        default: break;
        }
    }
}

// Check boxes are written from their number, not their flag, so a greyed 2 that was loaded is
// saved as 2 again.
QString writtenText(const KeyInfo &k, const Module1 &m, const DialogValues &dlg)
{
    switch (k.kind) {
    case Kind::Preset:
    case Kind::CheckA:
    case Kind::CheckB:
    case Kind::Whole:
    case Kind::Prefix:
        return QString::number(m.*k.number);
    case Kind::Text:
    case Kind::FontName:
        return m.*k.text;
    case Kind::Color:
        return m.SyntaxColor[k.row];
    case Kind::FontFlagA:
    case Kind::FontFlagB:
        return QString::number(dlg.*k.box);
    }
    return QString();
}

bool writeOut(SettingsStore &store, frmMain *main)
{
    if (store.sync())
        return true;
    // Without a main window the failure is told by the return value alone.
    if (main)
        main->UpdateError(unsavedMessage(store));
    return false;
}

} // namespace

QString unsavedMessage(const SettingsStore &store)
{
    return QStringLiteral("The settings could not be saved to ") + QDir::toNativeSeparators(store.location())
        + QStringLiteral(".");
}

const KeyInfo *keys()
{
    return kKeys;
}

QString defaultText(const KeyInfo &k, const Module1 &m)
{
    // Colours must be tested first: their def is null as well, and they would otherwise get the
    // maps folder.
    if (k.kind == Kind::Color)
        return m.DefaultColor[k.row];
    if (!k.def)
        return defaultWolfDir();
    return QString::fromLatin1(k.def);
}

bool readWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // The bound keeps the conversion to int in range; -2147483648 is refused too. On false, value
    // is untouched, which whole16 relies on.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 2147483647.0)
        return false;
    value = int(std::nearbyint(d));
    return true;
}

int numericPrefix(const QString &text)
{
    // Takes a sign, digits and a fraction at the start and ignores the rest; an exponent is not
    // read, so "1e5" gives 1.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch mt = re.match(text);
    if (!mt.hasMatch())
        return 0;
    const double d = mt.captured(1).toDouble();
    // Too large in either direction gives the largest int, which fails the callers' 16-bit checks
    // and so leads to their default.
    if (d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    // Rounds down, not towards zero: "3.9" gives 3 and "-1.5" gives -2.
    return int(std::floor(d));
}

bool LoadOptions(SettingsStore &store, Module1 &m, DialogValues &dlg, frmMain *main)
{
    const QString sec = section();
    // Stays true when there is nothing to write; false tells of a failed write, not of a failed
    // read.
    bool written = true;
    // 1. First run: every default, in table order; the reading below then finds them.
    if (store.value(sec, keyName(kKeys[0])).isEmpty()) {
        // An empty first key is enough to get here, so values stored under the other keys are
        // replaced by defaults as well.
        for (int i = 0; i < KeyCount; ++i)
            store.setValue(sec, keyName(kKeys[i]), defaultText(kKeys[i], m));
        // A failed write does not stop the loading.
        written = writeOut(store, main);
    }
    // 2. Every key in table order.
    for (int i = 0; i < KeyCount; ++i)
        readKey(kKeys[i], store.value(sec, keyName(kKeys[i])), m, dlg);
    // 3. Check boxes.
    for (int i = 0; i < KeyCount; ++i) {
        const KeyInfo &k = kKeys[i];
        if (k.kind == Kind::Preset || k.kind == Kind::CheckA || k.kind == Kind::CheckB)
            dlg.*k.box = m.*k.number;
    }
    // 4. The side-pane option; any other number changes none.
    if (m.ShowTreeView == 1)
        dlg.SelectedOption = 1;
    else if (m.ShowTreeView == 0)
        dlg.SelectedOption = 2;
    else if (m.ShowTreeView == -1)
        dlg.SelectedOption = 3;
    // 5. Swatches and samples.
    for (int i = 0; i < 5; ++i)
        dlg.RowColor[i] = m.SyntaxColor[i];
    // 6. Flags from the stored numbers.
    applyFlags(m, dlg);
    // 7. The font box.
    dlg.txtFontName = m.FontName;
    // These flags are current only after applyFlags, so the font box cannot be filled earlier.
    dlg.txtFontBold = m.FontBold;
    dlg.txtFontItalic = m.FontItalic;
    dlg.txtFontStrikeThru = m.FontStrikeThru;
    dlg.txtFontUnderline = m.FontUnderline;
    dlg.txtFontSize = QString::number(m.FontSize);
    // 8. The main window's side pane and layout.
    if (main)
        main->applySidePane(m.ShowTreeView);
    // 9. The minutes box.
    dlg.txtAutoBackupMins = QString::number(m.AutoBackupMins);
    // Check6 was set in step 3; a greyed 2 leaves the minutes box disabled.
    dlg.txtAutoBackupMinsEnabled = dlg.Check6 == 1;
    return written;
}

bool SaveChanges(SettingsStore &store, Module1 &m, DialogValues &dlg, frmMain *main)
{
    // 1. Check boxes: a greyed box changes neither the flag nor its mirror.
    for (int i = 0; i < KeyCount; ++i) {
        const KeyInfo &k = kKeys[i];
        if (k.kind != Kind::Preset && k.kind != Kind::CheckA && k.kind != Kind::CheckB)
            continue;
        // A 2 matches neither branch below, so the values from loading stay and are written in
        // step 6.
        const qint16 box = dlg.*k.box;
        if (box == 0) {
            m.*k.flag = false;
            m.*k.number = 0;
        } else if (box == 1) {
            m.*k.flag = true;
            m.*k.number = 1;
        }
    }
    // 2. The side pane.
    if (dlg.SelectedOption == 1)
        m.ShowTreeView = 1;
    else if (dlg.SelectedOption == 2)
        m.ShowTreeView = 0;
    else if (dlg.SelectedOption == 3)
        m.ShowTreeView = -1;
    // 3. The minutes.
    const int mins = numericPrefix(dlg.txtAutoBackupMins);
    // The limits are tested on the int, before narrowing could wrap it: "40000" gives 3, not a
    // negative number.
    m.AutoBackupMins = (mins < std::numeric_limits<qint16>::min() || mins > std::numeric_limits<qint16>::max())
        ? qint16(3) : qint16(mins);
    // 4. The maps folder.
    m.WolfDir = dlg.Text1;
    // 5. The dialog's copies of the font styles.
    dlg.intFontBold = m.FontBold ? 1 : 0;
    // Saving puts 1 or 0 in place of whatever number was loaded, so an odd stored value does not
    // survive a save.
    dlg.intFontItalic = m.FontItalic ? 1 : 0;
    dlg.intFontUnderline = m.FontUnderline ? 1 : 0;
    dlg.intFontStrikeThru = m.FontStrikeThru ? 1 : 0;
    // 6. Every key in table order.
    const QString sec = section();
    for (int i = 0; i < KeyCount; ++i)
        store.setValue(sec, keyName(kKeys[i]), writtenText(kKeys[i], m, dlg));
    // The shared variables keep the new values even when the write fails.
    return writeOut(store, main);
}

bool LoadOptions()
{
    Module1 &m = M();
    return LoadOptions(SettingsStore::instance(), m, m.OptionsDialog.values, m.MainForm);
}

// Takes the maps folder from Text1, so FormLoad must have filled the dialog first.
bool SaveChanges()
{
    Module1 &m = M();
    return SaveChanges(SettingsStore::instance(), m, m.OptionsDialog.values, m.MainForm);
}

void FormLoad()
{
    Module1 &m = M();
    LoadOptions();
    // Comes after LoadOptions, which reads WolfDir but does not touch Text1. Without this copy the
    // next SaveChanges would replace the folder with whatever Text1 held.
    m.OptionsDialog.values.Text1 = m.WolfDir;
    m.OptionsDialog.values.Tab = 0;
    m.OptionsDialog.loaded = true;
}

void LoadAtStartup()
{
    // A dialog already loaded keeps its Text1 and Tab, because LoadOptions sets neither.
    if (!M().OptionsDialog.loaded)
        FormLoad();
    LoadOptions();
}

void Unload()
{
    // The next loading starts from a dialog as it is created.
    M().OptionsDialog = DialogState();
}

} // namespace options
