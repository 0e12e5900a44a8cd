#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Windows-1252 ("ANSI" on Western Windows), from a table of our own.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) decode to the C1 control characters of the same value and encode
// back to the same byte, so every byte sequence survives decode -> encode
// unchanged.
namespace cp1252 {

QString decode(const QByteArray &bytes);

// Characters without a byte become '?'; a surrogate pair (one character
// outside the BMP) becomes a single '?'.
QByteArray encode(const QString &text);

// The byte for c, or -1 when c has none.
int toByte(QChar c);

inline bool isRepresentable(QChar c) { return toByte(c) >= 0; }

// The position of the first character of text that has no byte (encode writes it as '?'), or -1
// when every character has one.
qsizetype firstUnrepresentable(const QString &text);

// The character for one byte.
QChar toChar(unsigned char byte);

} // namespace cp1252
