// The settings file written on a full disk. The process enters a private mount
// namespace of its own first, so that each case can mount a small tmpfs, fill
// it, and leave nothing behind. Where no such namespace can be made, the test
// says so and exits with 77, which CTest shows as a skip.

#include "settingschild.h"
#include "settingsfile.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int SkipExitCode = 77;
const QByteArray TmpfsOptions = "size=64k,mode=0755";

QByteArray errnoText()
{
    return QByteArray(std::strerror(errno));
}

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    return ::close(fd) == 0 && ok;
}

// As root a new mount namespace is enough; an ordinary user gets one inside a
// new user namespace, as its root. Returns why neither could be made.
QByteArray enterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::geteuid());
        const QByteArray gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "unshare: " + errnoText();
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1"))
            return "user namespace map: " + errnoText();
    }
    // Mounts made from here on must not show outside the process.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "private mounts: " + errnoText();
    QTemporaryDir probe;
    const QByteArray path = QFile::encodeName(probe.path());
    if (!probe.isValid() ||
        ::mount("tolvex-test", path.constData(), "tmpfs", 0, TmpfsOptions.constData()) != 0)
        return "tmpfs: " + errnoText();
    ::umount2(path.constData(), MNT_DETACH);
    return {};
}

// Without capabilities, root is held to the permission bits like any user; this
// works for the real root and for the root of a user namespace alike.
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A file of exactly size bytes, starting with start, padded with one long key.
QByteArray fileOfSize(const QByteArray &start, qsizetype size)
{
    QByteArray content = start + "pad=";
    content += QByteArray(size - content.size() - 1, 'x') + '\n';
    return content;
}

// Fills the disk that folder lies on until not one more block fits.
bool fill(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + u"/filler"_s).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    struct statvfs info = {};
    return full && ::statvfs(QFile::encodeName(folder).constData(), &info) == 0 &&
           info.f_bavail == 0;
}

} // namespace

class TestSettingsFileFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_mountPoint.emplace();
        QVERIFY(m_mountPoint->isValid());
        const QByteArray path = QFile::encodeName(m_mountPoint->path());
        QVERIFY2(::mount("tolvex-test", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         TmpfsOptions.constData()) == 0,
                 errnoText().constData());
        m_mounted = true;
        m_folder = m_mountPoint->path() + u"/data"_s;
        QVERIFY(QDir().mkdir(m_folder));
        m_path = m_folder + u'/' + SettingsFileName();
    }

    void cleanup()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint->path()).constData(), MNT_DETACH);
        m_mounted = false;
        m_mountPoint.reset();
    }

    void fullDisk_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("written"); // empty when the write must fail

        // Just under one page; with our section added it needs a second one.
        const QByteArray foreign = fileOfSize("[Other]\n", 4081);
        QTest::newRow("writable folder, content grows") << true << foreign << QByteArray();
        QTest::newRow("read-only folder, content grows") << false << foreign << QByteArray();

        // Shorter once written: it fits in the room the file already has.
        const QByteArray longSize =
            "[TolvexWizard]\nFontSize=" + QByteArray(200, '9') + "\nImageOnly=0\n\n[Other]\n";
        const QByteArray shrinking = fileOfSize(longSize, 4081);
        QByteArray shrunk = shrinking;
        shrunk.replace("FontSize=" + QByteArray(200, '9'), "FontSize=10");
        shrunk.replace("ImageOnly=0", "ImageOnly=1");
        QTest::newRow("read-only folder, content shrinks") << false << shrinking << shrunk;
    }

    void fullDisk()
    {
        QFETCH(bool, folderWritable);
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, written);

        writeBytes(m_path, old);
        QVERIFY(fill(m_mountPoint->path()));
        if (!folderWritable)
            QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));

        const ChildResult result = writeUnprivileged(folderWritable);
        QCOMPARE(result, written.isEmpty() ? FailedWithReason : Written);
        const QByteArray expected = written.isEmpty() ? old : written;
        const QByteArray actual = readBytes(m_path);
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(actual, expected);
        QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{SettingsFileName()});
    }

private:
    // Writes the settings in a child without privileges, so that a folder's
    // permission bits hold as they do for the user.
    ChildResult writeUnprivileged(bool folderWritable) const
    {
        return runForked([&] {
            if (!dropCapabilities())
                return StillPrivileged;
            const QByteArray probe = QFile::encodeName(m_folder + u"/probe"_s);
            const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(probe.constData());
            }
            if (!folderWritable && (fd >= 0 || errno != EACCES))
                return StillPrivileged;
            return writeResult(m_path, {u"10"_s, true});
        });
    }

    std::optional<QTemporaryDir> m_mountPoint;
    bool m_mounted = false;
    QString m_folder;
    QString m_path;
};

int main(int argc, char *argv[])
{
    // Before anything else: a user namespace takes only a single-threaded process.
    const QByteArray why = enterPrivateMountNamespace();
    if (!why.isEmpty()) {
        std::fprintf(stderr, "SKIP: no private mount namespace for a small full disk (%s)\n",
                     why.constData());
        return SkipExitCode;
    }
    QCoreApplication app(argc, argv);
    TestSettingsFileFullDisk test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int failures = QTest::qExec(&test, argc, argv);
    // That many failures must not read as a skip.
    return failures == SkipExitCode ? 1 : failures;
}

#include "test_settingsfile_fulldisk.moc"
