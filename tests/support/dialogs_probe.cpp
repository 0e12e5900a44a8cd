// A test program that uses the dialog script wrongly on purpose, one way per test function;
// tst_scripteddialogs runs it and checks that each way fails.

#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

class DialogsProbe : public QObject
{
    Q_OBJECT
private slots:
    void answeredInFull()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(mb::Yes);
        dialogs.chooseFile(QStringLiteral("/tmp/x.script"));
        QCOMPARE(MsgBox(QStringLiteral("Save?"), mb::YesNo), int(mb::Yes));
        DialogService::FileRequest r;
        QCOMPARE(DialogService::instance().file(nullptr, r), QStringLiteral("/tmp/x.script"));
    }
    void answerLeftUnused()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(mb::Yes);
    }
    void boxWithoutAnswer()
    {
        ScriptedDialogs dialogs;
        MsgBox(QStringLiteral("Nobody expected this"));
    }
    void boxWithoutScript() { MsgBox(QStringLiteral("No script at all"), mb::YesNo); }
};

QTEST_MAIN(DialogsProbe)
#include "dialogs_probe.moc"
