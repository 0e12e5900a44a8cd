// The edit behind every Change of the rich-text box: replayed on the text before, it must give the
// text after, whatever made the change (typing, code, rich edits, drops, input methods, Qt's own
// edits around the pipeline, edits made inside a Change handler).

#include "platform/RichTextBox.h"
#include "platform/RichTextBoxProbe.h"

#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTextCharFormat>
#include <QtTest>

namespace {

QString applied(const QString &before, const EditSpan &e)
{
    QString after = before;
    return after.replace(e.start, e.removed.size(), e.inserted);
}

// Follows the box's text through the edits it reports, and checks every report against the box.
class Replayer : public RichTextBoxEvents
{
public:
    explicit Replayer(RichTextBox *b) : box(b), shadow(b->text()) { box->setListener(this); }
    ~Replayer() override { box->setListener(nullptr); }

    void rtbChange() override
    {
        ++changes;
        const EditSpan e = box->lastEdit();
        spans << e;
        QVERIFY2(e.start >= 0 && e.start + e.removed.size() <= shadow.size(),
                 qPrintable(QStringLiteral("span %1+%2 outside %3").arg(e.start).arg(e.removed.size()).arg(shadow.size())));
        QCOMPARE(shadow.mid(e.start, e.removed.size()), e.removed);
        shadow = applied(shadow, e);
        QCOMPARE(box->text(), shadow);
        QCOMPARE(RichTextBoxProbe::documentText(*box), shadow);
        if (nested) {
            auto edit = std::move(nested);
            nested = nullptr;
            edit();
            // The handler goes on with its own change, not the one made inside it.
            QCOMPARE(box->lastEdit().start, e.start);
            QCOMPARE(box->lastEdit().removed, e.removed);
            QCOMPARE(box->lastEdit().inserted, e.inserted);
        }
    }

    RichTextBox *box;
    QString shadow;
    int changes = 0;
    QList<EditSpan> spans;
    std::function<void()> nested; // an edit to make inside the next Change handler
};

// Drags `data` over the box and drops it at the CR LF position pos, without a mouse.
bool dropAt(RichTextBox &box, QMimeData *data, int pos, Qt::DropAction action)
{
    QWidget *vp = RichTextBoxProbe::viewport(box);
    const QPoint at = RichTextBoxProbe::pointOf(box, pos);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &move);
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QCoreApplication::sendEvent(vp, &drop);
    return drop.isAccepted();
}

} // namespace

class tst_RichTextBoxEdits : public QObject
{
    Q_OBJECT
private slots:
    void spansOfSimpleEdits_data();
    void spansOfSimpleEdits();
    void formatOnlyChangeHasNoSpan();
    void dragMoveWithTheMouse();
    void dragMove_data();
    void dragMove();
    void dropOnItselfChangesNothing();
    void dropFromOutsideIsOneChange();
    void editBlockAroundThePipeline();
    void inputMethodReplacesAroundTheCaret();
    void randomEditsReplay();
};

void tst_RichTextBoxEdits::spansOfSimpleEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("typed"); // through setSelText
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("insert") << "abc" << 1 << 0 << "xy" << 1 << "" << "xy";
    QTest::newRow("replace over a line break") << "ab\r\ncd" << 1 << 4 << "Z" << 1 << "b\r\nc" << "Z";
    QTest::newRow("lone LF made CR LF") << "ab" << 2 << 0 << "\n" << 2 << "" << "\r\n";
    QTest::newRow("lone CR made CR LF") << "ab" << 0 << 1 << "\r" << 0 << "a" << "\r\n";
    QTest::newRow("delete") << "one\r\ntwo" << 3 << 2 << "" << 3 << "\r\n" << "";
}

void tst_RichTextBoxEdits::spansOfSimpleEdits()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, typed);
    RichTextBox box;
    box.setText(text);
    box.setSelStart(selStart);
    box.setSelLength(selLength);
    Replayer r(&box);
    box.setSelText(typed);
    QCOMPARE(r.changes, 1);
    QTEST(box.lastEdit().start, "start");
    QTEST(box.lastEdit().removed, "removed");
    QTEST(box.lastEdit().inserted, "inserted");
}

void tst_RichTextBoxEdits::formatOnlyChangeHasNoSpan()
{
    RichTextBox box;
    box.setText(QStringLiteral("abc\r\ndef"));
    box.setSelStart(2);
    box.setSelLength(4);
    Replayer r(&box);
    // A rich edit that changes the formats of the selection only.
    RichTextBoxProbe::editSelection(box, [](QTextCursor &c) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        c.mergeCharFormat(f);
    });
    QCOMPARE(r.changes, 1);
    QVERIFY(!box.lastEdit().changesText());
    QVERIFY(box.lastEdit().removed.isEmpty());
    QVERIFY(box.lastEdit().inserted.isEmpty());
    // The same text written over itself.
    box.setSelText(QStringLiteral("c\r\nd"));
    QCOMPARE(r.changes, 2);
    QVERIFY(!box.lastEdit().changesText());
    // Loading the same text again.
    box.setText(box.text());
    QCOMPARE(r.changes, 3);
    QVERIFY(!box.lastEdit().changesText());
}

void tst_RichTextBoxEdits::dragMoveWithTheMouse()
{
    // "world " dragged to the end of "hello world foo": one change, and its text is one that the
    // user sees, never a mix of the text before and after.
    RichTextBox box;
    box.resize(400, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("hello world foo"));
    box.setSelStart(6);
    box.setSelLength(6);
    Replayer r(&box);
    QStringList texts;
    QWidget *vp = RichTextBoxProbe::viewport(box);
    const QPoint inside = RichTextBoxProbe::pointOf(box, 8);
    // The press inside the selection and a move past the drag distance start the drag; the
    // headless platform ends it at once without a drop.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseMove(vp, inside + QPoint(QApplication::startDragDistance() * 3, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, inside + QPoint(QApplication::startDragDistance() * 3, 0));
    QCOMPARE(box.text(), QStringLiteral("hello world foo"));
    QCOMPARE(r.changes, 0);
    // The drop that the drag would deliver.
    box.setSelStart(6);
    box.setSelLength(6);
    QMimeData *data = RichTextBoxProbe::ownDrag(box);
    QVERIFY(dropAt(box, data, 15, Qt::MoveAction));
    RichTextBoxProbe::endOwnDrag(box);
    delete data;
    QCOMPARE(box.text(), QStringLiteral("hello fooworld "));
    QCOMPARE(r.changes, 1);
    QCOMPARE(r.spans.at(0).start, 6);
    QCOMPARE(r.spans.at(0).removed, QStringLiteral("world foo"));
    QCOMPARE(r.spans.at(0).inserted, QStringLiteral("fooworld "));
    // The moved text stays selected at its new place.
    QCOMPARE(box.selStart(), 9);
    QCOMPARE(box.selText(), QStringLiteral("world "));
}

void tst_RichTextBoxEdits::dragMove_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("dropAt");
    QTest::addColumn<QString>("expected");

    QTest::newRow("to the end") << "hello world foo" << 6 << 6 << 15 << "hello fooworld ";
    QTest::newRow("to the start") << "hello world foo" << 6 << 6 << 0 << "world hello foo";
    QTest::newRow("a line down") << "one\r\ntwo\r\nthree" << 0 << 5 << 10 << "two\r\none\r\nthree";
    QTest::newRow("a line up") << "one\r\ntwo\r\nthree" << 10 << 5 << 0 << "threeone\r\ntwo\r\n";
}

void tst_RichTextBoxEdits::dragMove()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, dropAt);
    QFETCH(QString, expected);
    RichTextBox box;
    box.resize(400, 200);
    box.setText(text);
    box.setSelStart(selStart);
    box.setSelLength(selLength);
    const QString moved = box.selText();
    Replayer r(&box);
    QMimeData *data = RichTextBoxProbe::ownDrag(box);
    QVERIFY(::dropAt(box, data, dropAt, Qt::MoveAction));
    RichTextBoxProbe::endOwnDrag(box);
    delete data;
    QCOMPARE(box.text(), expected);
    QCOMPARE(r.changes, 1);
    QCOMPARE(box.selText(), moved);
}

void tst_RichTextBoxEdits::dropOnItselfChangesNothing()
{
    RichTextBox box;
    box.resize(400, 200);
    box.setText(QStringLiteral("hello world foo"));
    box.setSelStart(6);
    box.setSelLength(6);
    Replayer r(&box);
    QMimeData *data = RichTextBoxProbe::ownDrag(box);
    ::dropAt(box, data, 8, Qt::MoveAction);
    RichTextBoxProbe::endOwnDrag(box);
    delete data;
    QCOMPARE(box.text(), QStringLiteral("hello world foo"));
    QCOMPARE(r.changes, 0);
}

void tst_RichTextBoxEdits::dropFromOutsideIsOneChange()
{
    RichTextBox box;
    box.resize(400, 200);
    box.setText(QStringLiteral("ab\r\ncd"));
    box.setSelStart(0);
    box.setSelLength(2); // a selection elsewhere stays untouched by the drop
    Replayer r(&box);
    QMimeData data;
    data.setText(QStringLiteral("x\ny"));
    QVERIFY(dropAt(box, &data, 5, Qt::MoveAction));
    QCOMPARE(box.text(), QStringLiteral("ab\r\ncx\r\nyd"));
    QCOMPARE(r.changes, 1);
    QCOMPARE(box.lastEdit().start, 5);
    QCOMPARE(box.lastEdit().removed, QString());
    QCOMPARE(box.lastEdit().inserted, QStringLiteral("x\r\ny"));
    QCOMPARE(box.selText(), QStringLiteral("x\r\ny"));

    // The length limit holds for a drop as for typing.
    box.setMaxLength(12);
    QVERIFY(dropAt(box, &data, 0, Qt::CopyAction));
    QCOMPARE(box.text(), QStringLiteral("xab\r\ncx\r\nyd"));
}

void tst_RichTextBoxEdits::editBlockAroundThePipeline()
{
    // Qt's own edits (the removal after a text was dragged into another widget, say) arrive as one
    // document change after an edit block: reported once, with its exact span.
    RichTextBox box;
    box.setText(QStringLiteral("hello world foo"));
    Replayer r(&box);
    RichTextBoxProbe::editAround(box, 6, 12, 9, QStringLiteral("world "));
    QCOMPARE(box.text(), QStringLiteral("hello fooworld "));
    QCOMPARE(r.changes, 1);

    RichTextBoxProbe::editAround(box, 0, 6, 0, QStringLiteral("a\nb"));
    QCOMPARE(box.text(), QStringLiteral("a\r\nbfooworld "));
    QCOMPARE(r.changes, 2);
    QCOMPARE(box.lastEdit().start, 0);
    QCOMPARE(box.lastEdit().removed, QStringLiteral("hello "));
    QCOMPARE(box.lastEdit().inserted, QStringLiteral("a\r\nb"));
}

void tst_RichTextBoxEdits::inputMethodReplacesAroundTheCaret()
{
    RichTextBox box;
    box.setText(QStringLiteral("cafe"));
    box.setSelStart(4);
    Replayer r(&box);
    // The input method replaces the "e" before the caret by "é".
    QInputMethodEvent ev(QString(), {});
    ev.setCommitString(QStringLiteral("\u00e9"), -1, 1);
    QCoreApplication::sendEvent(&box, &ev);
    QCOMPARE(box.text(), QStringLiteral("caf\u00e9"));
    QCOMPARE(r.changes, 1);
    QCOMPARE(box.lastEdit().start, 3);
    QCOMPARE(box.lastEdit().removed, QStringLiteral("e"));
    QCOMPARE(box.lastEdit().inserted, QStringLiteral("\u00e9"));
    // A preedit text is shown only: no change.
    QInputMethodEvent pre(QStringLiteral("k"), {});
    QCoreApplication::sendEvent(&box, &pre);
    QCOMPARE(r.changes, 1);
    QCOMPARE(box.text(), QStringLiteral("caf\u00e9"));
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(QStringLiteral("\u3042\u3044"));
    QCoreApplication::sendEvent(&box, &commit);
    QCOMPARE(box.text(), QStringLiteral("caf\u00e9\u3042\u3044"));
    QCOMPARE(r.changes, 3); // each character is typed
}

void tst_RichTextBoxEdits::randomEditsReplay()
{
    RichTextBox box;
    box.resize(500, 300);
    box.setText(QStringLiteral("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t}\r\n}"));
    Replayer r(&box);
    QRandomGenerator rng(20261219);
    const QStringList pieces = {"a", "wait 50", "\r\n", "\n\t{", "}\r", "\u00e9\u2029x", "", "\r\r\n\n"};
    auto piece = [&]() { return pieces.at(int(rng.bounded(int(pieces.size())))); };
    for (int step = 0; step < 800; ++step) {
        const int len = box.textLength();
        const int a = int(rng.bounded(len + 1));
        const int b = int(rng.bounded(len + 1));
        box.setSelStart(qMin(a, b));
        box.setSelLength(qAbs(a - b));
        if (rng.bounded(6) == 0) {
            const QString text = piece();
            r.nested = [&box, text]() { box.setSelText(text); };
        }
        const int changesBefore = r.changes;
        const int op = int(rng.bounded(13));
        switch (op) {
        case 0:
        case 1:
            box.setSelText(piece());
            break;
        case 2:
            QTest::keyClick(&box, Qt::Key_Backspace, rng.bounded(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
            break;
        case 3:
            QTest::keyClick(&box, Qt::Key_Delete, rng.bounded(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
            break;
        case 4:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case 5:
            QTest::keyClicks(&box, QStringLiteral("x{"));
            break;
        case 6: // a rich edit
            RichTextBoxProbe::editSelection(box, [&](QTextCursor &c) {
                const QString t = c.selectedText();
                c.insertText(t.size() % 2 ? QStringLiteral("q\nq") : QString(t.size(), QLatin1Char('z')));
            });
            break;
        case 7: // formats only, reported by nobody
        {
            RichTextBoxProbe::recolourQuietly(box, qMin(a, b), qMax(a, b), step % 2 ? Qt::red : Qt::blue);
            break;
        }
        case 8: // Qt's own edit around the pipeline
        {
            const int from = qMin(a, b);
            const int to = qMax(a, b);
            const int at = int(rng.bounded(len - (to - from) + 1));
            RichTextBoxProbe::editAround(box, from, to, at, piece());
            break;
        }
        case 9: { // a drop from outside
            QMimeData data;
            data.setText(piece());
            dropAt(box, &data, int(rng.bounded(len + 1)), Qt::CopyAction);
            break;
        }
        case 10: { // a drag-move inside
            QMimeData *data = RichTextBoxProbe::ownDrag(box);
            dropAt(box, data, int(rng.bounded(len + 1)), Qt::MoveAction);
            RichTextBoxProbe::endOwnDrag(box);
            delete data;
            break;
        }
        case 11: {
            QInputMethodEvent ev(QString(), {});
            ev.setCommitString(piece(), -int(rng.bounded(3)), int(rng.bounded(3)));
            QCoreApplication::sendEvent(&box, &ev);
            break;
        }
        default:
            if (rng.bounded(4) == 0)
                box.setText(piece() + QStringLiteral("x\r\ny"));
            else
            {
                const QString kept = box.text().left(a);
                RichTextBoxProbe::replaceAll(box, [&](QTextCursor &c) { c.insertText(kept + QStringLiteral("\nr")); });
            }
            break;
        }
        r.nested = nullptr;
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("step %1, edit kind %2, selection %3..%4").arg(step).arg(op).arg(qMin(a, b)).arg(qMax(a, b))));
        QCOMPARE(r.shadow, box.text());
        QVERIFY(r.changes >= changesBefore);
    }
    QVERIFY(r.changes > 600);
}

QTEST_MAIN(tst_RichTextBoxEdits)
#include "tst_richtextbox_edits.moc"
