/*
 * Checks the font readers against the fixture catalogue and a few real files. Each catalogue row
 * goes through ReadFontOS2Info and ReadFontNameInfo on the bytes, then through GetFontOS2Info and
 * GetFontNameInfo on a written copy, and both must agree. Expected values come from tables that
 * map name IDs and OS/2 offsets to fields independently of the reader, helped by names() and
 * completeNames(). Further tests pin the lower-level helpers, paths that are no regular file,
 * files too large to read, and agreement with fontTools on an installed font.
 */
#include "fontfixtures.h"
#include "fontunit.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <utility>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using FontFixtures::fixture;

// Lets TFontNameInfo serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TFontNameInfo)

namespace {

// The record's fields with the name ID that fills each, written out independently of the reader.
struct NameField
{
    // -1 matches no name ID, so SubFamilyName is never filled; nameFieldMapping passes ID 2 and
    // expects every field to stay empty. IDs 18 and 23 and above have no row either.
    int nameID;
    const char *name;
    // Pointer to member, applied as info.*field so that one loop can set or read any field.
    QString TFontNameInfo::*field;
};

// clang-format off
const NameField nameFields[] = {
    { 0, "Copyright",          &TFontNameInfo::Copyright},
    { 1, "FamilyName",         &TFontNameInfo::FamilyName},
    {-1, "SubFamilyName",      &TFontNameInfo::SubFamilyName},
    { 3, "UniqueIdentifier",   &TFontNameInfo::UniqueIdentifier},
    { 4, "FontName",           &TFontNameInfo::FontName},
    { 5, "Version",            &TFontNameInfo::Version},
    { 6, "PostscriptName",     &TFontNameInfo::PostscriptName},
    { 7, "Trademark",          &TFontNameInfo::Trademark},
    { 8, "Manufacturer",       &TFontNameInfo::Manufacturer},
    { 9, "Designer",           &TFontNameInfo::Designer},
    {10, "Description",        &TFontNameInfo::Description},
    {11, "URLVendor",          &TFontNameInfo::URLVendor},
    {12, "URLDesigner",        &TFontNameInfo::URLDesigner},
    {13, "LicenseDescription", &TFontNameInfo::LicenseDescription},
    {14, "LisenceInfoURL",     &TFontNameInfo::LisenceInfoURL},
    {15, "Reserved",           &TFontNameInfo::Reserved},
    {16, "PreferedFamily",     &TFontNameInfo::PreferedFamily},
    {17, "PreferedSubFalily",  &TFontNameInfo::PreferedSubFalily},
    {19, "SampleText",         &TFontNameInfo::SampleText},
    {20, "PostScriptCIDname",  &TFontNameInfo::PostScriptCIDname},
    {21, "WWSFamilyName",      &TFontNameInfo::WWSFamilyName},
    {22, "WWSSubfamilyName",   &TFontNameInfo::WWSSubfamilyName},
};

struct OS2Field
{
    // Byte offset within the OS/2 table. The rows skip bytes 32-41 and 50-53, which
    // os2FieldOffsets checks as the panose and VendID arrays.
    int offset;
    const char *name;
    quint16 TFontOS2Info::*field;
};

const OS2Field os2Fields[] = {
    { 0, "Version",            &TFontOS2Info::Version},
    { 2, "AvCharWidth",        &TFontOS2Info::AvCharWidth},
    { 4, "WeightClass",        &TFontOS2Info::WeightClass},
    { 6, "WidthClass",         &TFontOS2Info::WidthClass},
    { 8, "fsType",             &TFontOS2Info::fsType},
    {10, "SubScriptXSize",     &TFontOS2Info::SubScriptXSize},
    {12, "SubscriptYSize",     &TFontOS2Info::SubscriptYSize},
    {14, "SubScriptXOffset",   &TFontOS2Info::SubScriptXOffset},
    {16, "SubscriptYOffset",   &TFontOS2Info::SubscriptYOffset},
    {18, "SuperscriptXSize",   &TFontOS2Info::SuperscriptXSize},
    {20, "SuperscriptYSize",   &TFontOS2Info::SuperscriptYSize},
    {22, "SuperscriptXOffset", &TFontOS2Info::SuperscriptXOffset},
    {24, "SuperscriptYOffset", &TFontOS2Info::SuperscriptYOffset},
    {26, "StrikeoutSize",      &TFontOS2Info::StrikeoutSize},
    {28, "StrikeoutPosition",  &TFontOS2Info::StrikeoutPosition},
    {30, "FamilyClass",        &TFontOS2Info::FamilyClass},
    {42, "UnicodeRange1",      &TFontOS2Info::UnicodeRange1},
    {44, "UnicodeRange2",      &TFontOS2Info::UnicodeRange2},
    {46, "UnicodeRange3",      &TFontOS2Info::UnicodeRange3},
    {48, "UnicodeRange4",      &TFontOS2Info::UnicodeRange4},
    {54, "Selection",          &TFontOS2Info::Selection},
    {56, "FirstCharIndex",     &TFontOS2Info::FirstCharIndex},
    {58, "LastCharIndex",      &TFontOS2Info::LastCharIndex},
    {60, "TypoAscender",       &TFontOS2Info::TypoAscender},
    {62, "TypoDescender",      &TFontOS2Info::TypoDescender},
    {64, "TypoLineGap",        &TFontOS2Info::TypoLineGap},
    {66, "WinAscent",          &TFontOS2Info::WinAscent},
    {68, "WinDescent",         &TFontOS2Info::WinDescent},
    {70, "CodePageRange1",     &TFontOS2Info::CodePageRange1},
    {72, "CodePageRange2",     &TFontOS2Info::CodePageRange2},
    {74, "Height",             &TFontOS2Info::Height},
    {76, "CapHeight",          &TFontOS2Info::CapHeight},
    {78, "DefaultChar",        &TFontOS2Info::DefaultChar},
    {80, "BreakChar",          &TFontOS2Info::BreakChar},
    {82, "MaxContent",         &TFontOS2Info::MaxContent},
};
// clang-format on

TFontNameInfo names(std::initializer_list<std::pair<int, QString>> entries)
{
    // Each pair sets every field whose nameID equals its ID, so an ID without a row, such as 2,
    // sets nothing, and a later pair for the same ID overwrites an earlier one.
    TFontNameInfo info;
    for (const auto &[id, text] : entries) {
        for (const NameField &f : nameFields) {
            if (f.nameID == id)
                info.*f.field = text;
        }
    }
    return info;
}

TFontNameInfo completeNames()
{
    TFontNameInfo info;
    for (const NameField &f : nameFields) {
        // Skips the -1 row; because IDs 2 and 18 have no row, their records in the complete
        // fixture are expected to leave no trace.
        if (f.nameID >= 0)
            info.*f.field = QString::fromLatin1(FontFixtures::completeNameText(f.nameID));
    }
    return info;
}

// What an ASCII UTF-16BE record looks like after the reader's 8-bit decoding.
QString withNuls(QStringView text)
{
    // For u"ab" this gives NUL a NUL b, the same characters the bytes 00 61 00 62 produce when
    // each byte becomes one character.
    QString result;
    for (const QChar c : text) {
        result += QChar(0);
        result += c;
    }
    return result;
}

quint16 wordAt(const QByteArray &image, int offset)
{
    // Reads a big-endian word straight from the image, so expected values never pass through the
    // reader.
    return qFromBigEndian<quint16>(image.constData() + offset);
}

} // namespace

// QTest uses this overload to print both sides when a QCOMPARE of TFontNameInfo fails; only
// non-empty fields appear, as name=value pairs.
char *toString(const TFontNameInfo &info)
{
    QString text;
    for (const NameField &f : nameFields) {
        if (!(info.*f.field).isEmpty())
            text += QLatin1StringView(f.name) + u'=' + info.*f.field + u"; "_s;
    }
    return QTest::toString(text);
}

class TestFontReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readers_data();
    void readers();
    void os2FieldOffsets();
    void nameFieldMapping();
    void nextFontNameID_data();
    void nextFontNameID();
    void byteHelpers();
    void removeNullChars_data();
    void removeNullChars();
    void windowsRecordsNeedNullRemoval();
    void pathsThatAreNoFontFile_data();
    void pathsThatAreNoFontFile();
    void hugeFilesAreNotRead_data();
    void hugeFilesAreNotRead();
    void realFontAgreesWithFontTools();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
};

// Truncate lets tests reuse a file name in the shared folder; a failed write ends the run through
// qFatal.
QString TestFontReaders::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestFontReaders::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestFontReaders::readers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TFontNameInfo>("expectedNames");
    QTest::addColumn<int>("os2Offset"); // -1: no usable OS/2 table
    QTest::addColumn<quint16>("fsType");

    // The defaults describe a font with no usable OS/2 table: offset -1 and fsType 0.
    const auto row = [](const char *tag, const QString &name, const TFontNameInfo &expected,
                        int os2Offset = -1, quint16 fsType = 0) {
        QTest::newRow(tag) << name << expected << os2Offset << fsType;
    };
    row("empty file", u"empty"_s, {});
    row("3 bytes", u"three-bytes"_s, {});
    // The 49- and 50-byte fixtures hold the same name table, so these two rows pin 50 bytes as the
    // smallest size the name reader accepts.
    row("49 bytes are too few", u"family-49"_s, {});
    row("50 bytes are enough", u"family-50"_s, names({{1, u"abc"_s}}));
    row("50 bytes without tables", u"header-only-50"_s, {});
    // The complete fixture's directory has two entries, so its OS/2 table starts at 12 + 2 * 16 =
    // 44.
    row("complete font", u"complete"_s, completeNames(), 12 + 2 * 16, 2);
    row("OpenType with PostScript outlines", u"otto"_s, {});
    row("tag compared case-sensitively", u"os2-lowercase"_s, names({{3, u"x"_s}}));
    row("table offset 10 counts as missing", u"os2-at-10"_s, {});
    row("table offset 11 is read", u"os2-at-11"_s, {}, 11, 0x0100);
    row("OS/2 ending at the end of the file", u"os2-ends-at-end"_s, {}, 28, 2);
    row("OS/2 ending one byte past the end", u"os2-past-end"_s, {});
    row("first OS/2 entry unusable, second ignored", u"os2-first-entry-unusable"_s, {});
    row("first of two name tables", u"two-name-tables"_s, names({{3, u"first"_s}}));
    // Both the table count and the record count claim 65535; the family name from the one real
    // record is still expected.
    row("counts larger than the file", u"too-many-tables"_s, names({{1, u"Tolvex"_s}}));
    row("UTF-16BE records keep their zero bytes", u"windows-utf16"_s,
        names({{1, withNuls(u"Tolvex")}, {3, withNuls(u"Tolvex 4.001")}}));
    // ID 0 has a 64-byte record and then a 63-byte one, and only the second is taken; ID 4 passes
    // over its empty record for "x"; ID 1's only record has 64 bytes and ID 5's claims 65535, so
    // both stay empty.
    row("63 bytes taken, 64 and 0 passed over", u"name-lengths"_s,
        names({{0, QString(63, u'b')}, {3, QString(63, u'c')}, {4, u"x"_s}}));
    // Record order decides: ID 3 has its platform 1 record first and ID 4 its platform 3 record,
    // so only ID 4's text carries NULs.
    row("first record wins whatever its platform", u"mac-windows-order"_s,
        names({{3, u"mac"_s}, {4, withNuls(u"win")}}));
    row("string running past the end", u"string-past-end"_s,
        names({{1, u"Family"_s}, {3, u"ok"_s}}));
    row("bytes that are not UTF-8", u"undecodable"_s,
        names({{1, u"T\u00F6lvex"_s},
               {3, QChar(0) + u"\uFFFD"_s + QChar(0) + u"A"_s},
               {4, u"\uFEFFA"_s},
               {5, u"A\uFFFD"_s}}));
}

void TestFontReaders::readers()
{
    QFETCH(QString, name);
    QFETCH(TFontNameInfo, expectedNames);
    QFETCH(int, os2Offset);
    QFETCH(quint16, fsType);

    const QByteArray image = fixture(name);
    const TFontOS2Info os2 = ReadFontOS2Info(image);
    if (os2Offset < 0) {
        // Rows marked -1 expect every field to equal a default-constructed TFontOS2Info.
        QVERIFY(os2 == TFontOS2Info{});
    } else {
        QCOMPARE(os2.fsType, fsType);
        // Version and MaxContent are the table's first and last words, at offsets 0 and 82, so
        // these two checks cover both ends of the 84 bytes.
        QCOMPARE(os2.Version, wordAt(image, os2Offset));
        QCOMPARE(os2.MaxContent, wordAt(image, os2Offset + 82));
    }
    QCOMPARE(ReadFontNameInfo(image), expectedNames);

    // The file readers must give exactly what the in-memory readers gave for the same bytes.
    const QString path = writeFile(name + u".ttf"_s, image);
    QVERIFY(GetFontOS2Info(path) == os2);
    QCOMPARE(GetFontNameInfo(path), expectedNames);
}

void TestFontReaders::os2FieldOffsets()
{
    const TFontOS2Info info = ReadFontOS2Info(fixture(u"complete"));
    // Table byte i of the fixture holds 0x20 + i; fsType alone is set to 2.
    for (const OS2Field &f : os2Fields) {
        // The word at offset o has 0x20 + o in its high byte and 0x21 + o in its low one, so
        // offset 4 gives 0x2425; offset 8 is fsType, set to 2.
        const quint16 expected =
            f.offset == 8 ? 2 : quint16((0x20 + f.offset) << 8 | (0x21 + f.offset));
        QVERIFY2(info.*f.field == expected, f.name);
    }
    // Table byte i holds 0x20 + i and the panose bytes start at table byte 32, hence 0x20 + 32 +
    // i; VendID likewise starts at 50.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(info.panose[i], quint8(0x20 + 32 + i));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(info.VendID[i], quint8(0x20 + 50 + i));
}

void TestFontReaders::nameFieldMapping()
{
    // Mixes IDs that have a field (0, 1, 3, 17, 19, 22) with IDs that have none (2, 18, 23, 9999);
    // for the latter every field must stay empty.
    for (const quint16 id : {0, 1, 2, 3, 17, 18, 19, 22, 23, 9999}) {
        TFontNameInfo info;
        SetFontNameField(id, info, u"text"_s);
        for (const NameField &f : nameFields) {
            const QString expected = f.nameID == id ? u"text"_s : QString();
            QVERIFY2(info.*f.field == expected,
                     qPrintable(u"ID %1, field %2"_s.arg(id).arg(QLatin1StringView(f.name))));
        }
    }
}

void TestFontReaders::nextFontNameID_data()
{
    QTest::addColumn<quint16>("id");
    QTest::addColumn<quint16>("next");
    // 9999 both starts and ends the sequence 0, 1, 3, and so on up to 22; 2 and anything above 22
    // lead straight to 9999, while 18 still leads to 19.
    QTest::newRow("9999 opens the order") << quint16(9999) << quint16(0);
    QTest::newRow("0") << quint16(0) << quint16(1);
    QTest::newRow("1 skips 2") << quint16(1) << quint16(3);
    QTest::newRow("2 is outside the order") << quint16(2) << quint16(9999);
    QTest::newRow("17") << quint16(17) << quint16(18);
    QTest::newRow("18") << quint16(18) << quint16(19);
    QTest::newRow("22 closes the order") << quint16(22) << quint16(9999);
    QTest::newRow("23") << quint16(23) << quint16(9999);
    QTest::newRow("65535") << quint16(65535) << quint16(9999);
}

void TestFontReaders::nextFontNameID()
{
    QFETCH(quint16, id);
    QFETCH(quint16, next);
    QCOMPARE(NextFontNameID(id), next);
}

void TestFontReaders::byteHelpers()
{
    QCOMPARE(SwapWord(0x1234), quint16(0x3412));
    QCOMPARE(SwapLongWord(0x12345678), quint32(0x78563412));
    QCOMPARE(SwapLongWord(0xFF000001), quint32(0x010000FF));

    // Overlapping copies must behave like memmove in both directions: copying "abcd" two places on
    // gives "ababcd", where a plain forward byte copy would give "ababab".
    char forward[] = "abcdef";
    CopyMemory(forward + 2, forward, 4);
    QCOMPARE(QByteArray(forward), QByteArray("ababcd"));
    char backward[] = "abcdef";
    CopyMemory(backward, backward + 2, 4);
    QCOMPARE(QByteArray(backward), QByteArray("cdefef"));
}

void TestFontReaders::removeNullChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("NULs only") << QString(3, QChar(0)) << QString();
    QTest::newRow("no NULs") << u"Tolvex \u00EB"_s << u"Tolvex \u00EB"_s;
    QTest::newRow("NUL before every character") << withNuls(u"4.001") << u"4.001"_s;
    // NULs sit only between code units, so both halves of the surrogate pair for the character
    // above U+FFFF must survive.
    QTest::newRow("surrogate pair kept whole")
        << QChar(0) + u"\U0001F600"_s + QChar(0) + u"\u00ED"_s << u"\U0001F600\u00ED"_s;
}

void TestFontReaders::removeNullChars()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Copied first, so the check below shows that RemoveNullChars leaves its argument unchanged.
    const QString before = text;
    QCOMPARE(RemoveNullChars(text), expected);
    QCOMPARE(text, before);
}

void TestFontReaders::windowsRecordsNeedNullRemoval()
{
    const TFontNameInfo info = ReadFontNameInfo(fixture(u"windows-utf16"));
    // The reader keeps the zero byte of each UTF-16BE pair, so the text matches only after
    // RemoveNullChars.
    QCOMPARE(RemoveNullChars(info.UniqueIdentifier), u"Tolvex 4.001"_s);
}

void TestFontReaders::pathsThatAreNoFontFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");
    QTest::newRow("missing file") << u"missing"_s << false;
    QTest::newRow("empty path") << u"empty"_s << false;
    QTest::newRow("folder") << u"folder"_s << false;
    QTest::newRow("symbolic link to a font") << u"link"_s << true;
    QTest::newRow("dangling symbolic link") << u"dangling"_s << false;
    // Opening a pipe for reading would block until a writer comes.
    QTest::newRow("named pipe") << u"fifo"_s << false;
}

void TestFontReaders::pathsThatAreNoFontFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);

    const QString font = writeFile(u"linked.ttf"_s, fixture(u"complete"));
    // The empty row passes a null QString; every other kind gets its own file name, so rows do not
    // collide in the shared folder.
    const QString path = kind == u"empty" ? QString() : m_dir.filePath(kind + u".ttf"_s);
    if (kind == u"folder")
        QVERIFY(QDir(m_dir.path()).mkdir(path));
    else if (kind == u"link")
        QVERIFY(QFile::link(font, path));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(m_dir.filePath(u"gone.ttf"_s), path));
    else if (kind == u"fifo")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

    // Only the link row reaches the complete fixture; every other path must give
    // default-constructed results.
    if (readable) {
        QCOMPARE(GetFontOS2Info(path).fsType, quint16(2));
        QCOMPARE(GetFontNameInfo(path), completeNames());
    } else {
        QVERIFY(GetFontOS2Info(path) == TFontOS2Info{});
        QCOMPARE(GetFontNameInfo(path), TFontNameInfo{});
    }
}

void TestFontReaders::hugeFilesAreNotRead_data()
{
    QTest::addColumn<qint64>("size");
    // 2^31 is 2147483648 bytes, one past the largest signed 32-bit size; the next row's 4294967596
    // bytes keep only 300 in their low 32 bits.
    QTest::newRow("2 GiB") << (qint64(1) << 31);
    // Would look like a small file if the size were cut to 32 bits.
    QTest::newRow("4 GiB and a few bytes") << (qint64(1) << 32) + 300;
}

void TestFontReaders::hugeFilesAreNotRead()
{
    QFETCH(qint64, size);
    // A non-empty result is taken as the reason the size cannot be reached, and the test skips
    // with it.
    const QString limited = liftFileSizeLimit(size);
    if (!limited.isEmpty())
        QSKIP(qPrintable(limited));
    // Sparse: a valid font at the start, a hole up to the size; no disk space is used.
    const QString path = writeFile(u"huge.ttf"_s, fixture(u"complete"));
    QFile file(path);
    if (!file.resize(size))
        QSKIP("the temporary folder's file system cannot hold a sparse file this large");
    // Both readers must turn the file down by its size even though its first bytes are the
    // complete fixture.
    QVERIFY(GetFontOS2Info(path) == TFontOS2Info{});
    QCOMPARE(GetFontNameInfo(path), TFontNameInfo{});
    // Removes the huge file so that later tests do not find it in the shared folder.
    QVERIFY(file.remove());
}

void TestFontReaders::realFontAgreesWithFontTools()
{
    const QString font = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s;
    if (!QFile::exists(font))
        QSKIP("DejaVuSans.ttf is missing; install the Debian package fonts-dejavu-core");

    // fsType, usWeightClass, then the first name ID 3 record of 1 to 63 bytes in table order.
    const QString script = uR"(
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
print(font['OS/2'].fsType)
print(font['OS/2'].usWeightClass)
for record in font['name'].names:
    if record.nameID == 3 and 1 <= len(record.string) <= 63:
        print(record.string.hex())
        print(record.toUnicode().encode('utf-8').hex())
        break
)"_s;
    QProcess python;
    // Runs the script with -c and the font path as sys.argv[1]; failing to start, crashing, a
    // non-zero exit or 60 seconds without finishing all lead to a skip.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, font});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        QSKIP("fontTools is not available; install the Debian package python3-fonttools");
    // Four lines are expected: fsType, weight class, the record's raw bytes in hex and its decoded
    // text as UTF-8 in hex.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 4);

    const TFontOS2Info os2 = GetFontOS2Info(font);
    QCOMPARE(os2.fsType, lines[0].toUShort());
    QCOMPARE(os2.WeightClass, lines[1].toUShort());
    const TFontNameInfo info = GetFontNameInfo(font);
    // The raw bytes read as UTF-8 must equal the reader's text, and with NULs removed that text
    // must equal fontTools' decoding; the script picks only records of 1 to 63 bytes, the lengths
    // the reader takes.
    QCOMPARE(info.UniqueIdentifier, QString::fromUtf8(QByteArray::fromHex(lines[2])));
    QCOMPARE(RemoveNullChars(info.UniqueIdentifier),
             QString::fromUtf8(QByteArray::fromHex(lines[3])));
}

QTEST_MAIN(TestFontReaders)
#include "test_fontreaders.moc"
