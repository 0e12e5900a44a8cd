/*
 * Converts between bytes and UTF-16 characters one at a time. Bytes outside 0x80 to 0x9F equal
 * their character codes, so only that range goes through the table, by index when decoding and by
 * search when encoding.
 */
#include "platform/Cp1252.h"

namespace cp1252 {
namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

QChar toChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

int toByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index gives the byte: 0x20AC sits at index 0 and yields 0x80. A C1 code absent from the
    // table, such as 0x80 itself, falls through to -1.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u)
            return 0x80 + i;
    }
    return -1;
}

qsizetype firstUnrepresentable(const QString &text)
{
    const QChar *d = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = d[i].unicode();
        // Same ranges as in toByte, tested here to spare ordinary text the call.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        if (toByte(d[i]) < 0)
            return i;
    }
    return -1;
}

QString decode(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (int i = 0; i < bytes.size(); ++i)
        d[i] = toChar(static_cast<unsigned char>(bytes.at(i)));
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the second half makes the result one byte shorter than the text for each pair.
        // A lone surrogate takes the normal path and also becomes '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        const int b = toByte(c);
        out.append(b >= 0 ? char(b) : '?');
    }
    return out;
}

} // namespace cp1252
