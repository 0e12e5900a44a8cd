#include "app/Options.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cmath>
#include <limits>

namespace options {

QString appName() { return QStringLiteral("Torvale"); }
QString section() { return QStringLiteral("Options"); }

namespace {

QString get(const char *key)
{
    return settings::GetSetting(appName(), section(), QString::fromLatin1(key));
}

void put(const char *key, const QString &value)
{
    settings::SaveSetting(appName(), section(), QString::fromLatin1(key), value);
}

// A 16-bit whole number, or the default when the text is no such number.
int wholeOr(const char *key, int def)
{
    int v = 0;
    if (!readWholeNumber(get(key), v) || v < -32768 || v > 32767)
        return def;
    return v;
}

// A check-box flag: 0, 1 or 2 (greyed), else the default.
qint16 checkFlag(const char *key, int def)
{
    const int v = wholeOr(key, def);
    return qint16((v == 0 || v == 1 || v == 2) ? v : def);
}

void groupA(bool &flag, int v)
{
    if (v == 1)
        flag = true;
    else if (v == 0)
        flag = false;
}

void groupB(bool &flag, int v)
{
    flag = v == 1;
}

void writeDefaults()
{
    Module1 &m = M();
    put("GetPreset", QStringLiteral("1"));
    put("WolfDir", defaultWolfDir());
    put("ShowTreeView", QStringLiteral("1"));
    put("AutoIndent", QStringLiteral("1"));
    put("AutoBlockIndent", QStringLiteral("1"));
    put("TypeOther", QStringLiteral("1"));
    put("AutoComplete", QStringLiteral("1"));
    put("AutoBackup", QStringLiteral("1"));
    put("AutoBackupMins", QStringLiteral("3"));
    for (int i = 0; i < 5; ++i)
        settings::SaveSetting(appName(), section(), QStringLiteral("Color%1").arg(i), m.DefaultColor[i]);
    put("FontName", QStringLiteral("Courier New"));
    put("FontSize", QStringLiteral("10"));
    put("FontBold", QStringLiteral("0"));
    put("FontItalic", QStringLiteral("0"));
    put("FontUnderline", QStringLiteral("0"));
    put("FontStrikeThru", QStringLiteral("0"));
}

} // namespace

bool readWholeNumber(const QString &text, int &value)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 2147483647.0)
        return false;
    value = int(std::nearbyint(d));
    return true;
}

int numericPrefix(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch mt = re.match(text);
    if (!mt.hasMatch())
        return 0;
    const double d = mt.captured(1).toDouble();
    if (d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    return int(std::floor(d));
}

void LoadOptions()
{
    Module1 &m = M();
    if (get("GetPreset").isEmpty())
        writeDefaults();

    m.intGetPreset = checkFlag("GetPreset", 1);
    m.WolfDir = get("WolfDir");
    m.ShowTreeView = qint16(wholeOr("ShowTreeView", 1));
    m.intAutoIndent = checkFlag("AutoIndent", 1);
    m.intAutoBlockIndent = checkFlag("AutoBlockIndent", 1);
    m.intTypeOther = checkFlag("TypeOther", 1);
    m.intAutoComplete = checkFlag("AutoComplete", 1);
    m.intAutoBackup = checkFlag("AutoBackup", 1);
    const int mins = numericPrefix(get("AutoBackupMins"));
    m.AutoBackupMins = qint16((mins < -32768 || mins > 32767) ? 3 : mins);
    for (int i = 0; i < 5; ++i) {
        const QString t = settings::GetSetting(appName(), section(), QStringLiteral("Color%1").arg(i));
        bool ok = false;
        const qlonglong v = t.trimmed().toLongLong(&ok);
        m.SyntaxColor[i] = (ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            ? t : m.DefaultColor[i];
    }
    m.FontName = get("FontName");
    if (m.FontName.isEmpty())
        m.FontName = QStringLiteral("Courier New");
    m.FontSize = qint16(wholeOr("FontSize", 10));
    const int bold = wholeOr("FontBold", 0);
    const int italic = wholeOr("FontItalic", 0);
    const int underline = wholeOr("FontUnderline", 0);
    const int strike = wholeOr("FontStrikeThru", 0);

    groupA(m.GetPreset, m.intGetPreset);
    groupA(m.AutoIndent, m.intAutoIndent);
    groupA(m.AutoBlockIndent, m.intAutoBlockIndent);
    groupA(m.TypeOther, m.intTypeOther);
    groupA(m.AutoComplete, m.intAutoComplete);
    groupA(m.FontBold, bold);
    groupB(m.FontItalic, italic);
    groupB(m.FontUnderline, underline);
    groupB(m.FontStrikeThru, strike);
    groupB(m.AutoBackup, m.intAutoBackup);

    if (frmMain *w = m.MainForm) {
        w->funShowCmd->setChecked(false);
        w->funScriptTar->setChecked(false);
        w->TreeView1->hide();
        w->TreeView2->hide();
        w->Picture1->hide();
        if (m.ShowTreeView == 0)
            w->funScriptTar_Click();
        else if (m.ShowTreeView == 1)
            w->funShowCmd_Click();
        w->Form_Resize();
    }
}

void SaveOptions()
{
    Module1 &m = M();
    put("GetPreset", QString::number(m.intGetPreset));
    put("WolfDir", m.WolfDir);
    put("ShowTreeView", QString::number(m.ShowTreeView));
    put("AutoIndent", QString::number(m.intAutoIndent));
    put("AutoBlockIndent", QString::number(m.intAutoBlockIndent));
    put("TypeOther", QString::number(m.intTypeOther));
    put("AutoComplete", QString::number(m.intAutoComplete));
    put("AutoBackup", QString::number(m.intAutoBackup));
    put("AutoBackupMins", QString::number(m.AutoBackupMins));
    for (int i = 0; i < 5; ++i)
        settings::SaveSetting(appName(), section(), QStringLiteral("Color%1").arg(i), m.SyntaxColor[i]);
    put("FontName", m.FontName);
    put("FontSize", QString::number(m.FontSize));
    put("FontBold", QString::number(m.FontBold ? 1 : 0));
    put("FontItalic", QString::number(m.FontItalic ? 1 : 0));
    put("FontUnderline", QString::number(m.FontUnderline ? 1 : 0));
    put("FontStrikeThru", QString::number(m.FontStrikeThru ? 1 : 0));
}

} // namespace options
