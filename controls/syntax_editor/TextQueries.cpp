/*
 * Answers questions about the text box `rtb`: line and caret positions, script block starts, brace
 * balance and register use. The text is fetched afresh for each analysis, so no result is cached
 * between calls. Line numbers need care, because the box counts from 0 while GetCurrentLine counts
 * from 1, and GetLineText converts back. The array helpers at the end work only on what the caller
 * passes in and change it in place.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

// Questions about the text and the caret, and the script analysis (script blocks, braces,
// globalaccum registers). Nothing here changes the text.

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

// ---- Helpers --------------------------------------------------------------------------------

int VEXA_RTBSyntax::LineIndex(int line) const
{
    // -1 stands for the line holding the start of the selection; other values go to the box as
    // 0-based line numbers.
    if (line == -1)
        line = rtb->lineFromChar(rtb->selStart());
    return rtb->lineStart(line);
}

QChar VEXA_RTBSyntax::CharAt(int pos) const
{
    return rtb->charAt(pos);
}

// The upper limit is the text length itself, not one less, because the caret may stand behind the
// last character.
int VEXA_RTBSyntax::ClampPos(int pos) const
{
    return qBound(0, pos, rtb->textLength());
}

// ---- Packed values and positions ------------------------------------------------------------

qint16 VEXA_RTBSyntax::LoWord(qint32 DWord)
{
    // The result is signed: for 0x0001FFFF the low word is -1 and the high word is 1.
    return qint16(quint16(quint32(DWord) & 0xFFFFu));
}

qint16 VEXA_RTBSyntax::HiWord(qint32 DWord)
{
    // Shifting the unsigned value keeps copies of the sign bit out of the result.
    return qint16(quint16(quint32(DWord) >> 16));
}

QVariant VEXA_RTBSyntax::GetPosFromChar(qint32 lSelStart) const
{
    const QRect r = rtb->caretRect(lSelStart);
    // Top goes into the high word and left into the low word: left 5 and top 20 give 20 * 65536 +
    // 5 = 1310725. Each passes through 16 unsigned bits first, so a negative left cannot spill
    // into the top half. HiWord and LoWord recover the signed values.
    const quint32 packed = (quint32(quint16(qint16(r.top()))) << 16) | quint32(quint16(qint16(r.left())));
    return QVariant(qint32(packed));
}

QPoint VEXA_RTBSyntax::ViewOrigin() const
{
    // mapTo requires this control to be an ancestor of the box.
    return rtb->mapTo(this, rtb->viewOrigin());
}

// ---- Script analysis ------------------------------------------------------------------------

qint32 VEXA_RTBSyntax::GoToScriptBlock(const QString &ScriptBlockName) const
{
    // An empty name would match at offset 0 and be reported as found.
    if (ScriptBlockName.isEmpty())
        return -1;
    const QString text = rtb->text();
    // Accepts a match only at the start of the text or right after a line feed or null character,
    // and returns its 1-based position. Searching for "a" in "ba", line feed, "a" rejects offset 1
    // and returns 4 for offset 3.
    for (qsizetype at = text.indexOf(ScriptBlockName, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(ScriptBlockName, at + 1, Qt::CaseSensitive)) {
        if (at == 0)
            return 1;
        const QChar before = text.at(at - 1);
        if (before == QChar(10) || before == QChar(0))
            return qint32(at + 1);
    }
    return -1;
}

QString VEXA_RTBSyntax::AccumCount(const QString &ScriptBlockName) const
{
    Q_UNUSED(ScriptBlockName)
    if (rtb->text().contains(QLatin1String("accum"), Qt::CaseSensitive))
        return QStringLiteral("Accums in use in current scriptblock:") + CrLf + CrLf;
    return QStringLiteral("No accums in use in current scriptblock.");
}

QString VEXA_RTBSyntax::GlobalAccumCount()
{
    static const QString word = QStringLiteral("globalaccum");
    const QString text = rtb->text();
    qsizetype at = text.indexOf(word, 0, Qt::CaseSensitive);
    if (at < 0)
        return QStringLiteral("No globalaccums in use.");

    // The register of each occurrence: the one character two places after the word (the character
    // right after it, normally a blank, is skipped); anything but a digit reads as 0.
    QList<qint16> found;
    for (; at >= 0; at = text.indexOf(word, at + 1, Qt::CaseSensitive)) {
        // The word has 11 characters, so in "globalaccum 3" at offset 0 the digit is at offset 12.
        // An occurrence too close to the end of the text keeps 0.
        const qsizetype digitAt = at + word.size() + 1;
        qint16 n = 0;
        if (digitAt < text.size()) {
            const QChar c = text.at(digitAt);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                n = qint16(c.unicode() - '0');
        }
        found.append(n);
    }

    // The host's sorted list puts equal numbers next to each other; each is reported once.
    SimpleSortedList ownList;
    // With a host, its List3 serves as the work list: its old contents are lost and the new
    // entries stay in it afterwards. Without one, the local list is used.
    SortedTextList &list = m_host ? m_host->List3() : ownList;
    list.Clear();
    for (qint16 n : std::as_const(found))
        list.AddItem(QString::number(n));
    QList<qint32> kept;
    QString previous;
    const int count = list.ListCount();
    for (int i = 0; i < count; ++i) {
        const QString entry = list.List(i);
        // Comparing with the previous entry is enough only because the list is sorted. Entries 0,
        // 3, 3 leave 0 and 3.
        if (i == 0 || entry != previous) {
            kept.append(entry.toInt());
            previous = entry;
        }
    }

    QString report = QStringLiteral("Globalaccums in use:") + CrLf + CrLf + QChar(9);
    for (qint32 n : std::as_const(kept))
        report += QStringLiteral("globalaccum ") + QString::number(n) + CrLf + QChar(9);
    return report;
}

qint32 VEXA_RTBSyntax::CountBlocks() const
{
    qint32 balance = 0;
    const QString text = rtb->text();
    // Positive means more opening than closing braces: "{ { }" gives 1. Only the totals count, so
    // "} {" gives 0.
    balance += qint32(text.count(QLatin1Char('{'))) - qint32(text.count(QLatin1Char('}')));
    return balance;
}

// ---- Arrays ---------------------------------------------------------------------------------

qint32 VEXA_RTBSyntax::FilterDuplicates(QVariantList &arr)
{
    // Keeps the first of several equal texts, ignoring case, and moves the kept elements forward.
    // The list keeps its size, with emptied elements at the end: "If", "if", "Then" becomes "If",
    // "Then", empty, and 1 is returned.
    qint32 removed = 0;
    QSet<QString> seen;
    for (qsizetype i = 0; i < arr.size(); ++i) {
        const QVariant &v = arr.at(i);
        // An empty element reads as the empty text; lists, maps and the like have no text form.
        const bool hasText = !v.isValid() || v.canConvert<QString>();
        const QString key = hasText && v.isValid() ? v.toString().toCaseFolded() : QString();
        if (!hasText || seen.contains(key)) {
            arr[i] = QVariant();
            ++removed;
            continue;
        }
        seen.insert(key);
        if (removed != 0) {
            // `removed` is also the distance to move, since that many places before this one have
            // been freed.
            arr[i - removed] = arr.at(i);
            arr[i] = QVariant();
        }
    }
    return removed;
}

qint32 VEXA_RTBSyntax::FilterDuplicates(QVariant &arr)
{
    if (!arr.canConvert<QVariantList>())
        return 0;
    // Works on a copy and stores it back, so the variant holds a QVariantList afterwards even if
    // it held another kind of list.
    QVariantList list = arr.toList();
    const qint32 removed = FilterDuplicates(list);
    arr = list;
    return removed;
}

void VEXA_RTBSyntax::QuickSortLong(QList<qint32> &plngArray, qint32 plngLeft, qint32 plngRight)
{
    const qint32 upper = qint32(qMin<qsizetype>(plngArray.size(), std::numeric_limits<qint32>::max())) - 1;
    if (upper < 1)
        return;
    // A right bound of 0 asks for the whole array and overrides the left bound too.
    if (plngRight == 0) {
        plngLeft = 0;
        plngRight = upper;
    }
    qint32 left = qMax<qint32>(plngLeft, 0);
    qint32 right = qMin(plngRight, upper);
    // Partition, then sort the smaller part by recursion and the larger one in this loop, so the
    // depth of the recursion stays logarithmic.
    while (left < right) {
        // The pivot is copied by value, because the swaps below may move the element it came from.
        const qint32 pivot = plngArray.at(left + (right - left) / 2);
        qint32 i = left;
        qint32 j = right;
        do {
            while (plngArray.at(i) < pivot && i < right)
                ++i;
            while (pivot < plngArray.at(j) && j > left)
                --j;
            if (i <= j) {
                std::swap(plngArray[i], plngArray[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - left < right - i) {
            // The test keeps one-element parts out, and it also means the right bound passed on is
            // at least 1, so a recursive call never triggers the whole-array meaning of 0.
            if (left < j)
                QuickSortLong(plngArray, left, j);
            left = i;
        } else {
            if (i < right)
                QuickSortLong(plngArray, i, right);
            right = j;
        }
    }
}

// ---- Lines ----------------------------------------------------------------------------------

qint32 VEXA_RTBSyntax::GetCharNr(qint32 lngLineNumber) const
{
    // One less than the line's start offset: a line starting at offset 12 gives 11. Passing -1
    // selects the caret's line.
    return LineIndex(lngLineNumber) - 1;
}

qint32 VEXA_RTBSyntax::GetLineCount() const
{
    return rtb->lineCount();
}

void VEXA_RTBSyntax::LineScroll(qint32 Lines)
{
    rtb->scrollLines(Lines);
}

qint32 VEXA_RTBSyntax::GetCurrentLine() const
{
    return rtb->lineFromChar(rtb->selStart()) + 1;
}

QString VEXA_RTBSyntax::GetLineText() const
{
    return rtb->lineText(GetCurrentLine() - 1);
}

qint16 VEXA_RTBSyntax::GetColumn() const
{
    const int caret = rtb->selStart();
    const int column = caret - rtb->lineStart(rtb->lineFromChar(caret));
    // The column counts from 0, so a caret at 45 in a line starting at 40 gives 5. The cap at
    // 32767 keeps very long lines from wrapping to a negative number in 16 bits.
    return qint16(qBound(0, column, 32767));
}
