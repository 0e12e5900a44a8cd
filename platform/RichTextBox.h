#pragma once
// A rich-text edit box in the manner of the Windows RichTextBox, over a QTextDocument shown in a
// QPlainTextEdit. The box holds its view and its document privately: the layers above see only the
// members below, in CR LF positions.
//
// Positions are those of the Windows box: a line break is the two characters CR LF and counts as two
// positions, both in SelStart/SelLength and in Text. Inside the document a line break is a block
// separator (one position), so "model" position = document position + block number. No caret or
// selection end rests between a CR and its LF: such a position snaps to just before the CR.
// Positions and lengths given to the box are clamped to the text, never an error.
//
// Every edit, typed or made by code, runs through one pipeline: the box makes the change, then
// reports the caret move (SelChange) and then the change (Change), synchronously, before the call
// that made the edit returns. An edit made inside a handler gets reports of its own. Writing an
// empty text over an empty selection is no change and reports nothing. Format-only changes
// (colouring) report no Change.
//
// Keys are handled by the box itself: KeyDown (virtual-key code and Shift bits 1 Shift, 2 Ctrl,
// 4 Alt), KeyPress (character code) and KeyUp go to the listener, whose arguments are passed by
// reference; a code set to 0 cancels the key, a changed code is honoured.

#include "platform/GapText.h"

#include <QString>
#include <QWidget>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QPlainTextEdit;
class QScrollBar;
class QTextCursor;
class QTextDocument;
class QPrinter;
class QTextBlock;
class QTextFragment;

// Virtual-key codes used by the editor and its host.
namespace vk {
enum : int {
    Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32,
    Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
    Insert = 45, Delete = 46, F1 = 112
};
}
// Modifier bits of key and mouse events.
namespace shiftbits {
enum : int { Shift = 1, Ctrl = 2, Alt = 4 };
}

// The events of the box, delivered to its one listener (the editor control).
class RichTextBoxEvents
{
public:
    virtual ~RichTextBoxEvents() = default;
    virtual void rtbChange() {}
    virtual void rtbSelChange() {}
    virtual void rtbKeyDown(int &keyCode, int &shift) { Q_UNUSED(keyCode) Q_UNUSED(shift) }
    virtual void rtbKeyUp(int &keyCode, int &shift) { Q_UNUSED(keyCode) Q_UNUSED(shift) }
    virtual void rtbKeyPress(int &keyAscii) { Q_UNUSED(keyAscii) }
    virtual void rtbClick() {}
    virtual void rtbDblClick() {}
    virtual void rtbMouseDown(int button, int shift, float x, float y) { Q_UNUSED(button) Q_UNUSED(shift) Q_UNUSED(x) Q_UNUSED(y) }
    virtual void rtbMouseMove(int button, int shift, float x, float y) { Q_UNUSED(button) Q_UNUSED(shift) Q_UNUSED(x) Q_UNUSED(y) }
    virtual void rtbMouseUp(int button, int shift, float x, float y) { Q_UNUSED(button) Q_UNUSED(shift) Q_UNUSED(x) Q_UNUSED(y) }
};

// One edit of the text, in CR LF positions: at `start`, `removed` gave way to `inserted`. An edit
// that leaves the text as it was (a format-only change, a text written over the same text) has
// both empty.
struct EditSpan {
    int start = 0;
    QString removed;
    QString inserted;
    bool changesText() const { return !removed.isEmpty() || !inserted.isEmpty(); }
};

class RichTextBox : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    void setListener(RichTextBoxEvents *listener) { m_listener = listener; }

    // ---- Text and selection, in CR LF positions ----
    QString text() const;                 // lines end in CR LF
    void setText(const QString &text);    // caret to 0; reports SelChange (if it moved) and Change
    int textLength() const;               // length of text() without building it
    QString textMid(int start, int length) const; // a piece of text(), without building it

    int selStart() const;
    int selLength() const;
    QString selText() const;
    void setSelStart(int pos);            // caret at pos, nothing selected
    void setSelLength(int length);        // selects from SelStart
    // Like setSelLength, but an end between a CR and its LF stays there: the selection takes in the
    // CR (SelLength and SelText count it). The line break cannot be split, so writing over such a
    // selection keeps it. Any other selection change ends it.
    void setSelLengthKeepingCr(int length);
    void setSelText(const QString &text); // replaces the selection; caret after the new text

    // The most characters typing or pasting may bring the text to (0: no limit). Code is not limited.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int n) { m_maxLength = qMax(0, n); }

    // The selection with its direction, for code that must put it back exactly.
    struct Selection {
        int anchor = 0;
        int position = 0;
    };
    Selection selection() const;
    void setSelection(const Selection &sel);

    // The edit behind the Change being reported. While a Change handler runs it is the edit that
    // report is about, also after edits made inside the handler have had their own reports; outside
    // any report it is the last edit made. Cheap: the texts are shared, not copied.
    const EditSpan &lastEdit() const { return m_lastEdit; }
    // The same edit as lengths: where it starts, how many positions it removed and added.
    struct ChangeSpan {
        int start = 0;
        int removed = 0;
        int added = 0;
    };
    ChangeSpan lastChange() const
    {
        return {m_lastEdit.start, int(m_lastEdit.removed.size()), int(m_lastEdit.inserted.size())};
    }

    // ---- Lines (paragraphs ending in CR LF), 0-based ----
    int lineCount() const;
    int lineFromChar(int pos) const;      // line holding pos (clamped)
    int lineStart(int line) const;        // position of the line's first character (-1 past the end)
    int lineLength(int line) const;       // without its CR LF (-1 past the end)
    QString lineText(int line) const;     // without its CR LF

    // ---- Foreground colours ----
    // The colour a stretch of a line shows: `length` characters of one format; colour is the
    // format's own foreground (a QRgb), or -1 when it has none of its own.
    struct ShownColour {
        int length;
        qint64 colour;
    };
    // The colours the characters of a line show (the pieces add up to the line's length).
    std::vector<ShownColour> shownForeground(int line) const;
    // One line as readLines hands it over: its number, its CR LF start position, its text (without
    // its line break) and the colours it shows.
    struct LineRead {
        int line;
        int start;
        QStringView text;
        const std::vector<ShownColour> &shown;
    };
    // Hands the lines first..last (limited to the text) to `visit` one after the other.
    void readLines(int first, int last, const std::function<void(const LineRead &)> &visit) const;
    // A foreground colour for a range of CR LF positions (a range over a line break colours it).
    struct ColourRun {
        int start;
        int length;
        QRgb colour;
    };
    // Gives the ranges their foreground colours in one batch, in order (a later run covers an
    // earlier one), without a change report and without moving the caret or the selection.
    void applyForeground(const std::vector<ColourRun> &runs);
    // Called before the box reads or sets the formats of its text for a caller (the selection's
    // formats, RTF, printing, shownForeground), so that colouring still to be done is finished
    // first. The colouring's own readLines and applyForeground do not call it.
    void setBeforeFormatAccess(std::function<void()> f) { m_beforeFormatAccess = std::move(f); }
    // Called when other lines may come into view (the view scrolled) and before the view paints,
    // so that colouring still to be done for the lines in view is done before they are shown.
    void setBeforeShowLines(std::function<void()> f) { m_beforeShowLines = std::move(f); }
    // The lines the view shows, at least in part (first, last): an estimate from the view's height
    // that may take in a few lines more.
    std::pair<int, int> visibleLines() const;

    // ---- Characters, caret and view ----
    QChar charAt(int pos) const;          // the character at a CR LF position (null outside)
    // Where the caret before position pos stands, in the view's pixels.
    QRect caretRect(int pos) const;
    // Where the view (the origin of caretRect) lies inside the box, in pixels.
    QPoint viewOrigin() const;
    // Scrolls the view by lines (negative: up), within its range.
    void scrollLines(int lines);
    // The text's font; tab stops stay every half inch.
    QFont textFont() const;
    void setTextFont(const QFont &font);
    void setBorder(bool on);
    bool hasBorder() const;
    // Locked: the text can be selected and copied, not changed.
    bool locked() const;
    void setLocked(bool on);
    void setViewCursor(const QCursor &cursor);
    void setVerbMenu(bool on);            // the box's own context menu
    void refresh();                       // repaints at once

    // ---- Formats of the selection, RTF, printing ----
    enum class SelFormat {
        Alignment, Bold, Italic, Strikethru, Underline, Bullet, BulletIndent, CharOffset, TabCount,
        Color, HangingIndent, Indent, RightIndent, Protected
    };
    // The value shared by the selection (at the caret: the caret's), null when it differs.
    QVariant selFormat(SelFormat what) const;
    // Sets the value on the selection without a change report; false when the value is refused.
    bool setSelFormat(SelFormat what, const QVariant &value);
    QVariant selTab(int index) const;     // null when the stops differ or the index is outside
    bool setSelTab(int index, int twips); // false: index outside the possible stops
    // The whole text, or the selection, as RTF.
    QByteArray rtf() const;
    QByteArray selRtf() const;
    // Replaces the whole text by RTF (or plain Windows-1252 text); reported like setText.
    void setRtf(const QByteArray &rtfText);
    // Replaces the selection by RTF; reported like setSelText.
    void setSelRtf(const QByteArray &rtfText);
    // Replaces the whole text, formats dropped; reported like setText but keeps nothing of the old
    // formats (the way a file is loaded).
    void loadPlainText(const QString &text);
    // Prints the selection, or the whole text when nothing is selected.
    void print(QPrinter *printer) const;

    // The scroll position of the view (horizontal, vertical), to be put back exactly.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &pos);

    // ---- Position mapping between CR LF positions and document positions ----
    int toDocPos(int pos) const;          // clamps and snaps
    int toModelPos(int docPos) const;

    // ---- Redraw off and on (nesting) ----
    // While a RedrawOff guard lives, the box does not repaint; it repaints once when the last
    // guard ends, also when the work inside failed.
    class RedrawOff
    {
    public:
        explicit RedrawOff(RichTextBox *box);
        ~RedrawOff();
        RedrawOff(const RedrawOff &) = delete;
        RedrawOff &operator=(const RedrawOff &) = delete;
    private:
        RichTextBox *m_box;
    };
    bool redrawOn() const { return m_redrawOffDepth == 0; }

    // ---- Quiet work: format changes that are not reported as changes ----
    // While a QuietScope lives, document changes made through other cursors report nothing.
    // Only format changes belong inside one; text edits go through setSelText / setText.
    class QuietScope
    {
    public:
        explicit QuietScope(RichTextBox *box);
        ~QuietScope();
        QuietScope(const QuietScope &) = delete;
        QuietScope &operator=(const QuietScope &) = delete;
    private:
        RichTextBox *m_box;
    };

    // Line ends of any kind (CR LF, lone CR, lone LF, U+2028, U+2029, and U+FDD0 and U+FDD1, which
    // the document takes as paragraph breaks) made CR LF.
    static QString normalizeLineEnds(const QString &text);

    // The Shift bits (1 Shift, 2 Ctrl, 4 Alt) of Qt's modifiers.
    static int shiftFromQt(Qt::KeyboardModifiers mods);

    // Pastes the given text as typed text would be (used by the host's paste command).
    void insertPlainText(const QString &text) { setSelText(text); }

protected:
    // Keys sent to the box itself are handled as those that reach its view.
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class RedrawOff;
    friend class QuietScope;
    friend struct RichTextBoxProbe; // the box's own tests look inside
    class View;
    friend class View;
    View *m_view = nullptr;

    // The view's and the document's members the box works with.
    QTextDocument *document() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &c);
    QRect cursorRect(const QTextCursor &c) const;
    QWidget *viewport() const;
    bool isReadOnly() const;
    void ensureCursorVisible();
    QScrollBar *horizontalScrollBar() const;
    QScrollBar *verticalScrollBar() const;
    QTextCursor cursorForPosition(const QPoint &pos) const;

    // Replaces the selection through `edit`, which works on a cursor holding the selection (for
    // rich content); reported like setSelText. The caret ends where the cursor ends.
    void editSelection(const std::function<void(QTextCursor &)> &edit);
    // Replaces the whole text through `edit` on an emptied document; the caret goes to 0 and the
    // change is reported like setText.
    void replaceAll(const std::function<void(QTextCursor &)> &edit);

    // The view's events.
    bool viewEvent(QEvent *e);
    void viewKeyPress(QKeyEvent *e);
    void viewKeyRelease(QKeyEvent *e);
    void viewInputMethod(QInputMethodEvent *e);
    void viewMousePress(QMouseEvent *e);
    void viewMouseMove(QMouseEvent *e);
    void viewMouseRelease(QMouseEvent *e);
    void viewMouseDoubleClick(QMouseEvent *e);
    void viewDrop(QDropEvent *e);
    bool canInsertFromMimeData(const QMimeData *source) const;
    void insertFromMimeData(const QMimeData *source);
    QMimeData *createMimeDataFromSelection() const;

    void onCursorMoved();
    void onContentsChange(int from, int removed, int added);
    void onTextChanged();

    // Reports the selection if it differs from the one last reported.
    void reportSelection();
    // Reports the edit (selection first, then the Change).
    void reportEdit(EditSpan edit);
    // Replaces the CR LF range [from, to) by text (already CR LF) through the pipeline, leaves the
    // selection at anchor..position (CR LF positions in the new text) and reports the edit.
    void replaceRange(int from, int to, const QString &text, int anchor, int position);
    // The CR LF text of the document range [docFrom, docTo).
    QString docRangeText(int docFrom, int docTo) const;

    // The default work of the box for a key that its listener left in place.
    void defaultKeyDown(int keyCode, int shift, QKeyEvent *original, bool changed);
    // Each character raises KeyPress and is typed as the listener leaves it.
    void typeCharacters(const QString &chars, int shift);
    void typeCharacter(int keyAscii, int shift);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    void deleteFromCaret(int move); // a QTextCursor::MoveOperation
    void replaceDocRange(int docFrom, int docTo, const QString &text);

    // Selection end in document positions, with CR LF snapping.
    // crTail: the selection (anchor before position) ends between the CR and the LF after it.
    void setDocSelection(int docAnchor, int docPosition, bool crTail = false);
    bool isBetweenCrLf(int pos) const;
    bool endsAfterCr() const;

    static int keyCodeFromQt(const QKeyEvent *e);
    static float twips(qreal px);

    RichTextBoxEvents *m_listener = nullptr;
    std::function<void()> m_beforeFormatAccess;
    std::function<void()> m_beforeShowLines;
    void beforeShowLines()
    {
        if (m_beforeShowLines)
            m_beforeShowLines();
    }
    void beforeFormatAccess() const
    {
        if (m_beforeFormatAccess)
            m_beforeFormatAccess();
    }
    int m_quietDepth = 0;        // > 0: document signals are ours (edits in progress, formats)
    int m_redrawOffDepth = 0;
    // A change made outside the pipeline (Qt's own edits, such as the removal after a text was
    // dragged to another widget), reported once the widget has finished it.
    bool m_externalPending = false;
    bool m_externalMerged = false;  // more than one such change before the report
    EditSpan m_externalEdit;
    QString m_externalBase;          // the text before the first of them
    int m_reportedStart = 0;     // last reported selection (CR LF positions)
    int m_reportedEnd = 0;
    EditSpan m_lastEdit;
    int m_changeDepth = 0;       // Change handlers running
    quint64 m_editCount = 0;     // text changes so far
    // A selection set to end between a CR and its LF, valid while the selection and text are the
    // ones it was set on.
    struct CrTail {
        int docAnchor = -1;
        int docPosition = -1;
        quint64 edits = 0;
    };
    CrTail m_crTail;
    // The foreground each character format of the document shows, by format index (-2: not looked
    // up yet, -1: none of its own). A document's formats keep their index until it is emptied.
    mutable std::vector<qint64> m_shownByFormat;
    qint64 shownOfFragment(const QTextFragment &f) const;
    // While every character of the document has one character format (a text just set, before
    // any change to it), the colour that format shows; kShownMixed otherwise. A block's colours
    // are then known without walking its fragments. Any change of the document ends it.
    static constexpr qint64 kShownMixed = -3;
    qint64 m_uniformShown = kShownMixed;
    void noteUniformFormat();
    // Colours given in large batches are held by the blocks they fall in and drawn through the
    // blocks' layouts, not written into the document's character formats (which costs far more).
    // They are written into the document (settled) before anything reads or changes the formats or
    // the text there. m_colourOverlay: some block may hold such colours.
    mutable bool m_colourOverlay = false;
    void settleColours(int docFrom, int docTo) const;
    void settleAllColours() const;
    void settleSelectionColours() const;
    void shownOfBlock(const QTextBlock &block, std::vector<ShownColour> &out) const;
    bool m_pressInside = false;
    // The data of a drag that started in this box, while that drag runs.
    mutable const QMimeData *m_ownDrag = nullptr;
    bool m_inMouseMove = false;
    int m_maxLength = 0;
    // The text with CR LF line breaks, kept equal to the document's by every edit. Typing edits
    // it where the last edit was, so it keeps a gap there (no whole-text move per keystroke).
    GapText m_text;
    bool m_mirrorEdit = false; // a pipeline edit, whose change the copy follows by itself

    // Text that typing may insert over the selection (or over `replaced` positions) without
    // passing the length limit.
    QString limitedForInput(const QString &text, int replaced = -1) const;
};
