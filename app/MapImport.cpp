/*
 * Turns the bytes of a map file into entities with key and value rows, and those rows into list
 * texts and tree roots. parse pulls its lines from one LineReader, whose position carries through
 * the nested reading of an entity, so a line taken for an entity is not looked at again as a
 * marker. The list and tree functions work from the Result alone and keep file order. They do not
 * look at ok, so the caller decides what to do with a damaged file's entities.
 */
#include "app/MapImport.h"

#include "platform/Cp1252.h"

#include <QHash>
#include <cmath>
#include <cstring>

namespace mapimport {

namespace {

// Walks the lines of a byte buffer without copying it.
class LineReader
{
public:
    // Keeps a pointer into the bytes, so the array must outlive the reader and stay unchanged, as
    // must the line pointers that next hands out.
    explicit LineReader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool atEnd() const { return m_pos >= m_size; }

    // The next line, without its line end; false at the end of the data.
    bool next(const char *&begin, qsizetype &length)
    {
        // A line end at the very end of the data adds no empty last line: "a\n" gives one line,
        // while "a\n\n" gives "a" and an empty one.
        if (atEnd())
            return false;
        begin = m_data + m_pos;
        qsizetype i = m_pos;
        while (i < m_size && m_data[i] != '\r' && m_data[i] != '\n')
            ++i;
        length = i - m_pos;
        if (i < m_size) {
            // CR LF is one line end; a lone CR or a lone LF is one too.
            if (m_data[i] == '\r' && i + 1 < m_size && m_data[i + 1] == '\n')
                ++i;
            ++i;
        }
        m_pos = i;
        return true;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

bool startsWith(const char *begin, qsizetype length, const char *prefix, qsizetype prefixLength)
{
    // The length is compared first, so memcmp does not read past a short line.
    return length >= prefixLength && std::memcmp(begin, prefix, size_t(prefixLength)) == 0;
}

// The key test, from the character after the opening quote.
bool importedKey(const char *line, qsizetype length)
{
    // The line must hold at least its opening quote. The tests are for beginnings, so a key such
    // as "target2" passes as well.
    const char *k = line + 1;
    const qsizetype n = length - 1;
    return startsWith(k, n, "classname", 9) || startsWith(k, n, "scriptname", 10)
        || startsWith(k, n, "targetname", 10) || startsWith(k, n, "target", 6);
}

qsizetype indexOfQuote(const char *line, qsizetype length, qsizetype from)
{
    for (qsizetype i = from; i < length; ++i)
        if (line[i] == '"')
            return i;
    return -1;
}

QString text(const char *begin, qsizetype length)
{
    return cp1252::decode(QByteArray::fromRawData(begin, length));
}

QString rowText(qint64 number, const Row &row)
{
    return QString::number(number) + QStringLiteral(" - ") + row.key + QStringLiteral(" - ") + row.value;
}

} // namespace

qint64 entityNumber(const QString &markerLine)
{
    // Without a blank lastIndexOf gives -1, and the whole line is taken. "// entity 12" leaves
    // "12"; a blank at the end leaves an empty text and so 0.
    const QString t = markerLine.mid(markerLine.lastIndexOf(QLatin1Char(' ')) + 1);
    // The decimal number the text begins with: an optional sign, digits, an optional fraction.
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int digitsFrom = i;
    while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
        ++i;
    int end = i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        end = i;
    }
    // No digits at all, or a lone point, is no number: "-" stops with end equal to digitsFrom, "."
    // with end one further. ".5" gets through.
    if (end == digitsFrom || (end == digitsFrom + 1 && t[digitsFrom] == QLatin1Char('.')))
        return 0;
    bool ok = false;
    const double d = t.left(end).toDouble(&ok);
    // Up to this bound a double holds whole numbers exactly, and the conversion to qint64 cannot
    // overflow.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e15)
        return 0;
    // In the default rounding mode a half goes to the even neighbour: "2.5" gives 2 and "3.5"
    // gives 4.
    return qint64(std::nearbyint(d));
}

Result parse(const QByteArray &bytes)
{
    Result r;
    LineReader in(bytes);
    const char *line = nullptr;
    qsizetype length = 0;
    while (in.next(line, length)) {
        if (!startsWith(line, length, "// entity", 9))
            continue;
        Entity e;
        e.number = entityNumber(text(line, length));
        // The opening brace is skipped unread; the entity's lines follow it.
        if (!in.next(line, length) || !in.next(line, length)) {
            // The entity joins the result even on failure, here without rows; the later failures
            // keep the rows read so far.
            r.ok = false;
            r.entities.append(e);
            return r;
        }
        // Any line without a leading quote ends the entity, an empty one too; the length test must
        // come first because an empty line has no first character.
        while (length > 0 && line[0] == '"') {
            if (importedKey(line, length)) {
                // In "classname" "worldspawn" the quotes after the first stand at 10, 12 and 23,
                // so the key has 10 - 1 = 9 characters and the value 23 - 12 - 1 = 10. A missing
                // quote passes -1 on to q3.
                const qsizetype q1 = indexOfQuote(line, length, 1);
                const qsizetype q2 = q1 < 0 ? -1 : indexOfQuote(line, length, q1 + 1);
                const qsizetype q3 = q2 < 0 ? -1 : indexOfQuote(line, length, q2 + 1);
                if (q3 < 0) {
                    r.ok = false;
                    r.entities.append(e);
                    return r;
                }
                e.rows.append(Row{text(line + 1, q1 - 1), text(line + q2 + 1, q3 - q2 - 1)});
            }
            if (!in.next(line, length)) {
                r.ok = false;
                r.entities.append(e);
                return r;
            }
        }
        // The line that ended the entity is consumed unread.
        r.entities.append(e);
    }
    return r;
}

QStringList list1Items(const Result &r)
{
    QStringList items;
    for (const Entity &e : r.entities)
        for (const Row &row : e.rows)
            items.append(rowText(e.number, row));
    return items;
}

QStringList list2Items(const Result &r)
{
    QStringList items;
    for (const Entity &e : r.entities) {
        if (e.rows.size() < 2)
            continue;
        for (const Row &row : e.rows)
            items.append(rowText(e.number, row));
    }
    return items;
}

bool isClassKey(const QString &key)
{
    return key.startsWith(QLatin1String("classname"));
}

QVector<TreeRoot> treeRoots(const Result &r)
{
    QVector<TreeRoot> roots;
    // Maps a class name to its position in roots; a position stays valid when append moves the
    // elements, which a pointer would not.
    QHash<QString, int> index;
    for (const Entity &e : r.entities) {
        if (e.rows.size() < 2)
            continue;
        // The entity's class: its first class-name row, wherever it stands among the rows.
        const Row *cls = nullptr;
        for (const Row &row : e.rows)
            if (isClassKey(row.key)) {
                cls = &row;
                break;
            }
        if (!cls)
            continue;
        auto it = index.constFind(cls->value);
        int at;
        if (it == index.constEnd()) {
            at = roots.size();
            index.insert(cls->value, at);
            roots.append(TreeRoot{cls->value, {}});
        } else {
            at = *it;
        }
        // Further class-name rows are dropped, not just the one that chose the root. An entity
        // with nothing else still leaves its root in the tree, possibly without children.
        for (const Row &row : e.rows)
            if (!isClassKey(row.key))
                roots[at].children.append(row.key + QStringLiteral(" - ") + row.value);
    }
    return roots;
}

} // namespace mapimport
