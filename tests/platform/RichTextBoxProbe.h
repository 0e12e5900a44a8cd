#pragma once
// A look inside the rich-text box for its own tests: the document's own text, the widget that
// takes mouse and drop events, and edits made around the box's edit pipeline.

#include "platform/RichTextBox.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

struct RichTextBoxProbe
{
    // The document's text with every block separator written CR LF.
    static QString documentText(const RichTextBox &box)
    {
        QString raw = box.document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
        return raw;
    }
    static int blockCount(const RichTextBox &box) { return box.document()->blockCount(); }
    static QWidget *viewport(const RichTextBox &box) { return box.viewport(); }
    static void editSelection(RichTextBox &box, const std::function<void(QTextCursor &)> &edit) { box.editSelection(edit); }
    static void replaceAll(RichTextBox &box, const std::function<void(QTextCursor &)> &edit) { box.replaceAll(edit); }
    // The document with every colour the box shows written into its formats.
    static QTextDocument *document(const RichTextBox &box)
    {
        box.settleAllColours();
        return box.document();
    }
    static QTextCursor textCursor(const RichTextBox &box)
    {
        box.settleAllColours();
        return box.textCursor();
    }
    static QScrollBar *verticalScrollBar(const RichTextBox &box) { return box.verticalScrollBar(); }
    static QScrollBar *horizontalScrollBar(const RichTextBox &box) { return box.horizontalScrollBar(); }

    // The foreground of every line as the document's formats give it, walked fragment by fragment
    // once every colour the box shows is settled into them: "length:colour" pieces, -1 for none.
    static QStringList settledForeground(const RichTextBox &box)
    {
        QStringList out;
        for (QTextBlock b = document(box)->begin(); b.isValid(); b = b.next()) {
            QString line;
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                const qint64 colour = f.hasProperty(QTextFormat::ForegroundBrush) ? qint64(f.foreground().color().rgba()) : -1;
                line += QStringLiteral("%1:%2 ").arg(it.fragment().length()).arg(colour, 0, 16);
            }
            out << line;
        }
        return out;
    }

    // Where the caret before CR LF position pos stands in the viewport.
    static QPoint pointOf(const RichTextBox &box, int pos)
    {
        QTextCursor c(box.document());
        c.setPosition(box.toDocPos(pos));
        return box.cursorRect(c).center();
    }

    // The CR LF position that the box's hit test finds at a point of the viewport.
    static int positionAt(const RichTextBox &box, const QPoint &point)
    {
        return box.toModelPos(box.cursorForPosition(point).position());
    }

    // The caret rectangle before CR LF position pos, in the view's pixels, from Qt's own view.
    static QRect cursorRect(const RichTextBox &box, int pos)
    {
        QTextCursor c(box.document());
        c.setPosition(box.toDocPos(pos));
        return box.cursorRect(c);
    }

    // The data a drag of the selection carries, marked as a drag that started in this box.
    static QMimeData *ownDrag(RichTextBox &box)
    {
        box.m_inMouseMove = true;
        QMimeData *data = box.createMimeDataFromSelection();
        box.m_inMouseMove = false;
        return data;
    }
    static void endOwnDrag(RichTextBox &box) { box.m_ownDrag = nullptr; }

    // An edit made on the document around the box's pipeline, as Qt's own code makes one: the
    // CR LF range [from, to) removed and text inserted at `at` (a CR LF position in the text after
    // the removal), all in one edit block.
    static void editAround(RichTextBox &box, int from, int to, int at, const QString &text)
    {
        QTextCursor c(box.document());
        c.beginEditBlock();
        c.setPosition(box.toDocPos(from));
        c.setPosition(box.toDocPos(to), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        QTextCursor ins(box.document());
        ins.setPosition(box.toDocPos(at));
        ins.insertText(text);
        c.endEditBlock();
    }

    // A foreground colour laid over the CR LF range [from, to) in a quiet scope: a change of
    // formats only, which the box reports to nobody.
    static void recolourQuietly(RichTextBox &box, int from, int to, const QColor &colour)
    {
        box.settleAllColours();
        RichTextBox::QuietScope quiet(&box);
        QTextCursor c(box.document());
        c.setPosition(box.toDocPos(from));
        c.setPosition(box.toDocPos(to), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(colour);
        c.mergeCharFormat(f);
    }
};
