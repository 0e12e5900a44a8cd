#pragma once

#include <QString>
#include <QStringList>

// Line ends as text arrives from files, the clipboard and drops: CR LF, a lone CR and a lone LF
// each end one line, and so do the characters that Qt's document and layout take as a paragraph
// or line separator (U+2028, U+2029 and the document's frame markers U+FDD0, U+FDD1).
namespace lineends {

// The text with every line end made sep.
QString unify(const QString &text, const QString &sep);

// The lines of the text, without their ends: n line ends give n + 1 lines (the last one empty
// when the text ends with a line end).
QStringList split(const QString &text);

} // namespace lineends
