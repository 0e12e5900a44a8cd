/*
 * Holds the settings that ColorizeLines reads when it colours the text of the box: word lists,
 * delimiter, string and comment characters, and one colour for each class of text. The two kinds
 * take effect by different paths. Lists and characters are compiled into word rules, which
 * ColorizeLines rebuilds when it finds them marked stale, while colours are read afresh on every
 * call. After a write, text already coloured keeps its look until its lines are coloured again, by
 * an edit that touches them or by ReColorize for the whole text.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

// The colouring properties: a write stores the value and reports it; it does not recolour.
// Writing a word list, the delimiter or the string or comment characters drops the prepared word
// lookup; the next colouring prepares it again.

QString VEXA_RTBSyntax::Syntax_ReservedWords() const
{
    return m_Syntax_ReservedWords;
}

// The new value is not compared with the old one, so writing the same list again still costs a
// rebuild of the rules and a report.
void VEXA_RTBSyntax::setSyntax_ReservedWords(const QString &New_Syntax_ReservedWords)
{
    m_Syntax_ReservedWords = New_Syntax_ReservedWords;
    // Comes after the store and before the report, so that any colouring started from the report
    // already rebuilds the rules from the new list.
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_ReservedWords"));
}

QString VEXA_RTBSyntax::Syntax_ProceduresORFunctions() const
{
    return m_Syntax_ProceduresORFunctions;
}

void VEXA_RTBSyntax::setSyntax_ProceduresORFunctions(const QString &New_Syntax_ProceduresORFunctions)
{
    m_Syntax_ProceduresORFunctions = New_Syntax_ProceduresORFunctions;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_ProceduresORFunctions"));
}

QString VEXA_RTBSyntax::Syntax_Delimiter() const
{
    return m_Syntax_Delimiter;
}

void VEXA_RTBSyntax::setSyntax_Delimiter(const QString &New_Syntax_Delimiter)
{
    m_Syntax_Delimiter = New_Syntax_Delimiter;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_Delimiter"));
}

QVariant VEXA_RTBSyntax::Syntax_LogicalOperators() const
{
    return m_Syntax_LogicalOperators;
}

// The variant is kept and returned as it was given; variantListText turns it into text only when
// ColorizeLines rebuilds the rules.
void VEXA_RTBSyntax::setSyntax_LogicalOperators(const QVariant &New_Syntax_LogicalOperators)
{
    m_Syntax_LogicalOperators = New_Syntax_LogicalOperators;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_LogicalOperators"));
}

QVariant VEXA_RTBSyntax::Syntax_Operators() const
{
    return m_Syntax_Operators;
}

void VEXA_RTBSyntax::setSyntax_Operators(const QVariant &New_Syntax_Operators)
{
    m_Syntax_Operators = New_Syntax_Operators;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_Operators"));
}

QVariant VEXA_RTBSyntax::Syntax_Objects() const
{
    return m_Syntax_Objects;
}

void VEXA_RTBSyntax::setSyntax_Objects(const QVariant &New_Syntax_Objects)
{
    m_Syntax_Objects = New_Syntax_Objects;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_Objects"));
}

QString VEXA_RTBSyntax::Syntax_Constants() const
{
    return m_Syntax_Constants;
}

void VEXA_RTBSyntax::setSyntax_Constants(const QString &New_Syntax_Constants)
{
    m_Syntax_Constants = New_Syntax_Constants;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_Constants"));
}

quint32 VEXA_RTBSyntax::ColorOf_Comments() const
{
    return m_ColorOf_Comments;
}

void VEXA_RTBSyntax::setColorOf_Comments(quint32 New_ColorOf_Comments)
{
    m_ColorOf_Comments = New_ColorOf_Comments;
    PropertyChanged(QStringLiteral("ColorOf_Comments"));
}

quint32 VEXA_RTBSyntax::ColorOf_ReservedWords() const
{
    return m_ColorOf_ReservedWords;
}

void VEXA_RTBSyntax::setColorOf_ReservedWords(quint32 New_ColorOf_ReservedWords)
{
    m_ColorOf_ReservedWords = New_ColorOf_ReservedWords;
    PropertyChanged(QStringLiteral("ColorOf_ReservedWords"));
}

quint32 VEXA_RTBSyntax::ColorOf_ProceduresORFunctions() const
{
    return m_ColorOf_ProceduresORFunctions;
}

void VEXA_RTBSyntax::setColorOf_ProceduresORFunctions(quint32 New_ColorOf_ProceduresORFunctions)
{
    m_ColorOf_ProceduresORFunctions = New_ColorOf_ProceduresORFunctions;
    PropertyChanged(QStringLiteral("ColorOf_ProceduresORFunctions"));
}

quint32 VEXA_RTBSyntax::ColorOf_LogicalOperators() const
{
    return m_ColorOf_LogicalOperators;
}

// A system colour that cannot be resolved is still stored and returned unchanged; ColorizeLines
// puts the palette's text colour in its place while colouring.
void VEXA_RTBSyntax::setColorOf_LogicalOperators(quint32 New_ColorOf_LogicalOperators)
{
    m_ColorOf_LogicalOperators = New_ColorOf_LogicalOperators;
    PropertyChanged(QStringLiteral("ColorOf_LogicalOperators"));
}

quint32 VEXA_RTBSyntax::ColorOf_Operators() const
{
    return m_ColorOf_Operators;
}

void VEXA_RTBSyntax::setColorOf_Operators(quint32 New_ColorOf_Operators)
{
    m_ColorOf_Operators = New_ColorOf_Operators;
    PropertyChanged(QStringLiteral("ColorOf_Operators"));
}

quint32 VEXA_RTBSyntax::ColorOf_Objects() const
{
    return m_ColorOf_Objects;
}

void VEXA_RTBSyntax::setColorOf_Objects(quint32 New_ColorOf_Objects)
{
    m_ColorOf_Objects = New_ColorOf_Objects;
    PropertyChanged(QStringLiteral("ColorOf_Objects"));
}

quint32 VEXA_RTBSyntax::ColorOf_Constants() const
{
    return m_ColorOf_Constants;
}

void VEXA_RTBSyntax::setColorOf_Constants(quint32 New_ColorOf_Constants)
{
    m_ColorOf_Constants = New_ColorOf_Constants;
    PropertyChanged(QStringLiteral("ColorOf_Constants"));
}

quint32 VEXA_RTBSyntax::ColorOf_Strings() const
{
    return m_ColorOf_Strings;
}

void VEXA_RTBSyntax::setColorOf_Strings(quint32 New_ColorOf_Strings)
{
    m_ColorOf_Strings = New_ColorOf_Strings;
    PropertyChanged(QStringLiteral("ColorOf_Strings"));
}

quint32 VEXA_RTBSyntax::ColorOf_Normal() const
{
    return m_ColorOf_Normal;
}

// This colour also steers how a large range is coloured. When the text looks uncoloured and few
// enough runs need another colour, ColorizeLines paints the whole range in this one first: 60 such
// runs out of 100 qualify, since 60 * 10 is less than 100 * 7.
void VEXA_RTBSyntax::setColorOf_Normal(quint32 New_ColorOf_Normal)
{
    m_ColorOf_Normal = New_ColorOf_Normal;
    PropertyChanged(QStringLiteral("ColorOf_Normal"));
}

QString VEXA_RTBSyntax::Syntax_StringChar() const
{
    return m_Syntax_StringChar;
}

void VEXA_RTBSyntax::setSyntax_StringChar(const QString &New_Syntax_StringChar)
{
    m_Syntax_StringChar = New_Syntax_StringChar;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_StringChar"));
}

QString VEXA_RTBSyntax::Syntax_CommentChar() const
{
    return m_Syntax_CommentChar;
}

// CommentCharLen is not updated here but at the next ColorizeLines, so until then it still holds
// the length of the earlier value. StringCharLen follows Syntax_StringChar in the same way.
void VEXA_RTBSyntax::setSyntax_CommentChar(const QString &New_Syntax_CommentChar)
{
    m_Syntax_CommentChar = New_Syntax_CommentChar;
    invalidateWordLookup();
    PropertyChanged(QStringLiteral("Syntax_CommentChar"));
}

