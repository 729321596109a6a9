#include "fontunit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

// The lookup is tied to "/home/<USER>", so these tests make a uniquely named folder under /home
// (they run as root in CI), point USER at it and remove it again afterwards.
class TestFontFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void lookup_data();
    void lookup();
    void nonAsciiUserName();
    void emptyUserName_data();
    void emptyUserName();

private:
    QString makeHome(const QString &userName);
    static void putFontFile(const QString &path);

    QStringList m_created;
    QByteArray m_savedUser;
    bool m_userWasSet = false;
};

QString TestFontFolder::makeHome(const QString &userName)
{
    const QString home = u"/home/"_s + userName;
    if (!QDir().mkpath(home + u"/.local/share/fonts"_s))
        qFatal("cannot create %s", qPrintable(home));
    m_created.append(home);
    return home;
}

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
    const QString probe = u"/home/tolvex-font-probe-%1"_s.arg(QCoreApplication::applicationPid());
    if (!QDir().mkdir(probe))
        QSKIP(
            "/home is not writable; these tests need to create a user folder there (run as root)");
    QDir().rmdir(probe);
}

void TestFontFolder::cleanupTestCase()
{
    if (m_userWasSet)
        qputenv("USER", m_savedUser);
    else
        qunsetenv("USER");
}

void TestFontFolder::cleanup()
{
    for (const QString &path : std::as_const(m_created))
        QDir(path).removeRecursively();
    m_created.clear();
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

    const QString userName = u"tolvex-font-test-%1-%2"_s.arg(
        QString::number(QCoreApplication::applicationPid()),
        QString::number(QRandomGenerator::global()->generate(), 16));
    const QString home = makeHome(userName);
    const QString fonts = home + u"/.local/share/fonts/"_s;
    const QString font = fonts + u"Tolvex-4001.ttf"_s;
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

    qputenv("USER", padding.left(1) + userName.toUtf8() + padding.mid(1));
    QCOMPARE(GetInstalledFontFolder(), found ? fonts : QString());
}

void TestFontFolder::nonAsciiUserName()
{
    // The shell's output is taken byte by byte, so the UTF-8 of "ö" turns into two characters.
    const QString userName = u"tolvex-f\u00F6nt-test-%1"_s.arg(QCoreApplication::applicationPid());
    const QString home = makeHome(userName);
    putFontFile(home + u"/.local/share/fonts/Tolvex-4001.ttf"_s);
    QVERIFY(QFileInfo::exists(home + u"/.local/share/fonts/Tolvex-4001.ttf"_s));

    qputenv("USER", userName.toUtf8());
    QCOMPARE(GetInstalledFontFolder(), QString());
}

void TestFontFolder::emptyUserName_data()
{
    QTest::addColumn<bool>("unset");
    QTest::addColumn<bool>("fontUnderHome");
    QTest::newRow("empty") << false << false;
    QTest::newRow("unset") << true << false;
    QTest::newRow("empty, font in /home/.local") << false << true;
}

void TestFontFolder::emptyUserName()
{
    QFETCH(bool, unset);
    QFETCH(bool, fontUnderHome);

    // With no user name the path reads "/home//.local/...", that is ".local" right under /home.
    const QString homeLocal = u"/home/.local"_s;
    const QString font = u"/home/.local/share/fonts/Tolvex-4001.ttf"_s;
    if (fontUnderHome) {
        if (QFileInfo::exists(homeLocal))
            QSKIP("/home/.local exists already and is left alone");
        QVERIFY(QDir().mkpath(u"/home/.local/share/fonts"_s));
        m_created.append(homeLocal);
        putFontFile(font);
    } else if (QFileInfo::exists(font)) {
        QSKIP("a font lies in /home/.local/share/fonts already");
    }

    if (unset)
        qunsetenv("USER");
    else
        qputenv("USER", QByteArray());
    QCOMPARE(GetInstalledFontFolder(), fontUnderHome ? u"/home//.local/share/fonts/"_s : QString());
}

QTEST_MAIN(TestFontFolder)
#include "test_fontfolder.moc"
