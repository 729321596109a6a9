#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Decimal, or hexadecimal after "0x" or "$", with an optional sign. The whole
// text must be the number. Hexadecimal takes 32 bits and wraps to a signed
// value ("$FFFFFFFF" is -1); decimal must lie in the int range.
std::optional<int> parseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (text.sliced(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    } else if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    }
    if (i == text.size())
        return std::nullopt;

    const quint64 limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }

    qint64 result = base == 16 ? qint64(qint32(quint32(value))) : qint64(value);
    if (negative)
        result = -result;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(result);
}

// A line break inside a name or value would split it into lines of its own
// (or a section line) when the file is read again.
QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName)
{
    // Only a regular file is read: a folder, a device or a pipe of that name
    // counts as missing (a pipe would block the open).
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray content = file.read(MaxReadBytes + 1);
    const bool cutShort = content.size() > MaxReadBytes;
    if (cutShort)
        content.truncate(MaxReadBytes);
    parse(std::move(content), cutShort);
}

IniFile::~IniFile()
{
    if (m_autoSave && m_modified)
        UpdateFile();
}

void IniFile::parse(QByteArray content, bool cutShort)
{
    // The last line of a file read only in part may be cut in the middle.
    if (cutShort)
        content.truncate(content.lastIndexOf('\n') + 1);
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);

    const QString text = QString::fromUtf8(content);
    Section *current = nullptr;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']') {
            current = &sectionFor(line.sliced(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current == nullptr || equals < 0)
            continue;
        const QStringView key = line.first(equals).trimmed();
        if (key.isEmpty())
            continue;
        current->entries.append({key.toString(), line.sliced(equals + 1).trimmed().toString()});
    }
}

IniFile::Section &IniFile::sectionFor(const QString &name)
{
    // A name that appears twice in a file names one section.
    const QString folded = name.toCaseFolded();
    const auto it = m_sectionIndex.constFind(folded);
    if (it != m_sectionIndex.constEnd())
        return m_sections[*it];
    m_sectionIndex.insert(folded, m_sections.size());
    m_sections.append({name, {}});
    return m_sections.last();
}

const IniFile::Entry *IniFile::findEntry(const QString &section, const QString &key) const
{
    const auto it = m_sectionIndex.constFind(section.toCaseFolded());
    if (it == m_sectionIndex.constEnd())
        return nullptr;
    for (const Entry &entry : m_sections.at(*it).entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Entry *entry = findEntry(section, key);
    return entry ? entry->value : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Entry *entry = findEntry(section, key);
    if (entry == nullptr)
        return defaultValue;
    return parseInteger(entry->value).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString name = oneLine(key);
    const QString line = oneLine(value);
    Section &target = sectionFor(oneLine(section));
    m_modified = true;
    for (Entry &entry : target.entries) {
        if (entry.key.compare(name, Qt::CaseInsensitive) == 0) {
            entry.value = line;
            return;
        }
    }
    target.entries.append({name, line});
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? u"1"_s : u"0"_s);
}

QByteArray IniFile::serialize() const
{
    QString text;
    for (const Section &section : m_sections) {
        text += u'[' + section.name + u"]\n"_s;
        for (const Entry &entry : section.entries)
            text += entry.key + u'=' + entry.value + u'\n';
        text += u'\n';
    }
    return text.toUtf8();
}

bool IniFile::UpdateFile(QString *error)
{
    m_modified = false;

    // The new content goes to a temporary file that replaces the old one in one
    // rename, so a full disk or a crash never leaves a half-written file. Where
    // the folder forbids new files but the file itself may be written, the file
    // is written in place instead.
    QSaveFile file(m_fileName);
    file.setDirectWriteFallback(true);
    const QByteArray data = serialize();
    QString reason;
    // Unbuffered, because a buffered write that fails only when flushed (a full
    // disk) still lets QSaveFile commit the shortened file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
    } else if (file.write(data) != data.size()) {
        reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(errno);
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    } else {
        return true;
    }
    if (error != nullptr)
        *error = u"%1: %2"_s.arg(QDir::toNativeSeparators(m_fileName), reason);
    return false;
}
