/*
 * Tests GetInstalledFontFolderIn, which takes a folder of home folders and the user name in USER,
 * against real files in a temporary folder. init makes a fresh folder before every test and
 * cleanup deletes it, while initTestCase saves USER and cleanupTestCase restores it, so each test
 * only builds its files, sets USER and compares. A found font yields
 * <homes><user>/.local/share/fonts/ with a trailing slash; anything else yields an empty string.
 */
#include "fontunit.h"
#include "userfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Each test gets a fresh temporary folder that stands in for /home, so the tests run as any user
// and leave the real /home alone; USER is pointed at the user folder made there.
class TestFontFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lookup_data();
    void lookup();
    void nonAsciiUserName();
    void emptyUserName_data();
    void emptyUserName();
    void looksUnderHome();

private:
    QString homeRoot() const { return m_homes->path() + u'/'; }
    QString makeHome(const QString &userName);
    static void putFontFile(const QString &path);

    // Recreated for every test; resetting it in cleanup destroys the QTemporaryDir, which removes
    // the folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_homes;
    QByteArray m_savedUser;
    // Kept apart from m_savedUser so that a USER that was unset is unset again rather than set to
    // empty.
    bool m_userWasSet = false;
};

// mkpath creates every missing level; a failure ends the whole run through qFatal instead of
// failing one row.
QString TestFontFolder::makeHome(const QString &userName)
{
    const QString home = homeRoot() + userName;
    if (!QDir().mkpath(home + u"/.local/share/fonts"_s))
        qFatal("cannot create %s", qPrintable(home));
    return home;
}

// Only the first four bytes of a font; the rows that expect a match pass with this, so the lookup
// depends on the path and not on more content.
void TestFontFolder::putFontFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("\0\1\0\0", 4) != 4)
        qFatal("cannot write %s", qPrintable(path));
}

void TestFontFolder::initTestCase()
{
    m_userWasSet = qEnvironmentVariableIsSet("USER");
    m_savedUser = qgetenv("USER");
}

void TestFontFolder::cleanupTestCase()
{
    if (m_userWasSet)
        qputenv("USER", m_savedUser);
    else
        qunsetenv("USER");
}

void TestFontFolder::init()
{
    m_homes = std::make_unique<QTemporaryDir>();
    QVERIFY(m_homes->isValid());
}

void TestFontFolder::cleanup()
{
    m_homes.reset();
}

void TestFontFolder::lookup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("padding");
    QTest::addColumn<bool>("found");

    QTest::newRow("font file") << u"file"_s << QByteArray() << true;
    QTest::newRow("user name with control characters around it")
        << u"file"_s << QByteArray("\x01\x1F") << true;
    QTest::newRow("folder named like the font") << u"folder"_s << QByteArray() << false;
    QTest::newRow("symbolic link to the font elsewhere") << u"link"_s << QByteArray() << true;
    QTest::newRow("dangling symbolic link") << u"dangling"_s << QByteArray() << false;
    QTest::newRow("font under another file name") << u"other-name"_s << QByteArray() << false;
    QTest::newRow("no font") << u"none"_s << QByteArray() << false;
}

void TestFontFolder::lookup()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, padding);
    QFETCH(bool, found);

    const QString userName = u"tolvex-font-test"_s;
    const QString home = makeHome(userName);
    const QString fonts = home + u"/.local/share/fonts/"_s;
    const QString font = fonts + u"Tolvex-4001.ttf"_s;
    // Only "file" and "link" leave a readable file under the font's name; "dangling" links to a
    // file that is never made, and "none" creates nothing.
    if (entry == u"file") {
        putFontFile(font);
    } else if (entry == u"folder") {
        QVERIFY(QDir().mkdir(font));
    } else if (entry == u"link") {
        QVERIFY(QDir().mkdir(home + u"/elsewhere"_s));
        putFontFile(home + u"/elsewhere/real.ttf"_s);
        QVERIFY(QFile::link(home + u"/elsewhere/real.ttf"_s, font));
    } else if (entry == u"dangling") {
        QVERIFY(QFile::link(home + u"/elsewhere/real.ttf"_s, font));
    } else if (entry == u"other-name") {
        putFontFile(fonts + u"Tolvex-4000.ttf"_s);
    }

    // padding.left(1) goes before the name and padding.mid(1) after it, so the "\x01\x1F" row sets
    // USER to the name between two control characters and still expects the font to be found.
    qputenv("USER", padding.left(1) + userName.toUtf8() + padding.mid(1));
    QCOMPARE(GetInstalledFontFolderIn(homeRoot()), found ? fonts : QString());
}

void TestFontFolder::nonAsciiUserName()
{
    // The shell's output is taken byte by byte, so the UTF-8 of "ö" turns into two characters.
    const QString userName = u"tolvex-f\u00F6nt-test"_s;
    const QString home = makeHome(userName);
    putFontFile(home + u"/.local/share/fonts/Tolvex-4001.ttf"_s);
    QVERIFY(QFileInfo::exists(home + u"/.local/share/fonts/Tolvex-4001.ttf"_s));

    qputenv("USER", userName.toUtf8());
    // With the name read that way the folder does not match, so the result is empty even though
    // the file checked above exists.
    QCOMPARE(GetInstalledFontFolderIn(homeRoot()), QString());
}

void TestFontFolder::emptyUserName_data()
{
    QTest::addColumn<bool>("unset");
    QTest::addColumn<bool>("fontUnderHomes");
    QTest::newRow("empty") << false << false;
    QTest::newRow("unset") << true << false;
    QTest::newRow("empty, font in <homes>/.local") << false << true;
}

void TestFontFolder::emptyUserName()
{
    QFETCH(bool, unset);
    QFETCH(bool, fontUnderHomes);

    // With no user name the path reads "<homes>//.local/...", that is ".local" right in the
    // folder of home folders.
    if (fontUnderHomes) {
        QVERIFY(QDir().mkpath(homeRoot() + u".local/share/fonts"_s));
        putFontFile(homeRoot() + u".local/share/fonts/Tolvex-4001.ttf"_s);
    }

    if (unset)
        qunsetenv("USER");
    else
        qputenv("USER", QByteArray());
    // homeRoot already ends in a slash, so with /tmp/x/ as root the expected path is
    // /tmp/x//.local/share/fonts/; the empty and unset rows both expect an empty result when
    // nothing lies there.
    QCOMPARE(GetInstalledFontFolderIn(homeRoot()),
             fontUnderHomes ? homeRoot() + u"/.local/share/fonts/"_s : QString());
}

void TestFontFolder::looksUnderHome()
{
    // The path is "/home/" and the user name as they stand, so a name that climbs out of /home
    // reaches a temporary folder; the result keeps the path as it was built.
    if (!QFileInfo(u"/home"_s).isDir())
        QSKIP("there is no folder /home for the lookup to start from");
    const UserFolder home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QVERIFY(QDir().mkpath(home.path() + u"/.local/share/fonts"_s));
    putFontFile(home.path() + u"/.local/share/fonts/Tolvex-4001.ttf"_s);

    qputenv("USER", home.userName().toUtf8());
    // Compared as a plain string, so the result must match the built path character for character,
    // with nothing resolved.
    QCOMPARE(GetInstalledFontFolder(), u"/home/"_s + home.userName() + u"/.local/share/fonts/"_s);
}

QTEST_MAIN(TestFontFolder)
#include "test_fontfolder.moc"
