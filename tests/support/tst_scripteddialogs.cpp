// The dialog script fails a test that leaves an answer unused or meets a dialog it did not
// expect, and a test without a script fails at a dialog instead of blocking on a real one.

#include <QtTest>

class tst_ScriptedDialogs : public QObject
{
    Q_OBJECT
private slots:
    void misuseFails_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered in full") << "answeredInFull" << true << "";
        QTest::newRow("answer left unused") << "answerLeftUnused" << false
                                            << "scripted but never asked for: 1 message box answer(s)";
        QTest::newRow("box without answer") << "boxWithoutAnswer" << false
                                            << "a message box \"Nobody expected this\" (title \"Torvale\") came with no answer scripted";
        QTest::newRow("box without script") << "boxWithoutScript" << false
                                            << "a message box \"No script at all\" (title \"Torvale\") came, and the test has no dialog script";
    }
    void misuseFails()
    {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(TORVALE_DIALOGS_PROBE), {function});
        QVERIFY(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2((probe.exitCode() == 0) == passes, qPrintable(out));
        if (!passes)
            QVERIFY2(out.contains(message), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(tst_ScriptedDialogs)
#include "tst_scripteddialogs.moc"
