#pragma once
// What the syntax editor needs of the window that hosts it.

#include <QList>
#include <QString>

// A list of texts that keeps its entries in ascending text order at every moment.
class SortedTextList
{
public:
    virtual ~SortedTextList() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString &item) = 0;
    virtual int ListCount() const = 0;
    virtual QString List(int index) const = 0;
};

// The host's commands that the editor calls: undo and the clipboard commands, and the host's
// sorted list used for the globalaccum count.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    virtual void Undo() = 0;
    virtual void funCut_Click() = 0;
    virtual void funCopy_Click() = 0;
    virtual void funPaste_Click() = 0;
    virtual SortedTextList &List3() = 0;
};

// The events the editor raises to its host. Key arguments are passed by reference: a handler
// cancels a key by setting it to 0 and replaces it by changing it.
class EditorEvents
{
public:
    virtual ~EditorEvents() = default;
    virtual void Change() {}
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(int &KeyCode, int &Shift) { Q_UNUSED(KeyCode) Q_UNUSED(Shift) }
    virtual void KeyUp(int &KeyCode, int &Shift) { Q_UNUSED(KeyCode) Q_UNUSED(Shift) }
    virtual void KeyPress(int &KeyAscii) { Q_UNUSED(KeyAscii) }
    virtual void MouseDown(int Button, int Shift, float X, float Y) { Q_UNUSED(Button) Q_UNUSED(Shift) Q_UNUSED(X) Q_UNUSED(Y) }
    virtual void MouseMove(int Button, int Shift, float X, float Y) { Q_UNUSED(Button) Q_UNUSED(Shift) Q_UNUSED(X) Q_UNUSED(Y) }
    virtual void MouseUp(int Button, int Shift, float X, float Y) { Q_UNUSED(Button) Q_UNUSED(Shift) Q_UNUSED(X) Q_UNUSED(Y) }
    virtual void SelChange() {}
};

// A simple sorted list, for hosts and tests that have no list box of their own.
class SimpleSortedList : public SortedTextList
{
public:
    void Clear() override { m_items.clear(); }
    void AddItem(const QString &item) override;
    int ListCount() const override { return int(m_items.size()); }
    QString List(int index) const override { return index >= 0 && index < m_items.size() ? m_items.at(index) : QString(); }
private:
    QList<QString> m_items;
};
