/*
 * Checks the version and owner strings that exist before any window. It also checks how
 * GetDataFolder derives the install folder from the program path given to RememberArgumentZero.
 * Each row expects the path up to and including its last '/', or an empty folder when there is
 * none, and symbolic links are kept as written. GetDataFolder also stores its result in
 * install_path and leaves user_data_path empty.
 */
#include "myappdata.h"
#include "regtypes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionStringsBeforeAnyWindow();
    void dataFolder_data();
    void dataFolder();
    void symbolicLinksAreNotResolved_data();
    void symbolicLinksAreNotResolved();
};

// Runs while no top-level widget exists, and the string globals are already filled at that point.
void TestDataFolder::versionStringsBeforeAnyWindow()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(current_long_version, u"4.0.5.0"_s);
    QCOMPARE(exe_description, u"Tolvex Wizard"_s);
    QVERIFY2(exe_legalTradmarks.endsWith(u"2025"), qPrintable(exe_legalTradmarks));
    // The notice must hold more than its last four characters.
    QVERIFY(!exe_legalTradmarks.chopped(4).isEmpty());

    // A bare host name: no scheme, no path.
    QVERIFY2(exe_comments.endsWith(u".example"), qPrintable(exe_comments));
    QVERIFY(!exe_comments.contains(u'/'));
    QVERIFY(!exe_comments.contains(u':'));
    QVERIFY(!exe_comments.startsWith(u'.'));

    // The folders wait for the main window's creation.
    QVERIFY(install_path.isEmpty());
    QVERIFY(user_data_path.isEmpty());
}

// The folder is the prefix through the last '/', kept exactly as given. For example,
// "/opt//tools//prog" keeps its doubled slashes, "/opt/tools/" comes back whole, and a name
// without '/' gives an empty folder.
void TestDataFolder::dataFolder_data()
{
    QTest::addColumn<QByteArray>("argumentZero");
    QTest::addColumn<QString>("folder");

    // clang-format off
    QTest::newRow("absolute")         << "/opt/tools/prog"_ba        << u"/opt/tools/"_s;
    QTest::newRow("current folder")   << "./prog"_ba                 << u"./"_s;
    QTest::newRow("bare name")        << "prog"_ba                   << QString();
    QTest::newRow("relative folder")  << "./bin/prog"_ba             << u"./bin/"_s;
    QTest::newRow("parent folder")    << "../prog"_ba                << u"../"_s;
    QTest::newRow("root")             << "/prog"_ba                  << u"/"_s;
    // A null argument zero and an empty one both give an empty folder.
    QTest::newRow("no argument zero") << QByteArray()                << QString();
    QTest::newRow("empty")            << ""_ba                       << QString();
    QTest::newRow("doubled slashes")  << "/opt//tools//prog"_ba      << u"/opt//tools//"_s;
    QTest::newRow("ends in a slash")  << "/opt/tools/"_ba            << u"/opt/tools/"_s;
    // The UTF-8 bytes must come back as the same characters, including the next row's character
    // outside the Basic Multilingual Plane, which needs a surrogate pair in QString.
    QTest::newRow("non-ASCII")        << "/home/j\xc3\xb6rg/Pr\xc3\xbc" "fung/prog"_ba
                                      << u"/home/j\u00F6rg/Pr\u00FCfung/"_s;
    QTest::newRow("outside the BMP")  << "/srv/\xf0\x9f\x93\x81/prog"_ba
                                      << u"/srv/\U0001F4C1/"_s;
    // Only '/' separates folders, so a path using backslashes counts as a bare name.
    QTest::newRow("backslash")        << "C:\\tools\\prog"_ba         << QString();
    // clang-format on
}

void TestDataFolder::dataFolder()
{
    QFETCH(QByteArray, argumentZero);
    QFETCH(QString, folder);

    // A null QByteArray is passed as a null pointer, which stands for a missing argument zero.
    RememberArgumentZero(argumentZero.isNull() ? nullptr : argumentZero.constData());
    const QString result = GetDataFolder();
    QCOMPARE(result, folder);
    QCOMPARE(install_path, folder);
    QVERIFY(user_data_path.isEmpty());
}

void TestDataFolder::symbolicLinksAreNotResolved_data()
{
    QTest::addColumn<QString>("throughLink");

    QTest::newRow("linked folder") << u"linked/prog"_s;
    QTest::newRow("linked program") << u"elsewhere/prog-link"_s;
}

// Builds real/prog, a link "linked" to the folder, and a link "elsewhere/prog-link" to the file.
// The expected folder is that of the path as written, not that of the link's target.
void TestDataFolder::symbolicLinksAreNotResolved()
{
    QFETCH(QString, throughLink);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(u"real"_s));
    QVERIFY(dir.mkpath(u"elsewhere"_s));
    QFile program(dir.filePath(u"real/prog"_s));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    QVERIFY(QFile::link(dir.filePath(u"real"_s), dir.filePath(u"linked"_s)));
    QVERIFY(QFile::link(dir.filePath(u"real/prog"_s), dir.filePath(u"elsewhere/prog-link"_s)));

    const QString path = dir.filePath(throughLink);
    QVERIFY(QFile::exists(path));
    RememberArgumentZero(path.toUtf8().constData());
    // Takes everything through the last '/'; for example, "<root>/linked/prog" gives
    // "<root>/linked/".
    const QString expected = path.left(path.lastIndexOf(u'/') + 1);
    QCOMPARE(GetDataFolder(), expected);
    QCOMPARE(install_path, expected);
}

QTEST_MAIN(TestDataFolder)
#include "test_datafolder.moc"
