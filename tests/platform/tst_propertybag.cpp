// The property bag: keys without regard to case, defaults neither stored nor needed, the value
// types through the bag's file, and damaged values.

#include "platform/PropertyBag.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Width and height differ and one pixel stands out from the fill, so a picture that comes back
// swapped, shifted or blank does not pass for the original.
QImage sampleImage(QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(5, 3, format);
    img.fill(QColor(255, 0, 255));
    img.setPixelColor(1, 1, QColor(10, 20, 30));
    return img;
}

// A bag written to a file and read back.
PropertyBag throughFile(const PropertyBag &bag, const QString &path)
{
    QString error;
    // QVERIFY returns without a value on failure, which a function returning a bag cannot do, so a
    // failure here stops the whole program through qFatal.
    if (!bag.save(path, &error))
        qFatal("save failed: %s", qPrintable(error));
    PropertyBag back;
    if (!back.load(path, &error))
        qFatal("load failed: %s", qPrintable(error));
    return back;
}

} // namespace

class tst_PropertyBag : public QObject
{
    Q_OBJECT
private slots:
    void keysIgnoreCase();
    void defaultIsNotStored();
    void missingKeyGivesDefault();
    void valuesThroughTheFile();
    void textEscapes_data();
    void textEscapes();
    void picturesThroughTheFile();
    void pictureFileBesideTheBag();
    void damagedValues_data();
    void damagedValues();
    void damagedFile();
};

void tst_PropertyBag::keysIgnoreCase()
{
    PropertyBag bag;
    bag.WriteLong(QStringLiteral("CapAlign"), 0, 2);
    // Keys are kept in lower case whatever spelling wrote them, so keys() and the checks on stored
    // names use that form.
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("capalign")});
    // The default given is 2 and the stored value 0, so a lookup that missed the key would show as
    // 2.
    QCOMPARE(bag.ReadLong(QStringLiteral("CAPALIGN"), 2), 0);
    bag.WriteLong(QStringLiteral("capALIGN"), 1, 2);
    QCOMPARE(bag.keys().size(), 1);
    QCOMPARE(bag.ReadLong(QStringLiteral("CapAlign"), 2), 1);
    // Keys that arrive as text are folded in the same way as those from the Write methods.
    QVERIFY(bag.fromText(QStringLiteral("cBhover=&HFF\n")));
    QCOMPARE(bag.ReadColor(QStringLiteral("cBHover"), 0), 0xFFu);
}

void tst_PropertyBag::defaultIsNotStored()
{
    PropertyBag bag;
    // Every value written from here to the isEmpty() check equals its default; for the caption
    // that is the default used when none is passed, and for the picture and font a null pointer.
    bag.WriteText(QStringLiteral("Caption"), QString());
    bag.WriteBool(QStringLiteral("Focus"), true, true);
    bag.WriteInteger(QStringLiteral("ImgSize"), 16, 16);
    bag.WriteSingle(QStringLiteral("BulletIndent"), 0, 0);
    bag.WriteColor(QStringLiteral("cFore"), 0x80000012u, 0x80000012u);
    bag.WritePicture(QStringLiteral("Image"), nullptr);
    bag.WriteFont(QStringLiteral("Font"), nullptr);
    QVERIFY(bag.isEmpty());
    // A colour without a default is always stored.
    bag.WriteColor(QStringLiteral("cBack"), 0x8000000Fu);
    // The stored form of a colour is &H and hexadecimal digits, while the Read methods also take
    // decimal.
    QCOMPARE(bag.storedText(QStringLiteral("cback")), QStringLiteral("&H8000000F"));
    // Writing the default again removes a stored value.
    bag.WriteBool(QStringLiteral("Focus"), false, true);
    QVERIFY(bag.contains(QStringLiteral("focus")));
    bag.WriteBool(QStringLiteral("Focus"), true, true);
    QVERIFY(!bag.contains(QStringLiteral("focus")));
    // Fonts compare by value.
    auto a = std::make_shared<StdFont>(QFont(QStringLiteral("Arial"), 10));
    // Two separate objects with equal contents: a comparison of pointers would call them different
    // and store the font.
    auto b = std::make_shared<StdFont>(QFont(QStringLiteral("Arial"), 10));
    bag.WriteFont(QStringLiteral("Font"), a, b);
    QVERIFY(!bag.contains(QStringLiteral("font")));
    // Only the default changes here. The font being written is still the same, but it now differs
    // from the default and has to be stored.
    b->setBold(true);
    bag.WriteFont(QStringLiteral("Font"), a, b);
    QVERIFY(bag.contains(QStringLiteral("font")));
}

void tst_PropertyBag::missingKeyGivesDefault()
{
    const PropertyBag bag;
    QCOMPARE(bag.ReadText(QStringLiteral("Caption"), QStringLiteral("x")), QStringLiteral("x"));
    QCOMPARE(bag.ReadBool(QStringLiteral("Focus"), true), true);
    QCOMPARE(bag.ReadInteger(QStringLiteral("ImgSize"), 16), qint16(16));
    QCOMPARE(bag.ReadLong(QStringLiteral("CapAlign"), 2), 2);
    QCOMPARE(bag.ReadSingle(QStringLiteral("RightMargin"), 1.5f), 1.5f);
    QCOMPARE(bag.ReadColor(QStringLiteral("cBack"), 0x8000000Fu), 0x8000000Fu);
    auto font = std::make_shared<StdFont>();
    // Shared pointers compare by address, so this asks for the very object passed as the default,
    // not an equal copy.
    QCOMPARE(bag.ReadFont(QStringLiteral("Font"), font), font);
    QVERIFY(!bag.ReadPicture(QStringLiteral("Image")));
}

void tst_PropertyBag::valuesThroughTheFile()
{
    QTemporaryDir dir;
    PropertyBag bag;
    // The text holds the characters the format itself uses: an equals sign, the & that starts a
    // hexadecimal number and the | that parts the fields of a font. Only the first = of a line may
    // end the key.
    bag.WriteText(QStringLiteral("Caption"), QStringLiteral("&Save || all = yes"));
    bag.WriteBool(QStringLiteral("Focus"), false, true);
    bag.WriteInteger(QStringLiteral("mPointer"), -3, 0);
    // The largest 32-bit signed value; one more would overflow.
    bag.WriteLong(QStringLiteral("MaxLength"), 2147483647, 0);
    bag.WriteSingle(QStringLiteral("BulletIndent"), 9.75f, 0);
    bag.WriteColor(QStringLiteral("cFore"), 0x80000012u, 0);
    bag.WriteColor(QStringLiteral("cGradient"), 0x00ABCDEFu, 0);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(9.75);
    f.setItalic(true);
    f.setStrikeOut(true);
    f.setWeight(QFont::Bold);
    bag.WriteFont(QStringLiteral("Font"), f);
    const PropertyBag back = throughFile(bag, dir.filePath(QStringLiteral("b.bag")));
    // Comparing the key lists first catches an entry that was lost or added, which the single
    // reads below would not all show.
    QCOMPARE(back.keys(), bag.keys());
    QCOMPARE(back.ReadText(QStringLiteral("caption")), QStringLiteral("&Save || all = yes"));
    QCOMPARE(back.ReadBool(QStringLiteral("focus"), true), false);
    QCOMPARE(back.ReadInteger(QStringLiteral("mpointer"), 0), qint16(-3));
    QCOMPARE(back.ReadLong(QStringLiteral("maxlength"), 0), 2147483647);
    QCOMPARE(back.ReadSingle(QStringLiteral("bulletindent"), 0), 9.75f);
    QCOMPARE(back.ReadColor(QStringLiteral("cfore"), 0), 0x80000012u);
    QCOMPARE(back.ReadColor(QStringLiteral("cgradient"), 0), 0x00ABCDEFu);
    // With a null default, a font that was not found shows up as null instead of passing as some
    // default font.
    const auto font = back.ReadFont(QStringLiteral("font"), nullptr);
    QVERIFY(font);
    QCOMPARE(font->Name(), QStringLiteral("Courier New"));
    QCOMPARE(font->Size(), 9.75);
    QVERIFY(font->Italic() && font->Strikethrough() && font->Bold() && !font->Underline());
    // Values in other spellings the bag accepts: decimal colours (signed or not), -1 and 0 as
    // Booleans, hexadecimal numbers.
    PropertyBag other;
    // Both decimals mean the same colour: 2147483663 is 0x8000000F, and -2147483633 plus
    // 4294967296 gives 2147483663 again.
    QVERIFY(other.fromText(QStringLiteral("a=-2147483633\nb=-1\nc=0\nd=&H10\ne=2147483663\nf=true\n")));
    QCOMPARE(other.ReadColor(QStringLiteral("a"), 0), 0x8000000Fu);
    QCOMPARE(other.ReadColor(QStringLiteral("e"), 0), 0x8000000Fu);
    QCOMPARE(other.ReadBool(QStringLiteral("b"), false), true);
    QCOMPARE(other.ReadBool(QStringLiteral("c"), true), false);
    QCOMPARE(other.ReadLong(QStringLiteral("d"), 0), 16);
    QCOMPARE(other.ReadBool(QStringLiteral("f"), false), true);
}

void tst_PropertyBag::textEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo\r\n");
    // A backslash followed by a plain n or r must not come back as a line end, and one at the very
    // end must not swallow what follows it in the file.
    QTest::newRow("backslashes") << QStringLiteral("C:\\maps\\n\\r.script\\");
    QTest::newRow("TAB and equals") << QStringLiteral("\tkey=value = x");
    // Blanks next to the = or at the end of the line belong to the value, so the parser may not
    // trim them.
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  x  ");
    // A line starting with # is a comment in a bag file, but here the # comes after the key and is
    // part of the value.
    QTest::newRow("hash") << QStringLiteral("# not a comment");
    QTest::newRow("non-Latin") << QStringLiteral("\u00e9\u20ac\u4e2d");
}

void tst_PropertyBag::textEscapes()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    PropertyBag bag;
    bag.WriteText(QStringLiteral("Text"), text);
    QVERIFY(!bag.toText().contains(QLatin1Char('\r')));
    // One entry takes exactly one line. Its single LF closes the line, so the line ends inside the
    // text have to be written as escapes; a raw one would cut the entry in two.
    QCOMPARE(bag.toText().count(QLatin1Char('\n')), 1);
    const PropertyBag back = throughFile(bag, dir.filePath(QStringLiteral("t.bag")));
    QCOMPARE(back.ReadText(QStringLiteral("Text")), text);
}

void tst_PropertyBag::picturesThroughTheFile()
{
    QTemporaryDir dir;
    PropertyBag bag;
    auto bitmap = std::make_shared<StdPicture>(sampleImage(QImage::Format_RGB32), StdPicture::Bitmap);
    auto icon = std::make_shared<StdPicture>(sampleImage(), StdPicture::Icon);
    // A cursor has the type Icon as well; the flag and the hot spot set it apart from an ordinary
    // icon, so both have to survive the file.
    auto cursor = std::make_shared<StdPicture>(sampleImage(), StdPicture::Icon, true, QPoint(2, 1));
    bag.WritePicture(QStringLiteral("Image"), bitmap);
    bag.WritePicture(QStringLiteral("mIcon"), icon);
    bag.WritePicture(QStringLiteral("Cursor"), cursor);
    // A picture object with nothing in it is not the same as a null pointer: it is stored, as the
    // word "empty", and reads back as an object whose isEmpty() is true.
    bag.WritePicture(QStringLiteral("MouseIcon"), std::make_shared<StdPicture>());
    QCOMPARE(bag.storedText(QStringLiteral("mouseicon")), QStringLiteral("empty"));
    const PropertyBag back = throughFile(bag, dir.filePath(QStringLiteral("p.bag")));
    const StdPicturePtr b = back.ReadPicture(QStringLiteral("image"));
    QVERIFY(b);
    QCOMPARE(b->type(), StdPicture::Bitmap);
    QCOMPARE(b->image().size(), QSize(5, 3));
    QCOMPARE(b->image().pixelColor(1, 1), QColor(10, 20, 30));
    QCOMPARE(b->image().pixelColor(0, 0), QColor(255, 0, 255));
    const StdPicturePtr i = back.ReadPicture(QStringLiteral("micon"));
    QVERIFY(i && i->type() == StdPicture::Icon && !i->isCursor());
    const StdPicturePtr c = back.ReadPicture(QStringLiteral("cursor"));
    QVERIFY(c && c->isCursor());
    QCOMPARE(c->hotSpot(), QPoint(2, 1));
    const StdPicturePtr e = back.ReadPicture(QStringLiteral("mouseicon"));
    QVERIFY(e && e->isEmpty());
    // The checks above look at chosen pixels; this one compares the loaded picture as a whole with
    // the one written.
    QVERIFY(samePicture(b, bitmap));
}

void tst_PropertyBag::pictureFileBesideTheBag()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pics")));
    QVERIFY(sampleImage(QImage::Format_RGB32).save(dir.filePath(QStringLiteral("pics/open.png"))));
    QFile f(dir.filePath(QStringLiteral("button.bag")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The picture paths are relative to the folder of the bag, not to the working directory. The
    // text also has a comment line and CR LF ends, both of which load() must take.
    f.write("# a button\r\nimage=file:pics/open.png\r\nmissing=file:pics/none.png\r\n");
    f.close();
    PropertyBag bag;
    // Loading succeeds although one entry names a file that does not exist: pictures are looked up
    // only when they are read, as the last check of this test shows.
    QVERIFY(bag.load(f.fileName()));
    const StdPicturePtr p = bag.ReadPicture(QStringLiteral("Image"));
    QVERIFY(p);
    QCOMPARE(p->type(), StdPicture::Bitmap);
    QCOMPARE(p->width(), 5);
    // Icon and cursor files are icons; a cursor keeps its hot spot.
    QImage ico(16, 16, QImage::Format_ARGB32);
    ico.fill(Qt::red);
    QVERIFY(ico.save(dir.filePath(QStringLiteral("pics/arrow.ico")), "ico"));
    QFile icoFile(dir.filePath(QStringLiteral("pics/arrow.ico")));
    QVERIFY(icoFile.open(QIODevice::ReadOnly));
    // The cursor file is made from the icon file. The directory entry starts at byte 6, and its
    // fields at bytes 10 and 12, planes and bit depth in an icon, hold the hot spot in a cursor.
    // Setting the low bytes is enough for values as small as 3 and 4.
    QByteArray cur = icoFile.readAll();
    cur[2] = 2;    // a cursor directory
    cur[10] = 3;   // hot spot x
    cur[12] = 4;   // hot spot y
    QFile curFile(dir.filePath(QStringLiteral("pics/arrow.cur")));
    QVERIFY(curFile.open(QIODevice::WriteOnly));
    curFile.write(cur);
    curFile.close();
    // Entries set after loading still resolve against the folder of the loaded bag.
    bag.setStoredText(QStringLiteral("Icon"), QStringLiteral("file:pics/arrow.ico"));
    bag.setStoredText(QStringLiteral("Cursor"), QStringLiteral("file:pics/arrow.cur"));
    const StdPicturePtr i = bag.ReadPicture(QStringLiteral("Icon"));
    QVERIFY(i && i->type() == StdPicture::Icon && !i->isCursor());
    const StdPicturePtr c = bag.ReadPicture(QStringLiteral("Cursor"));
    QVERIFY(c && c->type() == StdPicture::Icon && c->isCursor());
    QCOMPARE(c->hotSpot(), QPoint(3, 4));
    QCursor pointer;
    QString error;
    QVERIFY(pictureToCursor(*c, &pointer, &error));
    QCOMPARE(pointer.hotSpot(), QPoint(3, 4));
    // A plain bitmap is refused as a pointer, and the error text is fixed, so a change of its
    // wording breaks this test.
    QVERIFY(!pictureToCursor(*p, &pointer, &error));
    QCOMPARE(error, QStringLiteral("Invalid picture"));
    try {
        // No default is returned for a picture file that is not there; the read throws, so callers
        // must be ready for PropertyBagError.
        bag.ReadPicture(QStringLiteral("Missing"));
        QFAIL("a missing picture file was read");
    } catch (const PropertyBagError &ex) {
        QCOMPARE(ex.Number, int(PropertyBagError::FileNotFound));
    }
}

void tst_PropertyBag::damagedValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("number");
    QTest::newRow("Boolean word") << QStringLiteral("yes") << QStringLiteral("bool") << int(PropertyBagError::TypeMismatch);
    // A key that is present with no text is not a missing key: the read throws instead of giving
    // the default.
    QTest::newRow("empty Boolean") << QString() << QStringLiteral("bool") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("integer word") << QStringLiteral("two") << QStringLiteral("integer") << int(PropertyBagError::TypeMismatch);
    // 40000 is a proper number but above 32767, the 16-bit limit, so it is an overflow and not a
    // type mismatch.
    QTest::newRow("16-bit overflow") << QStringLiteral("40000") << QStringLiteral("integer") << int(PropertyBagError::Overflow);
    // 3000000000 is above 2147483647. A colour may lie in that upper range, because it is read as
    // an unsigned 32-bit value.
    QTest::newRow("32-bit overflow") << QStringLiteral("3000000000") << QStringLiteral("long") << int(PropertyBagError::Overflow);
    QTest::newRow("bad hex") << QStringLiteral("&HXYZ") << QStringLiteral("colour") << int(PropertyBagError::TypeMismatch);
    // &H100000000 is 2 to the power 32, one more than a colour can hold. Unlike the integer types,
    // a colour out of range counts as a type mismatch.
    QTest::newRow("colour too large") << QStringLiteral("&H100000000") << QStringLiteral("colour") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("single word") << QStringLiteral("wide") << QStringLiteral("single") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("font without size") << QStringLiteral("Arial") << QStringLiteral("font") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("font style") << QStringLiteral("Arial|10|400|2|0|0") << QStringLiteral("font") << int(PropertyBagError::TypeMismatch);
    // The first of the two picture rows fails on the word before the colon; the second has a known
    // kind and fails on its data.
    QTest::newRow("picture kind") << QStringLiteral("photo:AAAA") << QStringLiteral("picture") << int(PropertyBagError::InvalidPicture);
    QTest::newRow("picture data") << QStringLiteral("bitmap:AAAA") << QStringLiteral("picture") << int(PropertyBagError::InvalidPicture);
}

void tst_PropertyBag::damagedValues()
{
    QFETCH(QString, value);
    QFETCH(QString, type);
    QFETCH(int, number);
    PropertyBag bag;
    // Parsing accepts any text after the =. The type is known only when a Read method asks for it,
    // so that is where damage is reported.
    QVERIFY(bag.fromText(QStringLiteral("Key=") + value));
    const QString k = QStringLiteral("KEY");
    try {
        if (type == QLatin1String("bool"))
            bag.ReadBool(k, false);
        else if (type == QLatin1String("integer"))
            bag.ReadInteger(k, 0);
        else if (type == QLatin1String("long"))
            bag.ReadLong(k, 0);
        else if (type == QLatin1String("colour"))
            bag.ReadColor(k, 0);
        else if (type == QLatin1String("single"))
            bag.ReadSingle(k, 0);
        else if (type == QLatin1String("font"))
            bag.ReadFont(k, nullptr);
        else
            bag.ReadPicture(k);
        QFAIL("the damaged value was read");
    } catch (const PropertyBagError &ex) {
        QCOMPARE(ex.Number, number);
        // The error carries the key in its stored lower-case form, although the read asked for
        // "KEY".
        QCOMPARE(ex.Key, QStringLiteral("key"));
    }
    // The text of any value reads as text.
    QCOMPARE(bag.ReadText(k), value);
}

void tst_PropertyBag::damagedFile()
{
    PropertyBag bag;
    bag.WriteText(QStringLiteral("keep"), QStringLiteral("x"));
    QString error;
    // The second line has an empty key. Lines count from 1 in the message, and the good first line
    // is dropped along with the bad one.
    QVERIFY(!bag.fromText(QStringLiteral("a=1\n=2\n"), &error));
    QCOMPARE(error, QStringLiteral("line 2 is not \"key=value\""));
    QCOMPARE(bag.ReadText(QStringLiteral("keep")), QStringLiteral("x"));   // a failed parse changes nothing
    QTemporaryDir dir;
    QVERIFY(!bag.load(dir.filePath(QStringLiteral("none.bag")), &error));
    QVERIFY(!error.isEmpty());
    // A later line of a key replaces an earlier one.
    QVERIFY(bag.fromText(QStringLiteral("A=1\na=2\n")));
    // A successful parse replaces the whole content: "keep" from above is gone, and the two
    // spellings of one key leave a single entry.
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("a")});
    QCOMPARE(bag.ReadLong(QStringLiteral("a"), 0), 2);
}

QTEST_MAIN(tst_PropertyBag)
#include "tst_propertybag.moc"
