#pragma once
// Reading the entity names out of a map file (the .map source that the level editors write):
// from the file's bytes to its entities and their imported rows, and from those to the texts of
// the hidden lists and the map-import tree. Nothing here touches a widget.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace mapimport {

// One imported key line of an entity.
struct Row {
    QString key;
    QString value;
};

// One "// entity N" block with the key lines that passed the import's key test, in file order.
struct Entity {
    qint64 number = 0;
    QVector<Row> rows;
};

struct Result {
    bool ok = true;             // false: the file is damaged (see parse)
    QVector<Entity> entities;   // every entity marker, in file order (also those with no rows)
};

// Parses the map file's bytes (Windows-1252). A line ends at CR LF, a lone CR or a lone LF.
// After a "// entity N" marker the next line (the opening brace) is skipped, and the lines that
// follow are key lines for as long as they begin with a double quote. A key line is imported when
// its key begins with "classname", "scriptname", "targetname" or "target" (letter case
// significant). The file is damaged, and ok false, when it ends inside an entity (right after a
// marker, or after a key line) or when an imported key line lacks one of its quotes.
Result parse(const QByteArray &bytes);

// The entity number of a marker line: the text after its last blank, read as a decimal number
// (rounded to a whole number), 0 when it does not begin with one.
qint64 entityNumber(const QString &markerLine);

// The hidden list of every imported row: "number - key - value", in file order.
QStringList list1Items(const Result &r);
// The rows of the entities with two or more imported rows, as list1Items writes them.
QStringList list2Items(const Result &r);

// One root of the map-import tree: a class name and the "key - value" texts beneath it.
struct TreeRoot {
    QString className;
    QStringList children;
};
// One root per class name, in order of first appearance, among the entities with two or more
// imported rows; each entity's other rows go under the root of its own class name. An entity
// without a class-name row has no root to go under and is left out.
QVector<TreeRoot> treeRoots(const Result &r);

// Whether a key is a class-name key.
bool isClassKey(const QString &key);

} // namespace mapimport
