/*
 * Connects the inner rich-text box to the host. The box calls the rtb... overrides, which either
 * relay the event through raise or, for the undo and clipboard keys, run a host command through
 * callHost. A text change is relayed first and coloured afterwards, both within the life of one
 * PendingChange. The constructor hooks the control into the box, and the destructor unhooks it
 * before the box is destroyed.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QCoreApplication>
#include <QDebug>
#include <QResizeEvent>

namespace {

// Delivers the resizes a hidden widget and its children have been holding back for their next
// show, each parent before its children (a parent's resize places them).
void deliverPendingResizes(QWidget *w)
{
    // Clearing the flag before sending keeps the next show from delivering the same resize again.
    // The old size is passed as invalid.
    if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(w->size(), QSize());
        QCoreApplication::sendEvent(w, &e);
    }
    // Read after the widget's own resize, which may have just given these children a new size to
    // deliver.
    const QObjectList children = w->children();
    for (QObject *child : children)
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            deliverPendingResizes(static_cast<QWidget *>(child));
}

} // namespace


VEXA_RTBSyntax::VEXA_RTBSyntax(QWidget *parent)
    : QWidget(parent)
{
    rtb = new RichTextBox(this);
    rtb->move(0, 0);
    rtb->setListener(this);
    rtb->setBeforeFormatAccess([this]() { finishIdleColouring(); });
    setFocusProxy(rtb);
    PrevSelStart = 0;
    initPassThrough();
}

VEXA_RTBSyntax::~VEXA_RTBSyntax()
{
    // The box is a child widget, so it is deleted by the QWidget base destructor, after this
    // class's members are gone. A callback still attached then would reach a half-destroyed
    // control.
    rtb->setListener(nullptr);
    rtb->setBeforeFormatAccess(nullptr);
}

void VEXA_RTBSyntax::resizeEvent(QResizeEvent *e)
{
    rtb->setGeometry(0, 0, e->size().width(), e->size().height());
    QWidget::resizeEvent(e);
}

void VEXA_RTBSyntax::ApplyPendingSize()
{
    deliverPendingResizes(this); // the control places the box, the box its view
}

// ---- Events of the inner box --------------------------------------------------------------

void VEXA_RTBSyntax::rtbChange()
{
    // Must come before the host's handler and last until ChangeProcessing returns, because edits
    // made in the handler shift the span that is coloured afterwards.
    const PendingChange change(this);
    raise("Change", [](EditorEvents &e) { e.Change(); });
    // Colouring changes formats, which the box can report as changes too; without this test it
    // would start itself again.
    if (!IsColorizing)
        ChangeProcessing();
}

void VEXA_RTBSyntax::rtbSelChange()
{
    raise("SelChange", [](EditorEvents &e) { e.SelChange(); });
    // Moved on only after the host's handler has run. A caret going from 5 to 9 leaves 5 in
    // PrevSelStart and 9 in CurSelStart.
    PrevSelStart = CurSelStart;
    CurSelStart = rtb->selStart();
}

void VEXA_RTBSyntax::rtbKeyDown(int &KeyCode, int &Shift)
{
    const int shift = Shift;
    // Compares the whole shift state, so Ctrl+Shift+Z is not taken as undo and reaches the host as
    // an ordinary KeyDown.
    if (shift == shiftbits::Ctrl) {
        switch (KeyCode) {
        // The key is cleared before the call, so it stays cleared when there is no host or the
        // command fails.
        case 'Z': KeyCode = 0; callHost("Undo", [](EditorHost &h) { h.Undo(); }); return;
        case 'C': KeyCode = 0; callHost("Copy", [](EditorHost &h) { h.funCopy_Click(); }); return;
        case 'V': KeyCode = 0; callHost("Paste", [](EditorHost &h) { h.funPaste_Click(); }); return;
        case 'X': KeyCode = 0; callHost("Cut", [](EditorHost &h) { h.funCut_Click(); }); return;
        default: break;
        }
    }
    raise("KeyDown", [&](EditorEvents &e) { e.KeyDown(KeyCode, Shift); });
    // Tested after the host's handler, which can therefore suppress the TAB by setting KeyCode to
    // 0.
    if (KeyCode == vk::Tab) {
        KeyCode = 0;
        rtb->setSelText(QStringLiteral("\t"));
    }
}

void VEXA_RTBSyntax::rtbKeyUp(int &KeyCode, int &Shift)
{
    raise("KeyUp", [&](EditorEvents &e) { e.KeyUp(KeyCode, Shift); });
}

void VEXA_RTBSyntax::rtbKeyPress(int &KeyAscii)
{
    // Ctrl with a letter arrives as the letter's place in the alphabet: Z is 26, C 3, X 24 and V
    // 22.
    switch (KeyAscii) {
    case 26: KeyAscii = 0; callHost("Undo", [](EditorHost &h) { h.Undo(); }); return;
    case 3: KeyAscii = 0; callHost("Copy", [](EditorHost &h) { h.funCopy_Click(); }); return;
    case 24: KeyAscii = 0; callHost("Cut", [](EditorHost &h) { h.funCut_Click(); }); return;
    case 22: KeyAscii = 0; callHost("Paste", [](EditorHost &h) { h.funPaste_Click(); }); return;
    default: break;
    }
    raise("KeyPress", [&](EditorEvents &e) { e.KeyPress(KeyAscii); });
}

void VEXA_RTBSyntax::rtbClick()
{
    raise("Click", [](EditorEvents &e) { e.Click(); });
}

void VEXA_RTBSyntax::rtbDblClick()
{
    raise("DblClick", [](EditorEvents &e) { e.DblClick(); });
}

void VEXA_RTBSyntax::rtbMouseDown(int Button, int Shift, float X, float Y)
{
    raise("MouseDown", [&](EditorEvents &e) { e.MouseDown(Button, Shift, X, Y); });
}

void VEXA_RTBSyntax::rtbMouseMove(int Button, int Shift, float X, float Y)
{
    raise("MouseMove", [&](EditorEvents &e) { e.MouseMove(Button, Shift, X, Y); });
}

void VEXA_RTBSyntax::rtbMouseUp(int Button, int Shift, float X, float Y)
{
    raise("MouseUp", [&](EditorEvents &e) { e.MouseUp(Button, Shift, X, Y); });
}

