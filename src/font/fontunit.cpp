/*
 * Reads OS/2 metrics and name strings from a TrueType file image, and finds the per-user installed
 * font folder. The Get functions load a file through loadFontImage and pass its bytes to the Read
 * functions, which check the header, locate their table through findTable and read big-endian
 * fields. Each computed offset is bounded before use, and any failure gives a default record.
 */
#include "fontunit.h"

#include "linuxops.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>

#include <cstring>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Guarantees that the table count at bytes 4 and 5 lies in the image before the directory is
// walked.
constexpr qsizetype MinimumFileSize = 50;
// Sizes are held as a signed 32-bit count; a larger file is not read at all.
constexpr qint64 MaximumFileSize = std::numeric_limits<qint32>::max();
// The sfnt version 1.0 of a TrueType file; OpenType CFF fonts and font collections start
// differently and are rejected.
constexpr char TrueTypeVersion[4] = {0x00, 0x01, 0x00, 0x00};

// The directory follows the 12-byte offset table; each 16-byte entry holds tag, checksum, offset
// and length, of which only tag and offset are read.
constexpr quint64 DirectoryOffset = 12;
constexpr quint64 DirectoryEntrySize = 16;
// Anything lower would put the table inside the offset table's first words.
constexpr quint32 MinimumTableOffset = 11;

constexpr quint64 OS2InfoSize = 84;
// Name header: format, record count, storage offset; each record: platform, encoding, language,
// name ID, length, string offset.
constexpr quint64 NameHeaderSize = 6;
constexpr quint64 NameRecordSize = 12;
// A record with an empty or longer string is skipped, and the next record with that ID is tried.
constexpr quint16 MaximumNameLength = 63;
constexpr quint16 NameIDSentinel = 9999;

// The subtraction comes after testing offset so offset plus length never overflows; e.g. size 100,
// offset 96, length 8 fails since 8 > 4.
bool fits(QByteArrayView image, quint64 offset, quint64 length)
{
    const auto size = quint64(image.size());
    return offset <= size && length <= size - offset;
}

// Unchecked: callers must already have bounded the two bytes; the swap turns the file's big-endian
// order into host order.
quint16 wordAt(QByteArrayView image, quint64 offset)
{
    quint16 value = 0;
    CopyMemory(&value, image.data() + offset, sizeof value);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        value = SwapWord(value);
    return value;
}

quint32 longWordAt(QByteArrayView image, quint64 offset)
{
    quint32 value = 0;
    CopyMemory(&value, image.data() + offset, sizeof value);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        value = SwapLongWord(value);
    return value;
}

bool isTrueTypeImage(QByteArrayView image)
{
    return image.size() >= MinimumFileSize && image.size() <= MaximumFileSize &&
           std::memcmp(image.data(), TrueTypeVersion, sizeof TrueTypeVersion) == 0;
}

// Only the first directory entry with the tag counts, even when its table turns out unusable.
std::optional<quint64> findTable(QByteArrayView image, const char (&tag)[5], quint64 neededLength)
{
    const quint16 tableCount = wordAt(image, 4);
    for (quint64 i = 0; i < tableCount; ++i) {
        // In 64 bits even 65535 tables cannot overflow; e.g. entry 2 starts at 12 + 32 = 44.
        const quint64 entry = DirectoryOffset + DirectoryEntrySize * i;
        if (!fits(image, entry, DirectoryEntrySize))
            break;
        if (std::memcmp(image.data() + entry, tag, 4) != 0)
            continue;
        // A table that starts too early or whose needed bytes run past the image ends the search
        // with no result.
        const quint32 offset = longWordAt(image, entry + 8);
        if (offset < MinimumTableOffset || !fits(image, offset, neededLength))
            return std::nullopt;
        return offset;
    }
    return std::nullopt;
}

// Name strings are decoded as UTF-8 whatever their platform, so UTF-16 text keeps its zero
// bytes as NULs; a leading byte-order mark stays and invalid bytes become U+FFFD.
QString decodeNameString(QByteArrayView image, quint64 offset, quint16 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    CopyMemory(bytes.data(), image.data() + offset, length);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::optional<QByteArray> loadFontImage(const QString &fileName)
{
    // Devices and pipes count as missing as well as folders: reading them could block.
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return std::nullopt;
    // The header is checked before a buffer of the full file size is allocated.
    char head[sizeof TrueTypeVersion];
    if (file.read(head, sizeof head) != qint64(sizeof head))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < MinimumFileSize || size > MaximumFileSize ||
        std::memcmp(head, TrueTypeVersion, sizeof head) != 0)
        return std::nullopt;
    if (!file.seek(0))
        return std::nullopt;
    QByteArray image(qsizetype(size), Qt::Uninitialized);
    // A short read, e.g. from a file that shrank after size() was taken, fails the whole load.
    if (file.read(image.data(), size) != size)
        return std::nullopt;
    return image;
}

} // namespace

TFontOS2Info ReadFontOS2Info(QByteArrayView image)
{
    TFontOS2Info info;
    if (!isTrueTypeImage(image))
        return info;
    const std::optional<quint64> table = findTable(image, "OS/2", OS2InfoSize);
    if (!table)
        return info;

    // Each offset below plus two bytes ends by byte 84, the length findTable checked.
    const auto word = [image, table](quint64 offset) { return wordAt(image, *table + offset); };
    info.Version = word(0);
    info.AvCharWidth = word(2);
    info.WeightClass = word(4);
    info.WidthClass = word(6);
    info.fsType = word(8);
    info.SubScriptXSize = word(10);
    info.SubscriptYSize = word(12);
    info.SubScriptXOffset = word(14);
    info.SubscriptYOffset = word(16);
    info.SuperscriptXSize = word(18);
    info.SuperscriptYSize = word(20);
    info.SuperscriptXOffset = word(22);
    info.SuperscriptYOffset = word(24);
    info.StrikeoutSize = word(26);
    info.StrikeoutPosition = word(28);
    info.FamilyClass = word(30);
    // Panose (bytes 32 to 41) and vendor ID (50 to 53) are copied raw, without swapping.
    CopyMemory(info.panose, image.data() + *table + 32, sizeof info.panose);
    info.UnicodeRange1 = word(42);
    info.UnicodeRange2 = word(44);
    info.UnicodeRange3 = word(46);
    info.UnicodeRange4 = word(48);
    CopyMemory(info.VendID, image.data() + *table + 50, sizeof info.VendID);
    info.Selection = word(54);
    info.FirstCharIndex = word(56);
    info.LastCharIndex = word(58);
    info.TypoAscender = word(60);
    info.TypoDescender = word(62);
    info.TypoLineGap = word(64);
    info.WinAscent = word(66);
    info.WinDescent = word(68);
    info.CodePageRange1 = word(70);
    info.CodePageRange2 = word(72);
    info.Height = word(74);
    info.CapHeight = word(76);
    info.DefaultChar = word(78);
    info.BreakChar = word(80);
    info.MaxContent = word(82);
    return info;
}

TFontNameInfo ReadFontNameInfo(QByteArrayView image)
{
    TFontNameInfo info;
    if (!isTrueTypeImage(image))
        return info;
    const std::optional<quint64> table = findTable(image, "name", NameHeaderSize);
    if (!table)
        return info;

    // Both header words lie in the six bytes findTable checked; string offsets in the records are
    // relative to storage.
    const quint16 recordCount = wordAt(image, *table + 2);
    const quint64 storage = *table + wordAt(image, *table + 4);
    // Each of the 22 IDs rescans all records and keeps the first usable one, whatever its platform
    // or encoding.
    for (quint16 id = NextFontNameID(NameIDSentinel); id != NameIDSentinel;
         id = NextFontNameID(id)) {
        for (quint64 i = 0; i < recordCount; ++i) {
            const quint64 record = *table + NameHeaderSize + NameRecordSize * i;
            if (!fits(image, record, NameRecordSize))
                break;
            if (wordAt(image, record + 6) != id)
                continue;
            const quint16 length = wordAt(image, record + 8);
            if (length < 1 || length > MaximumNameLength)
                continue;
            // A string running past the image skips only this record.
            const quint64 string = storage + wordAt(image, record + 10);
            if (!fits(image, string, length))
                continue;
            SetFontNameField(id, info, decodeNameString(image, string, length));
            break;
        }
    }
    return info;
}

TFontOS2Info GetFontOS2Info(const QString &fileName)
{
    const std::optional<QByteArray> image = loadFontImage(fileName);
    return image ? ReadFontOS2Info(*image) : TFontOS2Info{};
}

TFontNameInfo GetFontNameInfo(const QString &fileName)
{
    const std::optional<QByteArray> image = loadFontImage(fileName);
    return image ? ReadFontNameInfo(*image) : TFontNameInfo{};
}

void SetFontNameField(quint16 nameID, TFontNameInfo &info, const QString &text)
{
    // IDs 2, 18 and any not listed change nothing.
    switch (nameID) {
    case 0:
        info.Copyright = text;
        break;
    case 1:
        info.FamilyName = text;
        break;
    case 3:
        info.UniqueIdentifier = text;
        break;
    case 4:
        info.FontName = text;
        break;
    case 5:
        info.Version = text;
        break;
    case 6:
        info.PostscriptName = text;
        break;
    case 7:
        info.Trademark = text;
        break;
    case 8:
        info.Manufacturer = text;
        break;
    case 9:
        info.Designer = text;
        break;
    case 10:
        info.Description = text;
        break;
    case 11:
        info.URLVendor = text;
        break;
    case 12:
        info.URLDesigner = text;
        break;
    case 13:
        info.LicenseDescription = text;
        break;
    case 14:
        info.LisenceInfoURL = text;
        break;
    case 15:
        info.Reserved = text;
        break;
    case 16:
        info.PreferedFamily = text;
        break;
    case 17:
        info.PreferedSubFalily = text;
        break;
    case 19:
        info.SampleText = text;
        break;
    case 20:
        info.PostScriptCIDname = text;
        break;
    case 21:
        info.WWSFamilyName = text;
        break;
    case 22:
        info.WWSSubfamilyName = text;
        break;
    default:
        break;
    }
}

// Trace: 9999 gives 0, 0 gives 1, 1 gives 3, 3 to 21 step by one; 22, 2 and anything above 22 give
// 9999.
quint16 NextFontNameID(quint16 nameID)
{
    if (nameID == NameIDSentinel)
        return 0;
    if (nameID == 0)
        return 1;
    if (nameID == 1)
        return 3;
    if (nameID >= 3 && nameID < 22)
        return nameID + 1;
    return NameIDSentinel;
}

quint16 SwapWord(quint16 value)
{
    // Example: 0x1234 becomes 0x3412; the cast drops the byte shifted above bit 15.
    return quint16((value << 8) | (value >> 8));
}

quint32 SwapLongWord(quint32 value)
{
    return (value << 24) | ((value & 0x0000FF00u) << 8) | ((value & 0x00FF0000u) >> 8) |
           (value >> 24);
}

void CopyMemory(void *destination, const void *source, qsizetype count)
{
    // memmove allows overlapping ranges; a count of zero or less copies nothing.
    if (count > 0)
        std::memmove(destination, source, size_t(count));
}

QString RemoveNullChars(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // A UTF-16 "AB" decoded as UTF-8 gives NUL, A, NUL, B and comes out here as "AB".
    for (const QChar c : text) {
        if (!c.isNull())
            result.append(c);
    }
    return result;
}

QString GetInstalledFontFolder()
{
    return GetInstalledFontFolderIn(u"/home/"_s);
}

QString GetInstalledFontFolderIn(const QString &homeRoot)
{
    // The output ends with a newline; characters up to 0x20 are trimmed at both ends, so a user
    // name followed by a newline keeps only the name.
    const QString output = RunShellCommand("echo $USER");
    qsizetype first = 0;
    qsizetype last = output.size();
    while (first < last && output.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && output.at(last - 1).unicode() <= 0x20)
        --last;
    const QString path =
        homeRoot + output.sliced(first, last - first) + u"/.local/share/fonts/Tolvex-4001.ttf"_s;

    // Follows symbolic links: a dangling link counts as missing.
    const QFileInfo font(path);
    if (!font.exists() || font.isDir())
        return {};
    // Keeps everything through the last slash: the folder with its trailing '/'.
    return path.left(path.lastIndexOf(u'/') + 1);
}
