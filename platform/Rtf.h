#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Rich Text Format over QTextDocument, with the formats of RichFormat.h.
//
// Text is Windows-1252 (\ansicpg1252): characters of the code page are
// written as \'hh, all others as \uN? (UTF-16 code units, N negative above
// 32767). Character formats: \cf \b \i \ul \strike \up \dn (half points, i.e.
// offsets in steps of 10 twips) \fs (half points) \f. Paragraph formats:
// \pard \li \fi \ri \ql \qr \qc \qj \tx and bullets as
// {\*\pn\pnlvlblt\pnindentN{\pntxtb\'95}} with {\pntext\'95\tab} before the
// text of each bulleted paragraph.
//
// Paragraph marks: each paragraph separator inside a written range becomes
// \par; a range that is the whole document also ends in \par, the mark of
// the last paragraph, as the Windows rich-text box writes it. read() takes a
// final \par with nothing after it as that mark, so whole documents round
// trip exactly; insert() makes every \par a paragraph break.
namespace rtf {

// The range [from, to) of doc in document positions; to = -1 means the end.
// Out-of-range values are clamped, a reversed range is swapped.
QByteArray write(const QTextDocument &doc, int from = 0, int to = -1);

// Replaces out's contents (one undo step). Input that does not start with
// "{\rtf" is plain Windows-1252 text whose CR LF, CR and LF end paragraphs.
// Damaged RTF is read as far as it goes: unknown and \* destinations are
// skipped, nesting deeper than an internal cap skips the inner groups, a
// missing closing brace ends the document at the end of the input.
// Returns false when the input was damaged in such a way (or out is null);
// the contents are replaced in every case but the last.
bool read(const QByteArray &rtfText, QTextDocument *out);

// Replaces the cursor's selection with the text (RTF or plain, as read()),
// leaving the cursor after it. Paragraph formats go to each paragraph ended
// by a \par; the text after the last \par joins the paragraph it lands in and
// keeps that paragraph's format. Plain text takes the cursor's character
// format. Returns as read().
bool insert(const QByteArray &rtfText, QTextCursor &cursor);

} // namespace rtf
