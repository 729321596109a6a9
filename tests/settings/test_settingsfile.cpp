#include "settingsfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <linux/capability.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// What a write in a child process came to, as its exit status.
enum ChildResult
{
    Written = 0,
    FailedWithReason = 1,
    FailedSilently = 2,
    StillPrivileged = 3,
    ReadSettings = 4,
    Crashed = 5,
};

// Writes the settings and tells whether the write failed with a reason that names the file.
ChildResult writeResult(const QString &path, const StoredSettings &settings)
{
    QString error;
    if (WriteSettingsFile(path, settings, &error))
        return Written;
    return error.contains(path) ? FailedWithReason : FailedSilently;
}

// Without capabilities root is held to the permission bits like any user, and
// may neither give a file away nor replace another's file in a sticky folder.
// Any process may drop its own.
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

struct ChildLimits
{
    bool unprivileged = false; // without capabilities
    rlim_t maxFileSize = RLIM_INFINITY;
};

// Runs body in a forked child, so that the capabilities and limits of a read or
// write can be changed without touching the test process.
template <typename Body> ChildResult runInChild(ChildLimits limits, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (limits.unprivileged && !dropCapabilities())
            ::_exit(StillPrivileged);
        if (limits.maxFileSize != RLIM_INFINITY) {
            // Going past the limit must fail the write, not end the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limits.maxFileSize, limits.maxFileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Crashed;
    return ChildResult(WEXITSTATUS(status));
}

ChildResult writeInChild(const QString &path, const StoredSettings &settings, ChildLimits limits)
{
    return runInChild(limits, [&] { return writeResult(path, settings); });
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

struct stat statOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A file of exactly size bytes, starting with start, padded with one long key.
QByteArray fileOfSize(const QByteArray &start, qsizetype size)
{
    QByteArray content = start + "pad=";
    content += QByteArray(size - content.size() - 1, 'x') + '\n';
    return content;
}

// An owner other than this process, for files of another user: only a process
// that may give files away (root) has one.
std::optional<uid_t> otherOwner(const QString &folder)
{
    const QString probe = folder + u"/owner-probe"_s;
    writeBytes(probe, "");
    std::optional<uid_t> owner;
    for (const uid_t id : {65534u, 1u}) {
        if (id != ::geteuid() && ::chown(QFile::encodeName(probe).constData(), id, id) == 0) {
            owner = id;
            break;
        }
    }
    QFile::remove(probe);
    return owner;
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(SettingsFileName());
    }

    void cleanup()
    {
        // A folder left read-only would keep QTemporaryDir from removing it.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
    }

    void missingFileGivesDefaults()
    {
        const StoredSettings settings = ReadSettingsFile(m_path);
        QCOMPARE(settings.fontSize, QString());
        QCOMPARE(settings.imageOnly, false);
        QVERIFY(entries(m_dir->path()).isEmpty());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<bool>("imageOnly");
        QTest::newRow("12, checked") << u"12"_s << true;
        QTest::newRow("36, clear") << u"36"_s << false;
        QTest::newRow("no size, checked") << QString() << true;
        QTest::newRow("13, clear") << u"13"_s << false;
    }

    void roundTrip()
    {
        QFETCH(QString, fontSize);
        QFETCH(bool, imageOnly);

        QString error;
        QVERIFY(WriteSettingsFile(m_path, {fontSize, imageOnly}, &error));
        QVERIFY(error.isEmpty());
        const StoredSettings read = ReadSettingsFile(m_path);
        QCOMPARE(read.fontSize, fontSize);
        QCOMPARE(read.imageOnly, imageOnly);
    }

    void readImageOnly_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("ImageOnly=1") << true;
        QTest::newRow("0") << QByteArray("ImageOnly=0") << false;
        QTest::newRow("0x1") << QByteArray("ImageOnly=0x1") << true;
        QTest::newRow("$1") << QByteArray("ImageOnly=$1") << true;
        QTest::newRow("-1") << QByteArray("ImageOnly=-1") << true;
        QTest::newRow("true") << QByteArray("ImageOnly=true") << false;
        QTest::newRow("empty") << QByteArray("ImageOnly=") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void readImageOnly()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, expected);
        writeBytes(m_path, "[TolvexWizard]\nFontSize=12\n" + line + '\n');
        const StoredSettings settings = ReadSettingsFile(m_path);
        QCOMPARE(settings.imageOnly, expected);
        QCOMPARE(settings.fontSize, u"12"_s);
    }

    void writtenBytes_data()
    {
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<bool>("imageOnly");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("size 12, checked")
            << u"12"_s << true << QByteArray("[TolvexWizard]\nFontSize=12\nImageOnly=1\n\n");
        QTest::newRow("nothing chosen")
            << QString() << false << QByteArray("[TolvexWizard]\nFontSize=\nImageOnly=0\n\n");
    }

    void writtenBytes()
    {
        QFETCH(QString, fontSize);
        QFETCH(bool, imageOnly);
        QFETCH(QByteArray, expected);
        QVERIFY(WriteSettingsFile(m_path, {fontSize, imageOnly}));
        QCOMPARE(readBytes(m_path), expected);
    }

    void foreignContentSurvives()
    {
        writeBytes(m_path, "[Before]\nb=1\n\n"
                           "[TolvexWizard]\nExtra=x\nImageOnly=1\nFontSize=9\nTail=y\n\n"
                           "[After]\na=2\nc=3\n");
        QVERIFY(WriteSettingsFile(m_path, {u"24"_s, false}));
        QCOMPARE(readBytes(m_path), QByteArray("[Before]\nb=1\n\n"
                                               "[TolvexWizard]\nExtra=x\nImageOnly=0\n"
                                               "FontSize=24\nTail=y\n\n"
                                               "[After]\na=2\nc=3\n"));
    }

    void garbageGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");

        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919 + 13) % 256);
        QTest::newRow("binary bytes") << binary;
        QTest::newRow("10 MB without line ends") << QByteArray(10 * 1024 * 1024, 'x');
        QByteArray lines;
        for (int i = 0; i < 200000; ++i)
            lines.append("[TolvexWizard]\nImageOnly 1\n");
        QTest::newRow("5 MB of lines without =") << lines;
        QTest::newRow("keys without a section") << QByteArray("FontSize=12\nImageOnly=1\n");
    }

    void garbageGivesDefaults()
    {
        QFETCH(QByteArray, content);
        writeBytes(m_path, content);
        const StoredSettings settings = ReadSettingsFile(m_path);
        QCOMPARE(settings.fontSize, QString());
        QCOMPARE(settings.imageOnly, false);

        QVERIFY(WriteSettingsFile(m_path, {u"8"_s, true}));
        QCOMPARE(ReadSettingsFile(m_path).fontSize, u"8"_s);
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("how");
        // Each of these fails for root as well: root ignores permission bits, so
        // the read-only folder is tried without capabilities in a child process.
        QTest::newRow("folder is a regular file") << u"blocked path"_s;
        QTest::newRow("read-only folder and file") << u"read-only"_s;
        QTest::newRow("read-only file") << u"read-only file"_s;
    }

    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, how);
        const QByteArray old("[Other]\nk=v\n[TolvexWizard]\nFontSize=9\nImageOnly=0\n");
        const StoredSettings settings{u"36"_s, true};

        if (how == u"blocked path") {
            const QString blocker = m_dir->filePath(u"data"_s);
            writeBytes(blocker, old);
            QString error;
            QVERIFY(!WriteSettingsFile(blocker + u'/' + SettingsFileName(), settings, &error));
            QVERIFY2(error.contains(SettingsFileName()), qPrintable(error));
            QCOMPARE(readBytes(blocker), old);
            QCOMPARE(entries(m_dir->path()), QStringList{u"data"_s});
            return;
        }

        writeBytes(m_path, old);
        QVERIFY(setMode(m_path, 0444));
        if (how == u"read-only")
            QVERIFY(setMode(m_dir->path(), 0555));
        QCOMPARE(writeInChild(m_path, settings, {.unprivileged = true}), FailedWithReason);
        QCOMPARE(readBytes(m_path), old);
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    // A file size limit stands in for a full disk: files cannot grow past it,
    // root's included, and no mount is needed.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("written"); // empty when the write must fail

        // Our section makes it longer than the limit, set at its size.
        const QByteArray foreign("[Other]\nk=v\n");
        QTest::newRow("new file beside it cannot be written") << true << foreign << QByteArray();
        QTest::newRow("in place, no room for more") << false << foreign << QByteArray();

        // Shorter once written: it fits in the room the file already has.
        const QByteArray longSize =
            "[TolvexWizard]\nFontSize=" + QByteArray(200, '9') + "\nImageOnly=0\n\n[Other]\n";
        const QByteArray shrinking = fileOfSize(longSize, 4081);
        QByteArray shrunk = shrinking;
        shrunk.replace("FontSize=" + QByteArray(200, '9'), "FontSize=10");
        shrunk.replace("ImageOnly=0", "ImageOnly=1");
        QTest::newRow("in place, content shrinks") << false << shrinking << shrunk;
    }

    void fullDisk()
    {
        QFETCH(bool, folderWritable);
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, written);

        writeBytes(m_path, old);
        // Without capabilities, a folder that refuses new files leaves the file itself.
        if (!folderWritable)
            QVERIFY(setMode(m_dir->path(), 0555));
        const ChildLimits limits{.unprivileged = true, .maxFileSize = rlim_t(old.size())};
        QCOMPARE(writeInChild(m_path, {u"10"_s, true}, limits),
                 written.isEmpty() ? FailedWithReason : Written);
        QCOMPARE(readBytes(m_path), written.isEmpty() ? old : written);
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    void readOnlyFolderWithWritableFile()
    {
        writeBytes(m_path, "[Other]\nk=v\n");
        QVERIFY(setMode(m_path, 0606));
        QVERIFY(setMode(m_dir->path(), 0555));
        QCOMPARE(writeInChild(m_path, {u"10"_s, true}, {.unprivileged = true}), Written);
        QCOMPARE(readBytes(m_path),
                 QByteArray("[Other]\nk=v\n\n[TolvexWizard]\nFontSize=10\nImageOnly=1\n\n"));
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    void writeOnlyFileIsLeftAlone()
    {
        // Mode 200: its owner may write it but not read it.
        const QByteArray old("[Other]\nk=v\n\n[TolvexWizard]\nFontSize=12\nImageOnly=1\n");
        writeBytes(m_path, old);
        QVERIFY(setMode(m_path, 0200));
        // The folder takes new files, so the file could have been replaced.
        const ChildResult result = runInChild({.unprivileged = true}, [this] {
            const StoredSettings read = ReadSettingsFile(m_path);
            if (!read.fontSize.isEmpty() || read.imageOnly)
                return ReadSettings;
            return writeResult(m_path, {u"10"_s, false});
        });
        QCOMPARE(result, FailedWithReason);
        QVERIFY(setMode(m_path, 0600));
        QCOMPARE(readBytes(m_path), old);
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    void fileKeepsModeAndNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 640") << u"mode"_s;
        QTest::newRow("second hard link") << u"hard link"_s;
        QTest::newRow("symbolic link") << u"symbolic link"_s;
    }

    void fileKeepsModeAndNames()
    {
        QFETCH(QString, kind);
        const QByteArray expected("[TolvexWizard]\nFontSize=10\nImageOnly=1\n\n");
        const QString other = m_dir->filePath(u"other.ini"_s);
        writeBytes(kind == u"symbolic link" ? other : m_path, "");
        if (kind == u"mode")
            QVERIFY(setMode(m_path, 0640));
        else if (kind == u"hard link")
            QCOMPARE(
                ::link(QFile::encodeName(m_path).constData(), QFile::encodeName(other).constData()),
                0);
        else
            QVERIFY(QFile::link(u"other.ini"_s, m_path));

        QVERIFY(WriteSettingsFile(m_path, {u"10"_s, true}));
        QCOMPARE(readBytes(m_path), expected);
        // Nothing is left beside the file.
        QStringList expectedEntries{SettingsFileName()};
        if (kind != u"mode")
            expectedEntries << u"other.ini"_s;
        QStringList names = entries(m_dir->path());
        names.sort();
        expectedEntries.sort();
        QCOMPARE(names, expectedEntries);
        if (kind == u"mode") {
            QCOMPARE(statOf(m_path).st_mode & 07777, mode_t(0640));
        } else if (kind == u"hard link") {
            QCOMPARE(readBytes(other), expected);
            QCOMPARE(statOf(m_path).st_nlink, nlink_t(2));
        } else {
            QVERIFY(S_ISLNK(statOf(m_path).st_mode));
            QCOMPARE(readBytes(other), expected);
        }
    }

    // Files of another user, which only a process that may give files away can
    // make, as root in CI does; elsewhere the table is empty and the run says so.
    void anotherUsersFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<uint>("owner");
        QTemporaryDir probe;
        const std::optional<uid_t> owner = otherOwner(probe.path());
        if (!owner)
            return;
        // Once written by root, the file is still the user's.
        QTest::newRow("written by root") << u"root"_s << true << *owner;
        // Mode 666 in a folder like /tmp, which lets only a file's owner replace it.
        QTest::newRow("sticky folder, open to all") << u"sticky"_s << true << *owner;
        // Mode 664, the writer in the file's group.
        QTest::newRow("group-shared") << u"group"_s << true << *owner;
        // Mode 644 in the writer's own folder: a new file could take its place, but
        // not its owner.
        QTest::newRow("the writer's folder, not the writer's file")
            << u"foreign"_s << false << *owner;
    }

    void anotherUsersFile()
    {
        if (QTest::currentDataTag() == nullptr) {
            qInfo("no rows: this process may not give a file to another owner");
            return;
        }
        QFETCH(QString, kind);
        QFETCH(bool, writable);
        QFETCH(uint, owner);
        const gid_t group = kind == u"group" ? ::getegid() : gid_t(owner);
        QString folder = m_dir->path();
        if (kind == u"sticky") {
            folder += u"/shared"_s;
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
            QVERIFY(setMode(folder, 01777));
        }
        const QString path = folder + u'/' + SettingsFileName();
        const QByteArray old("[Other]\nk=v\n");
        writeBytes(path, old);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        const mode_t mode = kind == u"sticky" ? 0666 : kind == u"group" ? 0664 : 0644;
        QVERIFY(setMode(path, mode));

        const StoredSettings settings{u"10"_s, true};
        if (kind == u"root")
            QCOMPARE(writeResult(path, settings), Written);
        else
            QCOMPARE(writeInChild(path, settings, {.unprivileged = true}),
                     writable ? Written : FailedWithReason);

        QCOMPARE(readBytes(path),
                 writable ? old + "\n[TolvexWizard]\nFontSize=10\nImageOnly=1\n\n" : old);
        const struct stat after = statOf(path);
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, group);
        QCOMPARE(after.st_mode & 07777, mode);
        QCOMPARE(entries(folder), QStringList{SettingsFileName()});
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
