#pragma once
// Shared by the reference-tree and auto-completion tests: a small reference database written
// with QSqlDatabase, and a main window loaded over a temporary program folder.

#include "app/Module1.h"
#include "app/frmMain.h"
#include "app/TestConnection.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/SettingsStore.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace fixture {

// One row of MAIN (and BACKUP); a null QVariant stores NULL.
struct Row {
    QString cat;
    QString cmd;
    QVariant descr1;
    QVariant descr2;
};


// Writes a reference database with MAIN and BACKUP holding rows in this stored order.
inline QString writeDatabase(const QString &path, const QList<Row> &rows)
{
    TestConnection c(path);
    if (!c.isOpen())
        return QStringLiteral("cannot open ") + path;
    for (const char *table : {"MAIN", "BACKUP"}) {
        QString e = c.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, CAT TEXT COLLATE NOCASE,"
                                          " CMD TEXT COLLATE NOCASE, DESCR1 TEXT, DESCR2 TEXT)")
                               .arg(QLatin1String(table)));
        if (!e.isEmpty())
            return e;
        int id = 0;
        for (const Row &r : rows) {
            e = c.exec(QStringLiteral("INSERT INTO %1 (ID, CAT, CMD, DESCR1, DESCR2) VALUES (?, ?, ?, ?, ?)")
                           .arg(QLatin1String(table)),
                       {++id, r.cat, r.cmd, r.descr1, r.descr2});
            if (!e.isEmpty())
                return e;
        }
    }
    return QString();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A double click as the platform delivers it: press, release, double-click, release. (QTest's
// own mouseDClick on a widget sends the double-click event alone.)
inline void doubleClick(QWidget *w, const QPoint &pos)
{
    QTest::mousePress(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// A main window loaded the way the program loads it, over a temporary program folder that the
// test fills first (database) through folder().
class MainWindow
{
public:
    MainWindow()
    {
        resetModule1();
        InitProgramState();
        settings::useStoreFile(m_dir.filePath(QStringLiteral("settings.ini")));
        apppath::setPath(m_dir.path());
    }
    ~MainWindow()
    {
        form.reset();
        dialogs.reset();
        settings::useStoreFile(QString());
        apppath::setPath(QString());
        resetModule1();
    }
    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("scriptref.mdb")); }

    // Creates and loads the window; shown for the tests that use the mouse or the caret.
    frmMain &load(bool show = true)
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        form = std::make_unique<frmMain>();
        form->EndProgram = []() {};
        form->Form_Load();
        if (show) {
            form->show();
            if (!QTest::qWaitForWindowExposed(form.get()))
                qWarning("main window not exposed");
        }
        return *form;
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<frmMain> form;

private:
    QTemporaryDir m_dir;
};

} // namespace fixture
