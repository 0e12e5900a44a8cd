#pragma once
// Shared by the dialog and menu tests: a loaded main window over a temporary program folder and
// settings store, with the options that keep typing plain (no preset, indenting, completion,
// backups or side pane), its message boxes and file dialogs answered from a script and its
// outside opens recorded.

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class MainWindowFixture
{
protected:
    // Call from the test's init(); on a failure the test has failed already.
    void startMainWindow()
    {
        resetModule1();
        InitProgramState();
        m_tmp.reset(new QTemporaryDir);
        QVERIFY(m_tmp->isValid());
        QVERIFY(QDir(m_tmp->path()).mkpath(QStringLiteral("prog/Backups")));
        settings::useStoreFile(m_tmp->filePath(QStringLiteral("settings.ini")));
        apppath::setPath(m_tmp->filePath(QStringLiteral("prog")));
        QVERIFY(QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"),
                            m_tmp->filePath(QStringLiteral("prog/scriptref.mdb"))));
        setOption("GetPreset", QStringLiteral("0"));
        setOption("AutoIndent", QStringLiteral("0"));
        setOption("AutoBlockIndent", QStringLiteral("0"));
        setOption("TypeOther", QStringLiteral("0"));
        setOption("AutoComplete", QStringLiteral("0"));
        setOption("AutoBackup", QStringLiteral("0"));
        setOption("WolfDir", m_tmp->path());
        setOption("ShowTreeView", QStringLiteral("-1"));
        m_dialogs.reset(new ScriptedDialogs);
        m_opener.reset(new shell::RecordingOpener);
        newMainWindow();
    }

    // A new main window in place of the present one, loaded.
    void newMainWindow()
    {
        m_frm.reset(new frmMain);
        m_frm->EndProgram = []() {};
        m_frm->Form_Load();
    }

    // Call from the test's cleanup().
    void stopMainWindow()
    {
        m_frm.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_opener.reset();
        m_dialogs.reset();
        apppath::setPath(QString());
        settings::useStoreFile(QString());
        m_tmp.reset();
    }

    static void setOption(const char *key, const QString &value)
    {
        settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QString::fromLatin1(key), value);
    }
    frmMain &w() { return *m_frm; }
    VEXA_RTBSyntax *editor() { return m_frm->VEXA_RTBSyntax1; }
    // A text with a selection, put in place without going through the keys.
    void place(const QString &text, int selStart, int selLength)
    {
        editor()->setText(text);
        editor()->setSelStart(selStart);
        editor()->setSelLength(selLength);
    }
    // The editor's selection as "start:length".
    QString selection() { return QStringLiteral("%1:%2").arg(editor()->SelStart()).arg(editor()->SelLength()); }

    QScopedPointer<QTemporaryDir> m_tmp;
    QScopedPointer<ScriptedDialogs> m_dialogs;
    QScopedPointer<shell::RecordingOpener> m_opener;
    QScopedPointer<frmMain> m_frm;
};
