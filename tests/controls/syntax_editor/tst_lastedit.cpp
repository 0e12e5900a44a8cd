// The editor hands its host the edit behind every Change (LastEdit): replayed on the text the host
// last saw, it gives the editor's text, through typing, the line-wise commands and edits the host
// makes inside its own Change handler.

#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QtTest>

namespace {

class Replaying : public EditorEvents
{
public:
    explicit Replaying(VEXA_RTBSyntax *e) : editor(e), shadow(e->Text()) { editor->setEvents(this); }
    void Change() override
    {
        ++changes;
        const EditSpan e = editor->LastEdit();
        QCOMPARE(shadow.mid(e.start, e.removed.size()), e.removed);
        shadow.replace(e.start, e.removed.size(), e.inserted);
        QCOMPARE(editor->Text(), shadow);
        if (inside) {
            auto edit = std::move(inside);
            inside = nullptr;
            edit();
            QCOMPARE(editor->LastEdit().start, e.start); // still this change's own
            QCOMPARE(editor->LastEdit().inserted, e.inserted);
        }
    }
    VEXA_RTBSyntax *editor;
    QString shadow;
    int changes = 0;
    std::function<void()> inside;
};

} // namespace

class tst_LastEdit : public QObject
{
    Q_OBJECT
private slots:
    void typedAndCommandEditsReplay();
};

void tst_LastEdit::typedAndCommandEditsReplay()
{
    VEXA_RTBSyntax editor;
    editor.setText(QStringLiteral("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t}\r\n}"));
    Replaying r(&editor);
    RichTextBox *box = editor.findChild<RichTextBox *>();
    editor.setSelStart(17);
    QTest::keyClicks(box, QStringLiteral("wait 5"));
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Backspace);
    editor.setSelStart(0);
    editor.setSelLength(editor.GetCharNr(3));
    editor.MultiTab();
    editor.BackTab();
    editor.CommentBlock();
    editor.UnCommentBlock();
    editor.setSelStart(editor.Text().size());
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("tri"));
    // The host completes a word inside its Change handler.
    r.inside = [&editor]() {
        const int caret = editor.SelStart();
        editor.setSelText(QStringLiteral("ger"));
        editor.setSelStart(caret);
        editor.setSelLength(3);
    };
    QTest::keyClick(box, Qt::Key_G);
    QCOMPARE(editor.Text(), r.shadow);
    QVERIFY(editor.Text().endsWith(QStringLiteral("\r\ntrigger")));
    QVERIFY(r.changes > 15);
}

QTEST_MAIN(tst_LastEdit)
#include "tst_lastedit.moc"
