/*
 * Joins the constant word lists into the completion list and hands the syntax editor its lists
 * whole, blanks included.
 */
#include "app/Keywords.h"

#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QString>

namespace Keywords {

QStringList buildCompletionWords()
{
    const QString joined = QLatin1String(EventKeywords) + QLatin1String(CommandKeywords)
                           + QLatin1String(AccumKeywords) + QLatin1String(WaitRandomKeywords)
                           + QLatin1String(StateKeywords);
    // Two blanks meet where one list ends and the next begins, so "spawn " before " setglobalfog"
    // leaves an empty entry; StateKeywords has no leading blank, so "random" and "invisible"
    // become neighbours.
    return joined.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

} // namespace Keywords

void applyScriptLanguage(VEXA_RTBSyntax &editor)
{
    editor.setSyntax_CommentChar(QStringLiteral("//"));
    editor.setSyntax_StringChar(QStringLiteral("\""));
    editor.setSyntax_Delimiter(QStringLiteral(" "));
    editor.setSyntax_Operators(QString::fromLatin1(Keywords::AccumKeywords));
    editor.setSyntax_LogicalOperators(QString::fromLatin1(Keywords::WaitRandomKeywords));
    editor.setSyntax_ReservedWords(QString::fromLatin1(Keywords::EventKeywords));
    editor.setSyntax_ProceduresORFunctions(QString::fromLatin1(Keywords::CommandKeywords));
}
