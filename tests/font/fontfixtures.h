#pragma once

// Small TrueType images built in code. The unit tests read them, and the fuzzer's corpus is
// written from the same catalogue, so both start from the cases the tests pin down.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace FontFixtures {

struct NameRecord
{
    quint16 platformID = 1;
    quint16 nameID = 0;
    QByteArray text{};
    // Stored in place of the true length and string offset, for records that lie.
    std::optional<quint16> length{};
    std::optional<quint16> offset{};
};

struct Table
{
    QByteArray tag;
    QByteArray data;
};

struct Fixture
{
    QString name;
    QByteArray image;
};

QByteArray bigEndian16(quint16 value);
QByteArray bigEndian32(quint32 value);
QByteArray utf16BigEndian(QStringView text);

// 84 bytes where table byte i holds 0x20 + i, except fsType (bytes 8-9).
QByteArray os2Table(quint16 fsType);
// Strings are stored in record order right after the records.
QByteArray nameTable(const QList<NameRecord> &records);
// Offset table, directory and the tables laid out one after the other, in directory order.
QByteArray fontImage(const QList<Table> &tables, QByteArray version = QByteArray("\0\1\0\0", 4));

// Text of the name records of the "complete" fixture.
QByteArray completeNameText(quint16 nameID);

const QList<Fixture> &catalogue();
// The image of the named catalogue fixture; fails hard on an unknown name.
QByteArray fixture(QStringView name);

} // namespace FontFixtures
