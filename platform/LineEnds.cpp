#include "platform/LineEnds.h"

namespace {

// LF and the separators; CR is handled with the LF after it.
bool isLineBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// Calls line(from, to) for each line of the text, the last one included.
template <typename Line>
void forEachLine(const QString &text, Line line)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            line(start, i);
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        } else if (isLineBreakChar(c)) {
            line(start, i);
            start = i + 1;
        }
    }
    line(start, n);
}

} // namespace

namespace lineends {

QString unify(const QString &text, const QString &sep)
{
    QString out;
    out.reserve(text.size() + 16);
    bool first = true;
    forEachLine(text, [&](qsizetype from, qsizetype to) {
        if (!first)
            out += sep;
        first = false;
        out += QStringView(text).mid(from, to - from);
    });
    return out;
}

QStringList split(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](qsizetype from, qsizetype to) { lines.append(text.mid(from, to - from)); });
    return lines;
}

} // namespace lineends
