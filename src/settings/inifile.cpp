#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// Text from other programs may be in an 8-bit encoding; Latin-1 gives every
// byte a character of its own instead of a replacement character.
QString decode(QByteArrayView bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

bool sameName(QByteArrayView bytes, const QString &name)
{
    return decode(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the file: its text runs from begin to end, without "\n" or
// "\r\n"; the next line starts at next.
struct Line
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

Line lineAt(QByteArrayView text, qsizetype begin)
{
    const qsizetype newline = text.indexOf('\n', begin);
    if (newline < 0)
        return {begin, text.size(), text.size()};
    const qsizetype end = newline > begin && text[newline - 1] == '\r' ? newline - 1 : newline;
    return {begin, end, newline + 1};
}

// What a line holds: a section name, an entry's key and value, or neither.
struct Parsed
{
    enum Kind
    {
        Other,
        Section,
        Entry
    } kind = Other;
    QByteArrayView name; // section name or key
    QByteArrayView value;
};

Parsed parseLine(QByteArrayView text)
{
    const QByteArrayView line = text.trimmed();
    if (line.isEmpty() || line.front() == ';')
        return {};
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        return {Parsed::Section, line.sliced(1, line.size() - 2).trimmed(), {}};
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    const QByteArrayView key = line.first(equals).trimmed();
    if (key.isEmpty())
        return {};
    return {Parsed::Entry, key, line.sliced(equals + 1).trimmed()};
}

qint64 physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(pages) * pageSize;
}

// Reads the whole of an open file, also what was added to it while reading.
bool readWhole(int fd, QByteArray *content, QString *reason)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = u"not a regular file"_s;
        return false;
    }
    // Checked first, because an allocation that big may well succeed on paper
    // and then take the machine's memory page by page.
    if (info.st_size >= physicalMemory()) {
        *reason = u"too large to be read into memory"_s;
        return false;
    }
    try {
        // One byte more than the file holds, so a file that grew shows at once.
        QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qsizetype size = 0;
        for (;;) {
            if (size == bytes.size())
                bytes.resize(size * 2);
            const ssize_t got = ::pread(fd, bytes.data() + size, bytes.size() - size, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *reason = qt_error_string(errno);
                return false;
            }
            if (got == 0)
                break;
            size += got;
        }
        bytes.truncate(size);
        *content = std::move(bytes);
        return true;
    } catch (const std::bad_alloc &) {
        *reason = u"too large to be read into memory"_s;
        return false;
    }
}

bool writeWhole(int fd, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t put = ::pwrite(fd, data.data() + done, data.size() - done, done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

bool setSize(int fd, qsizetype size)
{
    return ::ftruncate(fd, size) == 0;
}

// Overwrites an existing file where a new file cannot take its place without
// changing its owner, group or links. Room for the whole content is claimed
// before the first byte changes, so a full disk leaves the file as it was; a
// write that fails later all the same puts the old bytes back where it can.
bool overwriteInPlace(const QByteArray &path, QByteArrayView data, QString *reason)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    QByteArray old;
    bool ok = readWhole(fd, &old, reason);
    if (ok && !data.isEmpty()) {
        const int claimed = ::posix_fallocate(fd, 0, data.size());
        if (claimed != 0) {
            // A claim that ran out of room part of the way may have grown the file.
            struct stat info = {};
            if (::fstat(fd, &info) == 0 && info.st_size != old.size())
                setSize(fd, old.size());
            *reason = qt_error_string(claimed);
            ok = false;
        }
    }
    if (ok && (!writeWhole(fd, data) || !setSize(fd, data.size()))) {
        *reason = qt_error_string(errno);
        if (writeWhole(fd, old))
            setSize(fd, old.size());
        ok = false;
    }
    if (ok && ::fdatasync(fd) != 0) {
        *reason = qt_error_string(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *reason = qt_error_string(errno);
        ok = false;
    }
    return ok;
}

// A new, empty file beside path with a name of its own.
int createBeside(const QByteArray &path, mode_t mode, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

enum class Replaced
{
    Yes,
    No,         // failed; reason says why, and the old file is as it was
    NotAllowed, // the new file would not keep the old one's owner, group or links
};

// Writes the content to a new file that replaces the old one in one rename, so
// that a full disk or a crash never leaves a half-written file. The new file
// takes the old one's owner, group and mode first; where it cannot, or where the
// old file has other names or the folder refuses the rename, only the old file
// itself can keep them.
Replaced replaceByRename(const QByteArray &path, const struct stat *old, const QByteArray &data,
                         QString *reason)
{
    // A file its writer may not write is not replaced either: it may have been
    // made read-only to keep it as it is.
    if (old != nullptr &&
        (old->st_nlink > 1 || ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0))
        return Replaced::NotAllowed;
    QByteArray temporary;
    const int fd = createBeside(path, old != nullptr ? 0600 : 0666, &temporary);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return old != nullptr ? Replaced::NotAllowed : Replaced::No;
    }
    const auto discard = [&](Replaced outcome) {
        ::close(fd);
        ::unlink(temporary.constData());
        return outcome;
    };
    if (old != nullptr) {
        struct stat made = {};
        if (::fstat(fd, &made) != 0)
            return discard(Replaced::NotAllowed);
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return discard(Replaced::NotAllowed);
        // After the owner: a change of owner clears the set-user and set-group bits.
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            return discard(Replaced::NotAllowed);
    }
    if (!writeWhole(fd, data) || ::fdatasync(fd) != 0) {
        *reason = qt_error_string(errno);
        return discard(Replaced::No);
    }
    if (::close(fd) != 0) {
        *reason = qt_error_string(errno);
        ::unlink(temporary.constData());
        return Replaced::No;
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        *reason = qt_error_string(error);
        // A sticky folder lets only a file's owner replace it.
        return old != nullptr && (error == EPERM || error == EACCES) ? Replaced::NotAllowed
                                                                     : Replaced::No;
    }
    return Replaced::Yes;
}

// Writes the whole content under the file's name: the file keeps its owner,
// group, mode and every name it has, and a write that fails leaves the old
// bytes whole.
bool writeFile(const QString &fileName, const QByteArray &data, QString *reason)
{
    // A symbolic link stays one: what it points to is written.
    const QFileInfo info(fileName);
    const QString target = !info.isSymLink() ? fileName
                           : info.exists()   ? info.canonicalFilePath()
                                             : info.symLinkTarget();
    const QByteArray path = QFile::encodeName(target);
    struct stat old = {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (!exists && errno != ENOENT) {
        *reason = qt_error_string(errno);
        return false;
    }
    switch (replaceByRename(path, exists ? &old : nullptr, data, reason)) {
    case Replaced::Yes:
        return true;
    case Replaced::No:
        return false;
    case Replaced::NotAllowed:
        break;
    }
    return overwriteInPlace(path, data, reason);
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName)
{
    // Non-blocking, so that a pipe of that name cannot hang the open.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is the first start; any other file must not be written
        // over unseen.
        if (errno != ENOENT && errno != ENOTDIR)
            m_readError = qt_error_string(errno);
        return;
    }
    readWhole(fd, &m_content, &m_readError);
    ::close(fd);
}

IniFile::~IniFile()
{
    if (m_autoSave && m_modified)
        UpdateFile();
}

QByteArrayView IniFile::bytes(Range range) const
{
    return QByteArrayView(m_content).sliced(range.at, range.size);
}

IniFile::Place IniFile::locate(const QString &section, const QString &key) const
{
    const QByteArrayView text(m_content);
    const auto rangeOf = [&text](QByteArrayView part) {
        return Range{part.data() - text.data(), part.size()};
    };

    // A name that appears twice in a file names one section.
    Place place;
    bool inSection = false;
    bool inEntryBlock = false;
    const qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qsizetype begin = start; begin < text.size();) {
        const Line line = lineAt(text, begin);
        begin = line.next;
        const Parsed parsed = parseLine(text.sliced(line.begin, line.end - line.begin));
        if (parsed.kind == Parsed::Section) {
            if (inSection)
                place.lastBlockEnd = line.begin;
            if (inEntryBlock)
                place.entryBlockEnd = line.begin;
            inEntryBlock = false;
            inSection = sameName(parsed.name, section);
        } else if (!inSection || parsed.kind != Parsed::Entry) {
            continue;
        } else if (!place.entryLine.isValid() && sameName(parsed.name, key)) {
            place.entryLine = {line.begin, line.end - line.begin};
            place.entryKey = rangeOf(parsed.name);
            place.entryValue = rangeOf(parsed.value);
            inEntryBlock = true;
        }
        if (inSection) {
            place.sectionFound = true;
            place.anchorLine = {line.begin, line.end - line.begin};
            place.anchorNext = line.next;
        }
    }
    if (inSection)
        place.lastBlockEnd = text.size();
    if (inEntryBlock)
        place.entryBlockEnd = text.size();
    return place;
}

QString IniFile::ReadString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Place place = locate(section, key);
    return place.entryLine.isValid() ? decode(bytes(place.entryValue)) : defaultValue;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Place place = locate(section, key);
    if (!place.entryLine.isValid())
        return defaultValue;
    return parseInteger(decode(bytes(place.entryValue))).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = oneLine(section);
    const QString keyName = oneLine(key);
    const QByteArray text = oneLine(value).toUtf8();
    m_modified = true;

    const Place place = locate(sectionName, keyName);
    if (place.entryLine.isValid()) {
        // The key keeps the spelling it has in the file.
        const QByteArray line = bytes(place.entryKey).toByteArray() + '=' + text;
        m_content.replace(place.entryLine.at, place.entryLine.size, line);
        endBlockWithEmptyLine(place.entryBlockEnd + line.size() - place.entryLine.size);
        return;
    }
    const QByteArray entry = keyName.toUtf8() + '=' + text;
    if (place.sectionFound) {
        const qsizetype lineEnd = place.anchorNext - place.anchorLine.end();
        const QByteArray eol = lineEnd == 2 ? "\r\n" : "\n";
        // The last line of a file may have no line end yet.
        const QByteArray insert = (lineEnd == 0 ? eol : QByteArray()) + entry + eol;
        m_content.insert(place.anchorNext, insert);
        endBlockWithEmptyLine(place.lastBlockEnd + insert.size());
        return;
    }
    if (!m_content.isEmpty()) {
        if (!m_content.endsWith('\n'))
            m_content.append('\n');
        endBlockWithEmptyLine(m_content.size());
    }
    m_content += '[' + sectionName.toUtf8() + "]\n" + entry + "\n\n";
}

void IniFile::endBlockWithEmptyLine(qsizetype blockEnd)
{
    const QByteArrayView before = QByteArrayView(m_content).first(blockEnd);
    if (!before.endsWith('\n')) {
        m_content.insert(blockEnd, "\n\n");
        return;
    }
    const QByteArrayView rest = before.chopped(1);
    const QByteArrayView lastLine = rest.sliced(rest.lastIndexOf('\n') + 1);
    if (!lastLine.trimmed().isEmpty())
        m_content.insert(blockEnd, lastLine.endsWith('\r') ? "\r\n" : "\n");
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? u"1"_s : u"0"_s);
}

bool IniFile::UpdateFile(QString *error)
{
    m_modified = false;
    QString reason;
    if (!m_readError.isEmpty())
        reason = u"could not be read whole (%1), so it is left as it is"_s.arg(m_readError);
    else if (writeFile(m_fileName, m_content, &reason))
        return true;
    if (error != nullptr)
        *error = u"%1: %2"_s.arg(QDir::toNativeSeparators(m_fileName), reason);
    return false;
}
