#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The first 84 bytes of a TrueType OS/2 table, one big-endian word per field at the field's own
// offset (so from byte 42 on the names no longer match the table's 32-bit fields).
struct TFontOS2Info
{
    quint16 Version = 0;
    quint16 AvCharWidth = 0;
    quint16 WeightClass = 0;
    quint16 WidthClass = 0;
    quint16 fsType = 0;
    quint16 SubScriptXSize = 0;
    quint16 SubscriptYSize = 0;
    quint16 SubScriptXOffset = 0;
    quint16 SubscriptYOffset = 0;
    quint16 SuperscriptXSize = 0;
    quint16 SuperscriptYSize = 0;
    quint16 SuperscriptXOffset = 0;
    quint16 SuperscriptYOffset = 0;
    quint16 StrikeoutSize = 0;
    quint16 StrikeoutPosition = 0;
    quint16 FamilyClass = 0;
    quint8 panose[10] = {};
    quint16 UnicodeRange1 = 0;
    quint16 UnicodeRange2 = 0;
    quint16 UnicodeRange3 = 0;
    quint16 UnicodeRange4 = 0;
    quint8 VendID[4] = {};
    quint16 Selection = 0;
    quint16 FirstCharIndex = 0;
    quint16 LastCharIndex = 0;
    quint16 TypoAscender = 0;
    quint16 TypoDescender = 0;
    quint16 TypoLineGap = 0;
    quint16 WinAscent = 0;
    quint16 WinDescent = 0;
    quint16 CodePageRange1 = 0;
    quint16 CodePageRange2 = 0;
    quint16 Height = 0;
    quint16 CapHeight = 0;
    quint16 DefaultChar = 0;
    quint16 BreakChar = 0;
    quint16 MaxContent = 0;

    friend bool operator==(const TFontOS2Info &, const TFontOS2Info &) = default;
};

// One string per name ID 0, 1 and 3 to 22, except 18; SubFamilyName (ID 2) is never filled.
struct TFontNameInfo
{
    QString Copyright;
    QString FamilyName;
    QString SubFamilyName;
    QString UniqueIdentifier;
    QString FontName;
    QString Version;
    QString PostscriptName;
    QString Trademark;
    QString Manufacturer;
    QString Designer;
    QString Description;
    QString URLVendor;
    QString URLDesigner;
    QString LicenseDescription;
    QString LisenceInfoURL;
    QString Reserved;
    QString PreferedFamily;
    QString PreferedSubFalily;
    QString SampleText;
    QString PostScriptCIDname;
    QString WWSFamilyName;
    QString WWSSubfamilyName;

    friend bool operator==(const TFontNameInfo &, const TFontNameInfo &) = default;
};

// Both readers give the empty record for anything that is not a readable TrueType file below
// 2 GiB; the only error that can pass out of them is std::bad_alloc for the file image.
TFontOS2Info GetFontOS2Info(const QString &fileName);
TFontNameInfo GetFontNameInfo(const QString &fileName);

// The same readers over a file image already in memory; safe on arbitrary bytes.
TFontOS2Info ReadFontOS2Info(QByteArrayView image);
TFontNameInfo ReadFontNameInfo(QByteArrayView image);

void SetFontNameField(quint16 nameID, TFontNameInfo &info, const QString &text);
// Reading order of the name IDs: 9999 gives the first (0), the last (22) gives 9999 again.
quint16 NextFontNameID(quint16 nameID);
quint16 SwapWord(quint16 value);
quint32 SwapLongWord(quint32 value);
void CopyMemory(void *destination, const void *source, qsizetype count);
QString RemoveNullChars(const QString &text);

// "/home/<USER>/.local/share/fonts/" when Tolvex-4001.ttf lies there, else empty.
QString GetInstalledFontFolder();
// The same lookup in another folder of home folders, given with its trailing "/".
QString GetInstalledFontFolderIn(const QString &homeRoot);
