#include "settingschild.h"
#include "settingsfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

struct ChildLimits
{
    bool unprivileged = false; // as "nobody" when run as root, who ignores permission bits
    rlim_t maxFileSize = RLIM_INFINITY;
};

// Runs body in a child process, so that the user and the limits of a read or
// write can be changed without touching the test process.
template <typename Body> ChildResult runInChild(const QString &path, ChildLimits limits, Body body)
{
    return runForked([&] {
        if (limits.unprivileged && ::geteuid() == 0) {
            const gid_t nobodyGroup = 65534;
            if (::setgroups(1, &nobodyGroup) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return NoUnprivilegedUser;
        }
        if (!QFileInfo(QFileInfo(path).path()).isExecutable())
            return FolderUnreachable;
        if (limits.maxFileSize != RLIM_INFINITY) {
            // Going past the limit must fail the write, not end the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{limits.maxFileSize, limits.maxFileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        return ChildResult(body());
    });
}

ChildResult writeInChild(const QString &path, const StoredSettings &settings, ChildLimits limits)
{
    return runInChild(path, limits, [&] { return writeResult(path, settings); });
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
        // the read-only folder is tried as "nobody" in a child process, and the
        // file size limit stands in for a full disk.
        QTest::newRow("folder is a regular file") << u"blocked path"_s;
        QTest::newRow("read-only folder and file") << u"read-only"_s;
        QTest::newRow("disk full") << u"size limit"_s;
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
        ChildLimits limits;
        if (how == u"read-only") {
            limits.unprivileged = true;
            QVERIFY(QFile::setPermissions(m_path,
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner |
                                                             QFile::ReadOther | QFile::ExeOther));
        } else {
            limits.maxFileSize = 16;
        }
        const ChildResult result = writeInChild(m_path, settings, limits);
        if (result == NoUnprivilegedUser)
            QSKIP("cannot switch to the user nobody");
        if (result == FolderUnreachable)
            QSKIP("the temporary folder is not reachable for the user nobody");
        QCOMPARE(result, FailedWithReason);
        QCOMPARE(readBytes(m_path), old);
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    void readOnlyFolderWithWritableFile()
    {
        writeBytes(m_path, "[Other]\nk=v\n");
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadOther | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
        ChildLimits limits;
        limits.unprivileged = true;
        const ChildResult result = writeInChild(m_path, {u"10"_s, true}, limits);
        if (result == NoUnprivilegedUser)
            QSKIP("cannot switch to the user nobody");
        if (result == FolderUnreachable)
            QSKIP("the temporary folder is not reachable for the user nobody");
        QCOMPARE(result, Written);
        QCOMPARE(readBytes(m_path),
                 QByteArray("[Other]\nk=v\n\n[TolvexWizard]\nFontSize=10\nImageOnly=1\n\n"));
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

    void writeOnlyFileIsLeftAlone()
    {
        // Mode 200: its owner may write it but not read it.
        const QByteArray old("[Other]\nk=v\n\n[TolvexWizard]\nFontSize=12\nImageOnly=1\n");
        writeBytes(m_path, old);
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(m_path).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(m_path, QFile::WriteOwner));
        // A folder that takes new files, so the file could have been replaced.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::WriteOther | QFile::ExeOther));

        ChildLimits limits;
        limits.unprivileged = true;
        const ChildResult result = runInChild(m_path, limits, [this] {
            const StoredSettings read = ReadSettingsFile(m_path);
            if (!read.fontSize.isEmpty() || read.imageOnly)
                return ReadSettings;
            return writeResult(m_path, {u"10"_s, false});
        });
        if (result == NoUnprivilegedUser)
            QSKIP("cannot switch to the user nobody");
        if (result == FolderUnreachable)
            QSKIP("the temporary folder is not reachable for the user nobody");
        QCOMPARE(result, FailedWithReason);
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readBytes(m_path), old);
        QCOMPARE(entries(m_dir->path()), QStringList{SettingsFileName()});
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
