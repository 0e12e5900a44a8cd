#pragma once
// The property bag of the host services for user controls: named values that a control stores
// with its host's window description and reads back when the window is created again.
//
// Keys are compared without regard to case and kept in lower case. A value equal to the default
// given with the write is not stored (and a stored one is removed); reading a key that is not
// stored gives the default given with the read. A stored value that does not convert to the type
// read fails the read with PropertyBagError.
//
// A bag is kept as a small text file, one key and value a line ("key=value"; "#" starts a comment
// line). Texts escape "\" as "\\", CR as "\r", LF as "\n" and TAB as "\t"; Booleans are True or
// False; colours are written "&H" and hex digits; fonts "name|size|weight|italic|underline|
// strikethrough" (size in points, the last three 0 or 1); pictures "empty" (an empty picture),
// "bitmap:", "icon:" or "cursor:x,y:" followed by the PNG pixels in base64, or "file:" and a path
// relative to the bag's folder (".ico" and ".cur" files are icons, others bitmaps).

#include "platform/StdFont.h"
#include "platform/StdPicture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <stdexcept>

class PropertyBagError : public std::runtime_error
{
public:
    PropertyBagError(int number, const QString &description, const QString &key)
        : std::runtime_error(description.toStdString()), Number(number), Key(key) {}
    int Number;
    QString Key;   // the key being read, in lower case

    enum : int { Overflow = 6, FileNotFound = 53, TypeMismatch = 13, InvalidPicture = 481 };
};

class PropertyBag
{
public:
    PropertyBag() = default;

    // ---- Reading: the default when the key is not stored ----
    QString ReadText(const QString &name, const QString &defaultValue = QString()) const;
    bool ReadBool(const QString &name, bool defaultValue) const;
    qint16 ReadInteger(const QString &name, qint16 defaultValue) const;
    qint32 ReadLong(const QString &name, qint32 defaultValue) const;
    float ReadSingle(const QString &name, float defaultValue) const;
    quint32 ReadColor(const QString &name, quint32 defaultValue) const;
    // A new font object (the default itself when the key is not stored).
    std::shared_ptr<StdFont> ReadFont(const QString &name, const std::shared_ptr<StdFont> &defaultValue) const;
    StdPicturePtr ReadPicture(const QString &name, const StdPicturePtr &defaultValue = nullptr) const;

    // ---- Writing: nothing stored when the value equals the default ----
    void WriteText(const QString &name, const QString &value, const QString &defaultValue = QString());
    void WriteBool(const QString &name, bool value, bool defaultValue);
    void WriteInteger(const QString &name, qint16 value, qint16 defaultValue);
    void WriteLong(const QString &name, qint32 value, qint32 defaultValue);
    void WriteSingle(const QString &name, float value, float defaultValue);
    void WriteColor(const QString &name, quint32 value, quint32 defaultValue);
    void WriteColor(const QString &name, quint32 value);   // no default: always stored
    // Fonts compare by name, size, weight and styles; none is never stored.
    void WriteFont(const QString &name, const std::shared_ptr<StdFont> &value,
                   const std::shared_ptr<StdFont> &defaultValue = nullptr);
    void WriteFont(const QString &name, const QFont &value);   // always stored
    void WritePicture(const QString &name, const StdPicturePtr &value, const StdPicturePtr &defaultValue = nullptr);

    // ---- The stored entries ----
    bool contains(const QString &name) const;
    QStringList keys() const;                   // lower case, in the order first written
    QString storedText(const QString &name) const;   // the stored text of a key (empty: none)
    void setStoredText(const QString &name, const QString &text);
    void remove(const QString &name);
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }

    // ---- The bag's file ----
    // Pictures stored as files are found relative to this folder (the bag file's folder).
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    QString toText() const;
    // Parses a bag's text; false with a message (line number) for a line that is not "key=value".
    bool fromText(const QString &text, QString *error = nullptr);
    bool load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;

    // Text escaping of the file format.
    static QString escape(const QString &text);
    static QString unescape(const QString &text);

private:
    struct Entry {
        QString key;    // lower case
        QString text;
    };
    const Entry *find(const QString &name) const;
    void store(const QString &name, const QString &text);
    // Stores the text, or removes the key when the value written is its default.
    void storeUnlessDefault(const QString &name, bool isDefault, const QString &text);
    // The stored text of an entry as a number; a text that is no number fails the read.
    double numberOf(const Entry &e, const QString &name) const;
    // Fails the read with an overflow when the value lies outside low to high.
    void requireRange(double v, double low, double high, const QString &name) const;
    [[noreturn]] void fail(int number, const QString &description, const QString &name) const;
    QList<Entry> m_entries;
    QString m_folder;
};
