#include "app/frmMain.h"

#include "app/Module1.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QListWidget>
#include <QTime>
#include <QTimer>

// Documents: new, open, save, the error list.

void frmMain::NewFile()
{
    VEXA_RTBSyntax1->setText(QString());
    FilePath.clear();
    FileTitle.clear();
    MapName.clear();
    HasFile = false;
    Modified = false;
    setCaption(QStringLiteral("Untitled - Torvale"));
    timerAutoSave->stop();
}

bool frmMain::SaveCurrent()
{
    return false;
}

bool frmMain::SaveAs()
{
    return false;
}

void frmMain::UpdateError(const QString &message)
{
    txtError->addItem(QStringLiteral("(") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
                      + QStringLiteral(") - Error: ") + message);
}
