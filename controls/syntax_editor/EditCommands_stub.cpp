/*
 * The editing commands here leave the text and the key code untouched; only the line query
 * computes something, adding one to the box's line index.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

// Stand-ins until the line-wise commands and text queries land.

void VEXA_RTBSyntax::AutoIndent(int &intKeyCode)
{
    Q_UNUSED(intKeyCode)
}

void VEXA_RTBSyntax::BlockIndent(int &intKeyCode)
{
    Q_UNUSED(intKeyCode)
}

void VEXA_RTBSyntax::MultiTab()
{
}

void VEXA_RTBSyntax::BackTab()
{
}

void VEXA_RTBSyntax::CommentBlock()
{
}

void VEXA_RTBSyntax::UnCommentBlock()
{
}

int VEXA_RTBSyntax::GetCurrentLine()
{
    return rtb->lineFromChar(rtb->selStart()) + 1;
}
