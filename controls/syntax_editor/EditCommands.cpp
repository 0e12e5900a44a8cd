#include "controls/syntax_editor/VEXA_RTBSyntax.h"

// The line-wise editing commands. They change the text only through the inner box's selection, one
// write at a time, so that the host sees (and records) every insertion and deletion as a change of
// its own. Lines are read one at a time through the box's line primitives: the whole text is never
// built here.

namespace {

const QChar Tab(9);
const QChar Blank(32);
const QString CrLf = QStringLiteral("\r\n");
const QString CommentMark = QStringLiteral("//");

bool isIndentChar(QChar c)
{
    return c == Tab || c == Blank;
}

} // namespace

void VEXA_RTBSyntax::SelectLineBlock(int first, int last)
{
    const int start = rtb->lineStart(first);
    rtb->setSelStart(start);
    const int next = rtb->lineStart(last + 1);
    // No line after the block: to the end of the text (the box limits the length).
    rtb->setSelLength(next < 0 ? rtb->textLength() : next - start);
}

void VEXA_RTBSyntax::AutoIndent(int &intKeyCode)
{
    const int caret = rtb->selStart();
    if (intKeyCode != vk::Return || caret == 0)
        return;
    // The line holding the character before the caret (a caret at a line's start: the line above).
    const int line = rtb->lineFromChar(caret - 1);
    const int start = rtb->lineStart(line);
    const QString text = rtb->lineText(line);
    // The run of TABs and blanks from the line's start, up to and including the character at the
    // caret; the line's end stops it.
    const int limit = qMin(int(text.size()), caret - start + 1);
    int run = 0;
    while (run < limit && isIndentChar(text.at(run)))
        ++run;
    rtb->setSelText(CrLf + text.left(run));
}

void VEXA_RTBSyntax::BlockIndent(int &intKeyCode)
{
    const int caret = rtb->selStart();
    if (intKeyCode != '{' || caret == 0)
        return;
    // The TABs directly before the caret (a run of TABs never crosses a line break).
    const int line = rtb->lineFromChar(caret);
    const QString text = rtb->lineText(line);
    const int column = qBound(0, caret - rtb->lineStart(line), int(text.size()));
    int tabs = 0;
    while (column - tabs > 0 && text.at(column - tabs - 1) == Tab)
        ++tabs;

    rtb->setSelLength(0);
    rtb->setSelText(QStringLiteral("{") + CrLf);
    for (int i = 0; i < tabs + 1; ++i)
        rtb->setSelText(QString(Tab));
    rtb->setSelText(CrLf);
    for (int i = 0; i < tabs; ++i)
        rtb->setSelText(QString(Tab));
    rtb->setSelText(QStringLiteral("}"));

    // Back over "}", the line break and the closing line's TABs: the end of the middle line, after
    // its indentation. (Blanks before the caret do not move it: they are not part of the block.)
    rtb->setSelStart(ClampPos(rtb->selStart() - 3 - tabs));
    rtb->setFocus();
}

void VEXA_RTBSyntax::MultiTab()
{
    const int selStart = rtb->selStart();
    const int selEnd = selStart + rtb->selLength();
    const int first = rtb->lineFromChar(selStart);
    const int last = rtb->lineFromChar(selEnd - 1);
    // A selection that holds the line break of its first line (one whole line with its CR LF,
    // say) is indented like a block: replacing it by a TAB would lose the line.
    const bool holdsLineBreak = selEnd > rtb->lineStart(first) + rtb->lineLength(first);
    if (last > first || holdsLineBreak) {
        for (int line = first; line <= last; ++line) {
            rtb->setSelStart(rtb->lineStart(line));
            rtb->setSelLength(0);
            rtb->setSelText(QString(Tab));
        }
        SelectLineBlock(first, last);
    } else {
        rtb->setSelText(QString(Tab));
    }
}

void VEXA_RTBSyntax::BackTab()
{
    // A failure ends the command where it stands.
    try {
        const int selStart = rtb->selStart();
        const int first = rtb->lineFromChar(selStart);
        const int last = rtb->lineFromChar(selStart + rtb->selLength() - 1);
        if (last > first) {
            for (int line = first; line <= last; ++line) {
                const int start = rtb->lineStart(line);
                rtb->setSelStart(start);
                rtb->setSelLength(0);
                if (isIndentChar(CharAt(start))) {
                    rtb->setSelLength(1);
                    rtb->setSelText(QString());
                    SelectLineBlock(first, last);
                }
            }
        } else {
            const int start = rtb->lineStart(first);
            rtb->setSelStart(start);
            rtb->setSelLength(0);
            if (isIndentChar(CharAt(start))) {
                rtb->setSelLength(1);
                rtb->setSelText(QString());
                rtb->setSelStart(start);
                const int next = rtb->lineStart(first + 1);
                // The line's text (up to its line break); on the text's last line the caret stays
                // at the line's start.
                if (next >= 0)
                    rtb->setSelLengthKeepingCr(next - start - 1);
            }
        }
    } catch (const std::exception &ex) {
        qWarning("BackTab stopped: %s", ex.what());
    } catch (...) {
        qWarning("BackTab stopped");
    }
}

void VEXA_RTBSyntax::CommentBlock()
{
    const int savedStart = rtb->selStart();
    const int savedLength = rtb->selLength();
    const int first = rtb->lineFromChar(savedStart);
    const int last = rtb->lineFromChar(savedStart + savedLength);
    for (int line = first; line <= last; ++line) {
        rtb->setSelStart(rtb->lineStart(line));
        rtb->setSelText(CommentMark);
    }
    if (savedLength == 0) {
        // Only a caret: it stays where it stood, after the mark put in before it.
        rtb->setSelStart(ClampPos(savedStart + 2));
    } else {
        rtb->setSelStart(ClampPos(savedStart));
        rtb->setSelLength(savedLength + 2 * (last - first + 1));
    }
    rtb->setFocus();
}

void VEXA_RTBSyntax::UnCommentBlock()
{
    const int savedStart = rtb->selStart();
    const int first = rtb->lineFromChar(savedStart);
    const int last = rtb->lineFromChar(savedStart + rtb->selLength());
    for (int line = first; line <= last; ++line) {
        const int start = rtb->lineStart(line);
        const QString text = rtb->lineText(line);
        rtb->setSelStart(start);
        int at = 0;
        if (!text.startsWith(CommentMark)) {
            while (at < text.size() && isIndentChar(text.at(at)))
                ++at;
            if (QStringView(text).mid(at, 2) != CommentMark)
                continue;
            rtb->setSelStart(start + at);
        }
        rtb->setSelLength(2);
        rtb->setSelText(QString());
    }
    rtb->setSelStart(ClampPos(savedStart));
    rtb->setFocus();
}
