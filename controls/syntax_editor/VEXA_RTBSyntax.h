#pragma once
// The syntax editor control: a thin shell around one rich-text box (`rtb`) that fills the control.
// It relays the box's events to its host, handles the clipboard and undo shortcuts itself, inserts
// TAB characters, colours the script's syntax, and offers line-wise editing commands and text
// queries. The host drives it only through its public members.

#include "controls/syntax_editor/EditorHost.h"
#include "platform/RichTextBox.h"

#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <QWidget>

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

    // The inner box (for the control's own parts and for tests).
    RichTextBox *box() const { return rtb; }

    // ---- Colouring ----
    void ReColorize();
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
    // (members of the line-wise commands)

    // ---- Text queries and script analysis ----
    // (members of the text queries)

    // ---- Pass-through members of the inner box ----
    QString Text() const;
    void setText(const QString &New_Text);
    int SelStart() const;
    void setSelStart(int New_SelStart);
    int SelLength() const;
    void setSelLength(int New_SelLength);
    QString SelText() const;
    void setSelText(const QString &New_SelText);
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
    class ColorizingScope;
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
    bool ColorizeLines(int firstLine, int lastLine);
    // Scans one line (its text and box position) into runs.
    void ColorizeLine(QStringView line, int lineStart);
    int GetSyntaxType(QStringView word);
    void SetSyntaxColor(int syntaxType, int start, int length);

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
    // Lengths of the comment and string characters, taken at the start of each line.
    qint16 CommentCharLen = 0;
    qint16 StringCharLen = 0;
    // Working state of the colouring: prepared word lookup, line buffers, the spans of the
    // changes being reported (innermost last).
    std::shared_ptr<ColorizerState> m_colorizer;
    // (further instance state)
};
