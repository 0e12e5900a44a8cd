/*
 * Keeps named values as a list of key and text entries and converts them to and from typed values
 * only when they are read or written. Each typed write turns its value into text and hands it to
 * one place that stores or removes the entry; each typed read finds the entry, parses its text and
 * throws when the text does not fit. The file methods carry the same entries to and from lines of
 * escaped text. Loading also sets the folder against which pictures kept as files are found, so
 * that has to be known before such a picture is read.
 */
#include "platform/PropertyBag.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace {

// Every lookup and every stored key passes through here, so " Caption" and "caption" name the same
// entry. A key put into the list without it could not be found again.
QString lowerKey(const QString &name)
{
    return name.trimmed().toLower();
}

// A number as the bag writes it; "&H" hexadecimal (with an optional trailing "&") or decimal,
// possibly with a fraction or an exponent.
bool parseNumber(const QString &text, double *out)
{
    // The output is written only on success, so callers keep their initial value when this returns
    // false.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        // More than 32 bits is refused here, so "&H100000000" ends as a type mismatch and not as
        // an overflow.
        if (!ok || digits.isEmpty() || v > 0xFFFFFFFFull)
            return false;
        *out = double(v);
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Gives for example "Sans|10.5|700|1|0|0" for a bold italic font of 10.5 points. ReadFont expects
// these six fields in this order, so both must change together.
QString fontText(const QFont &f)
{
    return f.family() + QLatin1Char('|') + QString::number(f.pointSizeF(), 'g', 6) + QLatin1Char('|')
        + QString::number(f.weight()) + QLatin1Char('|') + QLatin1Char(f.italic() ? '1' : '0') + QLatin1Char('|')
        + QLatin1Char(f.underline() ? '1' : '0') + QLatin1Char('|') + QLatin1Char(f.strikeOut() ? '1' : '0');
}

// No leading zeros are written: 255 gives "&HFF" and 0 gives "&H0".
QString colorText(quint32 value)
{
    return QStringLiteral("&H") + QString::number(value, 16).toUpper();
}

// Comparing the texts means that fonts count as equal exactly when they would be stored alike;
// sizes that differ beyond six significant digits are the same.
bool sameFont(const QFont &a, const QFont &b)
{
    return fontText(a) == fontText(b);
}

// The PNG is built in memory. Base64 contains no colon, backslash or line break, so the result
// needs no escaping and does not disturb the colons that ReadPicture splits at.
QString imageBase64(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// ---- Entries ----------------------------------------------------------------------------------

const PropertyBag::Entry *PropertyBag::find(const QString &name) const
{
    // The pointer returned below points into the list and holds only until the entries are next
    // changed.
    const QString key = lowerKey(name);
    for (const Entry &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

// An existing entry is changed where it stands, which keeps the order of keys() and of the file,
// and keeps the list at one entry per key.
void PropertyBag::store(const QString &name, const QString &text)
{
    const QString key = lowerKey(name);
    for (Entry &e : m_entries) {
        if (e.key == key) {
            e.text = text;
            return;
        }
    }
    m_entries.append({key, text});
}

void PropertyBag::remove(const QString &name)
{
    const QString key = lowerKey(name);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key == key) {
            // Stopping at the first match is enough because no key occurs twice.
            m_entries.removeAt(i);
            return;
        }
    }
}

bool PropertyBag::contains(const QString &name) const
{
    return find(name) != nullptr;
}

QStringList PropertyBag::keys() const
{
    QStringList k;
    for (const Entry &e : m_entries)
        k << e.key;
    return k;
}

// A missing key and a stored empty text look alike here; contains() tells them apart.
QString PropertyBag::storedText(const QString &name) const
{
    const Entry *e = find(name);
    return e ? e->text : QString();
}

// Skips the comparison with a default and checks nothing: a text that does not fit is noticed only
// when a typed read meets it.
void PropertyBag::setStoredText(const QString &name, const QString &text)
{
    store(name, text);
}

// Does not return, which is why the readers can go on after a failed check without a return of
// their own.
void PropertyBag::fail(int number, const QString &description, const QString &name) const
{
    throw PropertyBagError(number, description, lowerKey(name));
}

// ---- Reading ----------------------------------------------------------------------------------

QString PropertyBag::ReadText(const QString &name, const QString &defaultValue) const
{
    const Entry *e = find(name);
    return e ? e->text : defaultValue;
}

double PropertyBag::numberOf(const Entry &e, const QString &name) const
{
    double v = 0;
    if (!parseNumber(e.text, &v))
        fail(PropertyBagError::TypeMismatch, QStringLiteral("Type mismatch"), name);
    return v;
}

void PropertyBag::requireRange(double v, double low, double high, const QString &name) const
{
    // Both limits are themselves allowed. The integer readers round before they call this, so
    // 32767.4 still fits a 16-bit value while 32767.5 becomes 32768 and fails.
    if (v < low || v > high)
        fail(PropertyBagError::Overflow, QStringLiteral("Overflow"), name);
}

bool PropertyBag::ReadBool(const QString &name, bool defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    const QString t = e->text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Other texts count as numbers, without rounding: "-1" and "0.5" are true, "0" is false, and
    // "yes" fails as a type mismatch.
    return numberOf(*e, name) != 0;
}

qint16 PropertyBag::ReadInteger(const QString &name, qint16 defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    // In the default rounding mode halves go to the even neighbour: 2.5 reads as 2 and 3.5 as 4.
    const double r = std::nearbyint(numberOf(*e, name));
    requireRange(r, -32768.0, 32767.0, name);
    return qint16(r);
}

qint32 PropertyBag::ReadLong(const QString &name, qint32 defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    // "&HFFFFFFFF" parses as 4294967295 and becomes -1 below, while the decimal text "4294967295"
    // is left alone and overflows.
    double r = std::nearbyint(numberOf(*e, name));
    // "&H" values above the signed range are the 32-bit pattern of a negative number.
    if (e->text.trimmed().startsWith(QLatin1String("&H"), Qt::CaseInsensitive) && r > 2147483647.0)
        r -= 4294967296.0;
    requireRange(r, -2147483648.0, 2147483647.0, name);
    return qint32(r);
}

float PropertyBag::ReadSingle(const QString &name, float defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    const double v = numberOf(*e, name);
    const double largest = double(std::numeric_limits<float>::max());
    // The check must come before the cast, since converting a double beyond the float range is
    // undefined.
    requireRange(v, -largest, largest, name);
    return float(v);
}

quint32 PropertyBag::ReadColor(const QString &name, quint32 defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    const double r = std::nearbyint(numberOf(*e, name));
    // A colour is a 32-bit value, stored signed or unsigned.
    requireRange(r, -2147483648.0, 4294967295.0, name);
    // A negative number goes through qint32 first to keep its bit pattern, so -1 gives 0xFFFFFFFF;
    // casting a negative double straight to an unsigned type is undefined.
    return r < 0 ? quint32(qint32(r)) : quint32(r);
}

std::shared_ptr<StdFont> PropertyBag::ReadFont(const QString &name, const std::shared_ptr<StdFont> &defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    const QStringList parts = e->text.split(QLatin1Char('|'));
    // One bad field refuses the whole font; nothing is filled in from the default.
    bool ok = parts.size() == 6 && !parts.at(0).trimmed().isEmpty();
    double size = 0;
    double weight = 0;
    if (ok)
        ok = parseNumber(parts.at(1), &size) && size > 0 && size < 2000 && parseNumber(parts.at(2), &weight)
            && weight >= 0 && weight <= 1000;
    // The loop does not start once a check has failed, so a text with too few fields is never
    // indexed past its end.
    for (int i = 3; ok && i < 6; ++i)
        ok = parts.at(i).trimmed() == QLatin1String("0") || parts.at(i).trimmed() == QLatin1String("1");
    if (!ok)
        fail(PropertyBagError::TypeMismatch, QStringLiteral("Type mismatch"), name);
    QFont f(parts.at(0).trimmed());
    f.setPointSizeF(size);
    // A weight of 0 is accepted above but raised to 1, the lowest weight Qt takes.
    f.setWeight(QFont::Weight(qBound(1, int(std::nearbyint(weight)), 1000)));
    f.setItalic(parts.at(3).trimmed() == QLatin1String("1"));
    f.setUnderline(parts.at(4).trimmed() == QLatin1String("1"));
    f.setStrikeOut(parts.at(5).trimmed() == QLatin1String("1"));
    return std::make_shared<StdFont>(f);
}

// Tries "empty" first, then "file:", then the kinds that carry their pixels in the text. Only a
// missing key gives the default; a stored text that cannot be turned into a picture throws.
StdPicturePtr PropertyBag::ReadPicture(const QString &name, const StdPicturePtr &defaultValue) const
{
    const Entry *e = find(name);
    if (!e)
        return defaultValue;
    const QString t = e->text.trimmed();
    if (t.compare(QLatin1String("empty"), Qt::CaseInsensitive) == 0)
        return std::make_shared<StdPicture>();
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString rel = t.mid(5).trimmed();
        // An absolute path is used as it stands. Without a folder, a relative one is looked up
        // from the current directory.
        const QString path = QFileInfo(rel).isAbsolute() ? rel : QDir(m_folder.isEmpty() ? QStringLiteral(".") : m_folder).filePath(rel);
        if (!QFileInfo(path).isFile())
            fail(PropertyBagError::FileNotFound, QStringLiteral("File not found: ") + rel, name);
        StdPicturePtr p = StdPicture::load(path);
        if (!p)
            fail(PropertyBagError::InvalidPicture, QStringLiteral("Invalid picture"), name);
        return p;
    }
    // "bitmap:DATA", "icon:DATA" or "cursor:x,y:DATA".
    const int colon = t.indexOf(QLatin1Char(':'));
    // Without a colon, or with one at the very start, the kind stays empty and is refused below as
    // an invalid picture.
    const QString kind = colon > 0 ? t.left(colon).toLower() : QString();
    QString data = colon > 0 ? t.mid(colon + 1) : QString();
    QPoint hot;
    if (kind == QLatin1String("cursor")) {
        // For "cursor:3,4:DATA" the data is now "3,4:DATA": the colon is at 3, the hot spot
        // becomes (3, 4) and the pixels start at 4.
        const int c2 = data.indexOf(QLatin1Char(':'));
        const QStringList xy = c2 > 0 ? data.left(c2).split(QLatin1Char(',')) : QStringList();
        bool okx = false, oky = false;
        if (xy.size() == 2)
            hot = QPoint(xy.at(0).toInt(&okx), xy.at(1).toInt(&oky));
        if (!okx || !oky)
            fail(PropertyBagError::InvalidPicture, QStringLiteral("Invalid picture"), name);
        data = data.mid(c2 + 1);
    } else if (kind != QLatin1String("bitmap") && kind != QLatin1String("icon")) {
        fail(PropertyBagError::InvalidPicture, QStringLiteral("Invalid picture"), name);
    }
    // With this option a stray character gives an empty array instead of being skipped, and the
    // empty check below then refuses the picture.
    const QByteArray bytes = QByteArray::fromBase64(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "PNG"))
        fail(PropertyBagError::InvalidPicture, QStringLiteral("Invalid picture"), name);
    if (kind == QLatin1String("bitmap"))
        return std::make_shared<StdPicture>(image, StdPicture::Bitmap);
    // Icons and cursors share one type and differ by the flag; for an icon the hot spot is still
    // (0, 0).
    return std::make_shared<StdPicture>(image, StdPicture::Icon, kind == QLatin1String("cursor"), hot);
}

// ---- Writing ----------------------------------------------------------------------------------

void PropertyBag::storeUnlessDefault(const QString &name, bool isDefault, const QString &text)
{
    // Removing matters when an earlier write stored something else: the old value would otherwise
    // be read back in place of the default.
    if (isDefault)
        remove(name);
    else
        store(name, text);
}

void PropertyBag::WriteText(const QString &name, const QString &value, const QString &defaultValue)
{
    // Qt treats null and empty strings as equal, so with the declared default an empty text is not
    // stored.
    storeUnlessDefault(name, value == defaultValue, value);
}

void PropertyBag::WriteBool(const QString &name, bool value, bool defaultValue)
{
    storeUnlessDefault(name, value == defaultValue, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void PropertyBag::WriteInteger(const QString &name, qint16 value, qint16 defaultValue)
{
    storeUnlessDefault(name, value == defaultValue, QString::number(value));
}

void PropertyBag::WriteLong(const QString &name, qint32 value, qint32 defaultValue)
{
    storeUnlessDefault(name, value == defaultValue, QString::number(value));
}

void PropertyBag::WriteSingle(const QString &name, float value, float defaultValue)
{
    // Nine significant digits tell neighbouring floats apart; 0.1f is written as 0.100000001.
    storeUnlessDefault(name, value == defaultValue, QString::number(double(value), 'g', 9));
}

void PropertyBag::WriteColor(const QString &name, quint32 value, quint32 defaultValue)
{
    storeUnlessDefault(name, value == defaultValue, colorText(value));
}

void PropertyBag::WriteColor(const QString &name, quint32 value)
{
    store(name, colorText(value));
}

void PropertyBag::WriteFont(const QString &name, const std::shared_ptr<StdFont> &value,
                            const std::shared_ptr<StdFont> &defaultValue)
{
    // Without a default, any font given is stored.
    if (!value || (defaultValue && sameFont(value->font(), defaultValue->font())))
        remove(name);
    else
        WriteFont(name, value->font());
}

void PropertyBag::WriteFont(const QString &name, const QFont &value)
{
    store(name, fontText(value));
}

void PropertyBag::WritePicture(const QString &name, const StdPicturePtr &value, const StdPicturePtr &defaultValue)
{
    if (samePicture(value, defaultValue)) {
        remove(name);
        return;
    }
    if (!value) {
        // None where the default is a picture: nothing to store that reads back as none.
        remove(name);
        return;
    }
    // A picture object with no image is kept as "empty" and so stays distinct from having no
    // picture at all.
    if (value->isEmpty()) {
        store(name, QStringLiteral("empty"));
        return;
    }
    // The pixels are always embedded, so a picture that was read from a "file:" entry no longer
    // refers to its file once it is written back.
    const QString data = imageBase64(value->image());
    if (value->type() == StdPicture::Bitmap)
        store(name, QStringLiteral("bitmap:") + data);
    else if (value->isCursor())
        store(name, QStringLiteral("cursor:%1,%2:").arg(value->hotSpot().x()).arg(value->hotSpot().y()) + data);
    else
        store(name, QStringLiteral("icon:") + data);
}

// ---- The file ---------------------------------------------------------------------------------

QString PropertyBag::escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString PropertyBag::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end has nothing to pair with and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        // Taking both characters at once keeps "C:\\new" right: the pair gives one backslash, and
        // the "n" after it is plain text and not a line feed.
        const QChar n = text.at(++i);
        switch (n.unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: out += c; out += n;   // not an escape: kept as it stands
        }
    }
    return out;
}

QString PropertyBag::toText() const
{
    QString out;
    // The last line also ends with a line feed; fromText skips the empty piece this leaves when it
    // splits.
    for (const Entry &e : m_entries)
        out += e.key + QLatin1Char('=') + escape(e.text) + QLatin1Char('\n');
    return out;
}

bool PropertyBag::fromText(const QString &text, QString *error)
{
    // Parsed into a separate list, so a bad line leaves the bag's entries as they were. On success
    // the new list replaces the old entries and is not merged with them.
    QList<Entry> entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Files with CR LF ends are accepted too. A CR that belongs to a value written by toText
        // is not lost, being escaped as "\r".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Comment lines are not kept, so loading and then saving a bag drops them.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" separates, so values may contain more of them, as base64 padding
        // does.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed().isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1 is not \"key=value\"").arg(i + 1);
            return false;
        }
        const QString key = lowerKey(line.left(eq));
        // The value is not trimmed, unlike the key: spaces after the "=" belong to the text.
        const QString value = unescape(line.mid(eq + 1));
        // When a key is repeated the last value wins, but it stays at the place of the first.
        bool replaced = false;
        for (Entry &e : entries) {
            if (e.key == key) {
                e.text = value;
                replaced = true;
            }
        }
        if (!replaced)
            entries.append({key, value});
    }
    m_entries = entries;
    return true;
}

bool PropertyBag::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder decoder(QStringConverter::Utf8);
    // decode() does its work only when its result is turned into a QString, so hasError() has to
    // be asked after this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return false;
    }
    QString parseError;
    if (!fromText(text, &parseError)) {
        if (error)
            *error = parseError;
        return false;
    }
    // Set only after the text was parsed, so a failed load leaves the folder as well as the
    // entries unchanged.
    m_folder = QFileInfo(path).absolutePath();
    return true;
}

bool PropertyBag::save(const QString &path, QString *error) const
{
    // The bytes go to a temporary file that takes the target's place at commit. The bag's folder
    // does not follow the new path, so relative "file:" entries are still looked up from the
    // earlier one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(toText().toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
