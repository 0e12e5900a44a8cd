#pragma once
// The syntax editor control: a thin shell around one rich-text box (`rtb`) that fills the control.
// It relays the box's events to its host, handles the clipboard and undo shortcuts itself, inserts
// TAB characters, colours the script's syntax, and offers line-wise editing commands and text
// queries. The host drives it only through its public members.

#include "controls/syntax_editor/EditorHost.h"
#include "platform/RichTextBox.h"
#include "platform/StdFont.h"

#include <QPixmap>
#include <memory>

#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <QWidget>

class PropertyBag;
class QPrinter;

class VEXA_RTBSyntax : public QWidget, private RichTextBoxEvents
{
    Q_OBJECT
public:
    explicit VEXA_RTBSyntax(QWidget *parent = nullptr);
    ~VEXA_RTBSyntax() override;

    // ---- Host wiring ----
    void setHost(EditorHost *host) { m_host = host; }
    void setEvents(EditorEvents *events) { m_events = events; }
    EditorHost *host() const { return m_host; }

    // The ambient user-mode flag of the host: false while the host is being designed.
    bool UserMode() const { return m_userMode; }
    void setUserMode(bool on) { m_userMode = on; }

    // ---- Stored properties (the host's property bag) ----
    // A newly placed instance: the colouring properties and stored fields at their defaults.
    void UserControl_InitProperties();
    // An instance created from a stored description. A stored value that does not convert, or that
    // the box refuses, fails the read with that error (PropertyBagError or ControlError).
    void UserControl_ReadProperties(const PropertyBag &PropBag);
    void UserControl_WriteProperties(PropertyBag &PropBag) const;
    // The host's ambient font: the default of a stored font that is missing.
    QFont AmbientFont() const;

    // Takes on at once the size the control (and so its box) was given while hidden, instead of
    // at the next show: a whole text put in after it is laid out once, not again when shown.
    void ApplyPendingSize();

    // ---- Colouring ----
    void ReColorize();
    // Sets the text as setText does (one Change, as ReColorize raises it), but colours at once
    // only the lines in view; the rest is coloured from the top in short slices while the program
    // is idle; lines that come into view meanwhile are coloured before they are painted. Every
    // member that reads or sets colours (SelColor, TextRTF, SelRTF, SaveFile, SelPrint, ReColorize)
    // first finishes that colouring, so no caller sees a text half coloured.
    void setTextColouredInView(const QString &New_Text);
    // True while lines of the text wait for the idle-time colouring.
    bool IdleColouringPending() const;
    QString Syntax_ReservedWords() const;
    void setSyntax_ReservedWords(const QString &New_Syntax_ReservedWords);
    QString Syntax_ProceduresORFunctions() const;
    void setSyntax_ProceduresORFunctions(const QString &New_Syntax_ProceduresORFunctions);
    QString Syntax_Delimiter() const;
    void setSyntax_Delimiter(const QString &New_Syntax_Delimiter);
    QVariant Syntax_LogicalOperators() const;
    void setSyntax_LogicalOperators(const QVariant &New_Syntax_LogicalOperators);
    QVariant Syntax_Operators() const;
    void setSyntax_Operators(const QVariant &New_Syntax_Operators);
    QVariant Syntax_Objects() const;
    void setSyntax_Objects(const QVariant &New_Syntax_Objects);
    QString Syntax_Constants() const;
    void setSyntax_Constants(const QString &New_Syntax_Constants);
    quint32 ColorOf_Comments() const;
    void setColorOf_Comments(quint32 New_ColorOf_Comments);
    quint32 ColorOf_ReservedWords() const;
    void setColorOf_ReservedWords(quint32 New_ColorOf_ReservedWords);
    quint32 ColorOf_ProceduresORFunctions() const;
    void setColorOf_ProceduresORFunctions(quint32 New_ColorOf_ProceduresORFunctions);
    quint32 ColorOf_LogicalOperators() const;
    void setColorOf_LogicalOperators(quint32 New_ColorOf_LogicalOperators);
    quint32 ColorOf_Operators() const;
    void setColorOf_Operators(quint32 New_ColorOf_Operators);
    quint32 ColorOf_Objects() const;
    void setColorOf_Objects(quint32 New_ColorOf_Objects);
    quint32 ColorOf_Constants() const;
    void setColorOf_Constants(quint32 New_ColorOf_Constants);
    quint32 ColorOf_Strings() const;
    void setColorOf_Strings(quint32 New_ColorOf_Strings);
    quint32 ColorOf_Normal() const;
    void setColorOf_Normal(quint32 New_ColorOf_Normal);
    QString Syntax_StringChar() const;
    void setSyntax_StringChar(const QString &New_Syntax_StringChar);
    QString Syntax_CommentChar() const;
    void setSyntax_CommentChar(const QString &New_Syntax_CommentChar);
    // True only while the control colours (the change processing or ReColorize).
    bool isColorizing() const { return IsColorizing; }
    // (further members of the colouring engine)

    // ---- Line-wise editing commands ----
    // Each command edits through the inner box's selection only: every write of the selected text
    // is a change of its own, reported to the host (and recoloured) before the command goes on.
    // Enter (13) with the caret not at 0: a line break followed by the leading TABs and blanks of
    // the line that holds the character before the caret. The key is left for the caller to cancel.
    void AutoIndent(int &intKeyCode);
    // "{" (123) with the caret not at 0: an indented block "{", line break, one TAB more than the
    // TABs before the caret, line break, those TABs, "}"; the caret ends on the middle line.
    void BlockIndent(int &intKeyCode);
    // A TAB at the start of every line of a selection over several lines (the block stays selected),
    // or the selection replaced by one TAB.
    void MultiTab();
    // One leading TAB or blank removed from every line of the selection, or from the caret's line.
    void BackTab();
    // "//" at the start of every line from the selection's first line to the line holding its end.
    void CommentBlock();
    // One "//" removed from the start of each of those lines, after any leading TABs and blanks.
    void UnCommentBlock();

    // ---- Text queries and script analysis ----
    // Lines are the text's paragraphs (ending in CR LF), never display lines.
    // The low and the high 16 bits of a packed value, read as signed values.
    static qint16 LoWord(qint32 DWord);
    static qint16 HiWord(qint32 DWord);
    // Where a position's caret stands in the box's viewport, in pixels: x in the low 16 bits,
    // y in the high 16 bits (a qint32 inside the variant).
    QVariant GetPosFromChar(qint32 lSelStart) const;
    // Where the box's viewport (the origin of GetPosFromChar) lies inside the control, in pixels.
    QPoint ViewOrigin() const;
    // 1-based position of the first occurrence of the name that begins a line (at the start of
    // the text or after a line feed), -1 when there is none. Case-sensitive; the name may be the
    // start of a longer word.
    qint32 GoToScriptBlock(const QString &ScriptBlockName) const;
    // The heading of the local accum report (no accum is listed; the name is not used).
    QString AccumCount(const QString &ScriptBlockName) const;
    // The report of the globalaccum registers in use, each once, in ascending order (through the
    // host's sorted List3, which is left filled).
    QString GlobalAccumCount();
    // Removes duplicates (texts compared without regard to case) and elements without a text form;
    // the kept elements move to the front in their order, the freed slots at the end become empty
    // (invalid variants). The size does not change. Returns the number removed.
    static qint32 FilterDuplicates(QVariantList &arr);
    static qint32 FilterDuplicates(QVariant &arr); // a variant holding a list
    // Sorts ascending in place between the bounds; plngRight 0 sorts the whole array. Bounds are
    // limited to the array.
    static void QuickSortLong(QList<qint32> &plngArray, qint32 plngLeft = 0, qint32 plngRight = 0);
    // The number of "{" minus the number of "}" in the whole text.
    qint32 CountBlocks() const;
    // The position just before the start of the 0-based line (-1 for line 0, -2 past the last
    // line); line -1 stands for the caret's line.
    qint32 GetCharNr(qint32 lngLineNumber) const;
    qint32 GetLineCount() const;
    // Scrolls the view by the given number of lines (negative: up).
    void LineScroll(qint32 Lines);
    // 1-based line of the caret.
    qint32 GetCurrentLine() const;
    // The caret's line without its line break.
    QString GetLineText() const;
    // 0-based column of the caret in its line (32767 at most).
    qint16 GetColumn() const;

private:
    // Helpers of the line-wise commands and text queries.
    // The start of a line as the box's line index gives it: -1 past the last line;
    // line -1 is the caret's line.
    int LineIndex(int line) const;
    // The character at a CR LF position (a null character outside the text).
    QChar CharAt(int pos) const;
    // A position limited to the text.
    int ClampPos(int pos) const;
    // Selects the lines first..last with the last line's line break (to the end of the text when
    // the block holds the text's last line).
    void SelectLineBlock(int first, int last);

public:

    // ---- Pass-through members of the inner box ----
    // The edit behind the Change being reported (inside a Change handler: that change's own, also
    // after edits the handler made have been reported): its start, the text it removed and the
    // text it inserted, CR LF positions and texts. A change of formats only has both texts empty.
    EditSpan LastEdit() const;
    QString Text() const;
    void setText(const QString &New_Text);
    // The length of Text() and a piece of it, without putting the whole text together (the
    // typing path reads these, never the whole text).
    int TextLength() const;
    QString TextMid(int start, int length) const;
    int SelStart() const;
    void setSelStart(int New_SelStart);
    int SelLength() const;
    void setSelLength(int New_SelLength);
    QString SelText() const;
    void setSelText(const QString &New_SelText);

    // Designer properties (written values are reported under their stored key).
    bool AutoVerbMenu() const;
    void setAutoVerbMenu(bool New_AutoVerbMenu);
    quint32 BackColor() const;
    void setBackColor(quint32 New_BackColor);
    quint32 ForeColor() const;                    // stored only; no text takes this colour
    void setForeColor(quint32 New_ForeColor);
    qint32 BorderStyle() const;                   // 0 none, 1 fixed single
    void setBorderStyle(qint32 New_BorderStyle);
    float BulletIndent() const;
    void setBulletIndent(float New_BulletIndent);
    bool Enabled() const;
    void setEnabled(bool New_Enabled);
    QString filename() const;
    void setFilename(const QString &New_FileName);
    std::shared_ptr<StdFont> Font() const;        // the box's own font object
    void setFont(const std::shared_ptr<StdFont> &New_Font);
    bool HideSelection() const;
    void setHideSelection(bool New_HideSelection);
    qint32 hWnd() const;                          // the inner box's handle
    void setHWnd(qint32 New_hWnd);                // stored only
    bool Locked() const;
    void setLocked(bool New_Locked);
    qint32 MaxLength() const;
    void setMaxLength(qint32 New_MaxLength);
    std::shared_ptr<QPixmap> MouseIcon() const;
    void setMouseIcon(const std::shared_ptr<QPixmap> &New_MouseIcon);
    qint32 MousePointer() const;
    void setMousePointer(qint32 New_MousePointer);
    float RightMargin() const;
    void setRightMargin(float New_RightMargin);

    // Methods. Options of Find: 2 whole word, 4 match case, 8 no highlight.
    qint32 Find(const QString &bstrString, const QVariant &vStart = QVariant(), const QVariant &vEnd = QVariant(),
                const QVariant &vOptions = QVariant());
    qint32 GetLineFromChar(qint32 lChar) const;
    void LoadFile(const QString &bstrFilename, const QVariant &vFileType = QVariant()); // 0 RTF, 1 text
    void Refresh();
    void SaveFile(const QString &bstrFilename, const QVariant &vFlags = QVariant());    // 0 RTF, 1 text
    void SelPrint(QPrinter *lHDC, const QVariant &vStartDoc = QVariant());
    void Span(const QString &bstrCharacterSet, const QVariant &vForward = QVariant(), const QVariant &vNegate = QVariant());
    void UpTo(const QString &bstrCharacterSet, const QVariant &vForward = QVariant(), const QVariant &vNegate = QVariant());

    // Properties of the running program: in design mode a read fails with error 394 and a write
    // with error 383. Values that differ across the selection read as a null variant.
    QVariant SelAlignment() const;
    void setSelAlignment(const QVariant &New_SelAlignment);
    QVariant SelBold() const;
    void setSelBold(const QVariant &New_SelBold);
    QVariant SelItalic() const;
    void setSelItalic(const QVariant &New_SelItalic);
    QVariant SelStrikethru() const;
    void setSelStrikethru(const QVariant &New_SelStrikethru);
    QVariant SelUnderline() const;
    void setSelUnderline(const QVariant &New_SelUnderline);
    QVariant SelBullet() const;
    void setSelBullet(const QVariant &New_SelBullet);
    QVariant SelCharOffset() const;
    void setSelCharOffset(const QVariant &New_SelCharOffset);
    QString SelRTF() const;
    void setSelRTF(const QString &New_SelRTF);
    QVariant SelTabCount() const;
    void setSelTabCount(const QVariant &New_SelTabCount);
    QVariant SelTabs(qint16 Index) const;
    void setSelTabs(qint16 Index, const QVariant &New_SelTabs);
    QVariant SelColor() const;
    void setSelColor(const QVariant &New_SelColor);
    QVariant SelHangingIndent() const;
    void setSelHangingIndent(const QVariant &New_SelHangingIndent);
    QVariant SelIndent() const;
    void setSelIndent(const QVariant &New_SelIndent);
    QVariant SelRightIndent() const;
    void setSelRightIndent(const QVariant &New_SelRightIndent);
    QVariant SelProtected() const;
    void setSelProtected(const QVariant &New_SelProtected);
    QString TextRTF() const;
    void setTextRTF(const QString &New_TextRTF);
    // (further pass-through members)

signals:
    // A designer property was written; its stored key.
    void propertyChanged(const QString &key);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Events of the inner box.
    void rtbChange() override;
    void rtbSelChange() override;
    void rtbKeyDown(int &KeyCode, int &Shift) override;
    void rtbKeyUp(int &KeyCode, int &Shift) override;
    void rtbKeyPress(int &KeyAscii) override;
    void rtbClick() override;
    void rtbDblClick() override;
    void rtbMouseDown(int Button, int Shift, float X, float Y) override;
    void rtbMouseMove(int Button, int Shift, float X, float Y) override;
    void rtbMouseUp(int Button, int Shift, float X, float Y) override;

    // Runs a host handler; a failure inside it is logged, never let through the event dispatch.
    template <typename F> void raise(const char *what, F &&f)
    {
        if (!m_events)
            return;
        try {
            f(*m_events);
        } catch (const std::exception &ex) {
            qWarning("Editor event %s: the host's handler failed: %s", what, ex.what());
        } catch (...) {
            qWarning("Editor event %s: the host's handler failed", what);
        }
    }
    template <typename F> void callHost(const char *what, F &&f)
    {
        if (!m_host)
            return;
        try {
            f(*m_host);
        } catch (const std::exception &ex) {
            qWarning("Editor command %s failed: %s", what, ex.what());
        } catch (...) {
            qWarning("Editor command %s failed", what);
        }
    }

    void PropertyChanged(const QString &key) { emit propertyChanged(key); }

    // The change processing after a change report (the colouring of the touched lines).
    void ChangeProcessing();

    // Colouring internals (Colorizer.cpp).
    struct ColorizerState;
    // Lives while one change report is handled: keeps the span of that change (adjusted for the
    // edits the host makes inside its handler), so that the change processing colours it whole.
    class PendingChange
    {
    public:
        explicit PendingChange(VEXA_RTBSyntax *editor) : m_editor(editor) { m_editor->beginChangeReport(); }
        ~PendingChange() { m_editor->endChangeReport(); }
        PendingChange(const PendingChange &) = delete;
        PendingChange &operator=(const PendingChange &) = delete;
    private:
        VEXA_RTBSyntax *m_editor;
    };
    void beginChangeReport();
    void endChangeReport();
    ColorizerState &colorizer();
    void invalidateWordLookup();
    // Colours the whole lines first..last (box line numbers); returns whether any run was coloured.
    // asLarge: the lines are part of a larger text being coloured whole (a slice of it).
    bool ColorizeLines(int firstLine, int lastLine, bool asLarge = false);
    // The idle-time colouring of a loaded text: one slice, all that is left, or none of it.
    void idleColouringSlice();
    void finishIdleColouring();
    void cancelIdleColouring();
    // Colours the lines in view that still wait for the idle colouring (after a scroll, before a
    // paint); the idle slices then pass over them.
    void colourWaitingLinesInView();
    // The text of a variant word list: a text, or a value that converts to one; nothing else matches.
    static QString variantListText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

    RichTextBox *rtb = nullptr;
    EditorHost *m_host = nullptr;
    EditorEvents *m_events = nullptr;
    bool m_userMode = true;

    // Instance state.
    bool IsColorizing = false;
    int PrevSelStart = 0;
    int CurSelStart = 0;
    // Backing fields of the colouring properties.
    QString m_Syntax_ReservedWords;
    QString m_Syntax_ProceduresORFunctions;
    QString m_Syntax_Delimiter;
    QVariant m_Syntax_LogicalOperators;
    QVariant m_Syntax_Operators;
    QVariant m_Syntax_Objects;
    QString m_Syntax_Constants;
    quint32 m_ColorOf_Comments = 0;
    quint32 m_ColorOf_ReservedWords = 0;
    quint32 m_ColorOf_ProceduresORFunctions = 0;
    quint32 m_ColorOf_LogicalOperators = 0;
    quint32 m_ColorOf_Operators = 0;
    quint32 m_ColorOf_Objects = 0;
    quint32 m_ColorOf_Constants = 0;
    quint32 m_ColorOf_Strings = 0;
    quint32 m_ColorOf_Normal = 0;
    QString m_Syntax_StringChar;
    QString m_Syntax_CommentChar;
    // Backing fields of the pass-through members.
    quint32 m_ForeColor = 0;
    qint32 m_hWnd = 0;
    float m_BulletIndent = 0;
    float m_RightMargin = 100000;
    QString m_FileName;
    bool m_AutoVerbMenu = false;
    bool m_HideSelection = true;
    qint32 m_BorderStyle = 1;
    qint32 m_MousePointer = 0;
    std::shared_ptr<StdFont> m_Font;
    std::shared_ptr<QPixmap> m_MouseIcon;
    QMetaObject::Connection m_fontConnection;
    quint32 m_BackColor = 0;
    qint32 m_boxHandle = 0;
    void initPassThrough();
    // Fails with the given error while the host is being designed.
    void requireRunMode(int error) const;
    void applyFont();
    void applySelectionVisibility();
    // Lengths of the comment and string characters, taken at the start of each line.
    qint16 CommentCharLen = 0;
    qint16 StringCharLen = 0;
    // Working state of the colouring: prepared word lookup, line buffers, the spans of the
    // changes being reported (innermost last).
    std::shared_ptr<ColorizerState> m_colorizer;
    // (further instance state)
};
