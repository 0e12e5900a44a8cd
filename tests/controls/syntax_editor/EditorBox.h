#pragma once
// The rich-text box inside an editor control and the widget that takes its mouse events, for tests
// that drive the box the way a user does (keys, mouse) or read what the box itself answers.

#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/RichTextBox.h"

#include <QWidget>

#include <memory>

inline RichTextBox *boxOf(const VEXA_RTBSyntax *editor)
{
    return editor->findChild<RichTextBox *>();
}

inline RichTextBox *boxOf(const std::unique_ptr<VEXA_RTBSyntax> &editor)
{
    return boxOf(editor.get());
}

// The box's view area: where mouse events go.
inline QWidget *viewOf(const VEXA_RTBSyntax *editor)
{
    return boxOf(editor)->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
}

// True when the window's focus widget is the editor's box or lies inside it (its view).
inline bool boxHoldsFocus(const QWidget &window, const VEXA_RTBSyntax *editor)
{
    const QWidget *f = window.focusWidget();
    const RichTextBox *box = boxOf(editor);
    return f && (f == box || box->isAncestorOf(f));
}
