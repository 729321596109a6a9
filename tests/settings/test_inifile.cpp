/*
 * Exercises IniFile against real files in a temporary folder: each test writes raw bytes, opens an
 * IniFile on them, reads or writes keys, then compares the bytes left on disk. Data-driven tests
 * pair a _data function that fills a table of rows with the test that fetches each row. Changes
 * are saved when the object is destroyed, so most writes sit in an inner block and the file is
 * checked after that block ends. Reading alone, autosave turned off, or an earlier UpdateFile
 * leave the file as the tests expect it, with no further write from the destructor.
 */
#include "inifile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Stands for "the key is missing" in the tables below.
const QString Missing = u"<missing>"_s;

} // namespace

// m_dir lives as long as the test object, so every test shares one folder; files made under other
// names, such as the blocker, stay there for later tests.
class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row; removing test.ini gives every row a missing file to
    // start from.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"test.ini"_s);
        QFile::remove(m_path);
    }

    // Every read falls back to its default and nothing is marked modified, so the destructor
    // creates no file.
    void missingFileIsEmptyAndStaysMissing()
    {
        {
            IniFile ini(m_path);
            QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, u"def"_s), u"def"_s);
            QCOMPARE(ini.ReadInteger(u"S"_s, u"K"_s, 7), 7);
            QCOMPARE(ini.ReadBool(u"S"_s, u"K"_s, true), true);
            QVERIFY(!ini.isModified());
        }
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // Expected is the value ReadString returns with Missing as its default, so Missing means the
    // lookup found nothing. The rows show that names and values are trimmed, names match
    // regardless of case, the first of two equal keys wins, and a repeated section is searched as
    // one.
    void parsing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[S]\nK=v\n") << u"S"_s << u"K"_s << u"v"_s;
        QTest::newRow("no final line end") << QByteArray("[S]\nK=v") << u"S"_s << u"K"_s << u"v"_s;
        QTest::newRow("CRLF") << QByteArray("[S]\r\nK=v\r\n") << u"S"_s << u"K"_s << u"v"_s;
        QTest::newRow("UTF-8 BOM")
            << QByteArray("\xEF\xBB\xBF[S]\nK=v\n") << u"S"_s << u"K"_s << u"v"_s;
        QTest::newRow("spaces around =")
            << QByteArray("[ S ]\n  K  =  v w  \n") << u"S"_s << u"K"_s << u"v w"_s;
        QTest::newRow("names ignore case") << QByteArray("[tolvexwizard]\nfontsize=12\n")
                                           << u"TolvexWizard"_s << u"FontSize"_s << u"12"_s;
        QTest::newRow("empty value") << QByteArray("[S]\nK=\n") << u"S"_s << u"K"_s << QString();
        QTest::newRow("= inside value")
            << QByteArray("[S]\nK=a=b\n") << u"S"_s << u"K"_s << u"a=b"_s;
        QTest::newRow("first of two keys")
            << QByteArray("[S]\nK=1\nK=2\n") << u"S"_s << u"K"_s << u"1"_s;
        QTest::newRow("repeated section")
            << QByteArray("[S]\nA=1\n[T]\nB=2\n[S]\nK=3\n") << u"S"_s << u"K"_s << u"3"_s;
        QTest::newRow("UTF-8 value")
            << QByteArray("[S]\nK=\xC3\xA9\n") << u"S"_s << u"K"_s << u"\u00E9"_s;
        // Bytes that are not valid UTF-8 still decode, here giving the accented character the
        // expected column shows.
        QTest::newRow("Latin-1 value")
            << QByteArray("[S]\nK=Caf\xE9\n") << u"S"_s << u"K"_s << u"Caf\u00E9"_s;
        // Case is ignored for the accented letter too: the lowercase byte in the file matches the
        // uppercase name asked for.
        QTest::newRow("Latin-1 section name")
            << QByteArray("[Caf\xE9]\nK=v\n") << u"CAF\u00C9"_s << u"K"_s << u"v"_s;
        QTest::newRow("comment") << QByteArray("[S]\n;K=v\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("before any section")
            << QByteArray("K=v\n[S]\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("other section")
            << QByteArray("[S]\n[T]\nK=v\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("line without =") << QByteArray("[S]\nK\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("empty key") << QByteArray("[S]\n=v\n") << u"S"_s << QString() << Missing;
        QTest::newRow("unclosed section") << QByteArray("[S\nK=v\n") << u"S"_s << u"K"_s << Missing;
        // The explicit length of 11 keeps the two NUL bytes, which a plain C string would stop at.
        QTest::newRow("NUL bytes")
            << QByteArray("[S]\n\0\0K=v\n", 11) << u"S"_s << u"K"_s << Missing;
    }

    void parsing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        writeBytes(m_path, content);
        const IniFile ini(m_path);
        // The Missing default lets an empty value (QString()) be told apart from an absent key.
        QCOMPARE(ini.ReadString(section, key, Missing), expected);
    }

    // Rows expecting def are values that fail to parse, since 99 is the default readInteger
    // passes. Hex wraps to 32 bits: "$FFFFFFFF" is 4294967295, which becomes -1, while
    // "0x100000000" needs 33 bits and falls back to def.
    void readInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");

        const int def = 99;
        QTest::newRow("decimal") << u"12"_s << 12;
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("negative") << u"-5"_s << -5;
        QTest::newRow("plus") << u"+7"_s << 7;
        QTest::newRow("0x") << u"0x1F"_s << 31;
        QTest::newRow("0X lower digits") << u"0X1f"_s << 31;
        QTest::newRow("dollar") << u"$ff"_s << 255;
        QTest::newRow("negative hex") << u"-$10"_s << -16;
        QTest::newRow("hex wraps to 32 bits") << u"$FFFFFFFF"_s << -1;
        QTest::newRow("int max") << u"2147483647"_s << 2147483647;
        QTest::newRow("int min") << u"-2147483648"_s << int(-2147483648LL);
        QTest::newRow("above int max") << u"2147483648"_s << def;
        QTest::newRow("hex above 32 bits") << u"0x100000000"_s << def;
        QTest::newRow("word") << u"true"_s << def;
        QTest::newRow("empty") << QString() << def;
        QTest::newRow("trailing text") << u"12abc"_s << def;
        QTest::newRow("inner space") << u"1 2"_s << def;
        QTest::newRow("fraction") << u"1.5"_s << def;
        QTest::newRow("bare 0x") << u"0x"_s << def;
        QTest::newRow("bare dollar") << u"$"_s << def;
        QTest::newRow("bare sign") << u"-"_s << def;
        QTest::newRow("hex digit without prefix") << u"1F"_s << def;
        QTest::newRow("non-ASCII digits") << u"\uFF11\uFF12"_s << def;
        QTest::newRow("many digits") << QString(400, u'9') << def;
    }

    void readInteger()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);

        // The value is stored as UTF-8 after "K=", so the non-ASCII digit row reaches the parser
        // as real multibyte text.
        writeBytes(m_path, "[S]\nK=" + value.toUtf8() + '\n');
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadInteger(u"S"_s, u"K"_s, 99), expected);
        // ReadBool follows the integer: any nonzero value is true. Rows that fail to parse return
        // the default, which is why the check with false excludes 99.
        QCOMPARE(ini.ReadBool(u"S"_s, u"K"_s, true), expected != 0);
        QCOMPARE(ini.ReadBool(u"S"_s, u"K"_s, false), expected != 0 && expected != 99);
    }

    // An existing key is replaced on its own line, a new key goes after the last entry of its
    // section, and a new section goes at the end. Each section that is written ends up followed by
    // a blank line, as [A] shows.
    void writesKeepOrderAndAppend()
    {
        writeBytes(m_path, "; a comment\n[A]\nx=1\ny=2\n[B]\nz=3\n");
        {
            IniFile ini(m_path);
            // "a" and "Y" reach [A] and y because names ignore case, and the line keeps the file's
            // spelling.
            ini.WriteString(u"a"_s, u"Y"_s, u"two"_s);
            ini.WriteInteger(u"B"_s, u"n"_s, -4);
            ini.WriteBool(u"C"_s, u"t"_s, true);
            ini.WriteBool(u"C"_s, u"f"_s, false);
            QCOMPARE(ini.ReadString(u"A"_s, u"y"_s, Missing), u"two"_s);
        }
        // The key keeps the spelling it had in the file.
        QCOMPARE(readBytes(m_path), QByteArray("; a comment\n[A]\nx=1\ny=two\n\n[B]\nz=3\nn=-4\n\n"
                                               "[C]\nt=1\nf=0\n\n"));
    }

    // Writing the value already stored still marks the object modified, so the destructor rewrites
    // the file and adds the blank line after [S].
    void sameValueStillRewrites()
    {
        writeBytes(m_path, "; note\n[S]\nK=v\n");
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
            QVERIFY(ini.isModified());
        }
        QCOMPARE(readBytes(m_path), QByteArray("; note\n[S]\nK=v\n\n"));
    }

    void untouchedBytesComeBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // once S's key K is written as "v"

        // The lengths 33 and 43 count the NUL byte, so every byte is kept. Bytes outside [S],
        // valid UTF-8 or not, must come back unchanged.
        QTest::newRow("8-bit and binary bytes elsewhere")
            << QByteArray("[Latin]\nname=Caf\xE9\n\n[Bin]\n\x01\xFF\0\xC3(=\x80\n", 33)
            << QByteArray("[Latin]\nname=Caf\xE9\n\n[Bin]\n\x01\xFF\0\xC3(=\x80\n\n[S]\nK=v\n\n",
                          43);
        QTest::newRow("comments, stray lines and a BOM")
            << QByteArray("\xEF\xBB\xBFstray\n; c\n[S]\n; inside\nK = old \nno equals\n")
            << QByteArray("\xEF\xBB\xBFstray\n; c\n[S]\n; inside\nK=v\nno equals\n\n");
        // The new line copies the CRLF ending used by the lines around it.
        QTest::newRow("CRLF: a new key takes the file's line end")
            << QByteArray("[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n")
            << QByteArray("[S]\r\nA=1\r\nK=v\r\n\r\n[T]\r\nB=2\r\n");
        QTest::newRow("CRLF: a changed line keeps its line end")
            << QByteArray("[S]\r\nk=old\r\n") << QByteArray("[S]\r\nk=v\r\n\r\n");
        QTest::newRow("no final line end, new key")
            << QByteArray("[S]\nA=1") << QByteArray("[S]\nA=1\nK=v\n\n");
        QTest::newRow("no final line end, new section")
            << QByteArray("[T]\nA=1") << QByteArray("[T]\nA=1\n\n[S]\nK=v\n\n");
        // K goes straight under the empty [S] header, and a blank line is put before [T].
        QTest::newRow("section without entries")
            << QByteArray("[S]\n[T]\nx=1\n") << QByteArray("[S]\nK=v\n\n[T]\nx=1\n");
        // Only the first [S] block's K changes; the later K=2 stays, matching the read rule that
        // the first key wins.
        QTest::newRow("repeated section: the key changes where it is")
            << QByteArray("[S]\nK=1\n[T]\nx=1\n[S]\nK=2\n")
            << QByteArray("[S]\nK=v\n\n[T]\nx=1\n[S]\nK=2\n");
        // The new key follows the last entry of the last [S] block and lands before the trailing
        // comment.
        QTest::newRow("repeated section: a new key goes last")
            << QByteArray("[S]\nA=1\n[T]\n[S]\nB=2\n; end\n")
            << QByteArray("[S]\nA=1\n[T]\n[S]\nB=2\nK=v\n; end\n\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray("[S]\nK=v\n\n");
    }

    void untouchedBytesComeBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeBytes(m_path, before);
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
            QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), u"v"_s);
        }
        // The read at 257 already returned "v" before the save, so the value is held in memory as
        // well as written.
        QCOMPARE(readBytes(m_path), after);

        // Written again, nothing moves.
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
        }
        QCOMPARE(readBytes(m_path), after);
    }

    // The CRLF ends, spaces around "=" and the stray line must all survive, because reading alone
    // never writes.
    void readingOnlyLeavesFileAlone()
    {
        const QByteArray content("; note\r\n[S]\r\nK = v\r\ngarbage\r\n");
        writeBytes(m_path, content);
        {
            const IniFile ini(m_path);
            QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), u"v"_s);
        }
        QCOMPARE(readBytes(m_path), content);
    }

    // With autosave off the change stays in memory, and the destructor creates no file.
    void autoSaveOffWritesNothing()
    {
        {
            IniFile ini(m_path);
            ini.setAutoSave(false);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
        }
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // UpdateFile saves at once and clears the modified flag, so the destructor does not save
    // again; the "changed" bytes surviving shows this.
    void updateFileClearsModified()
    {
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
            QString error;
            QVERIFY(ini.UpdateFile(&error));
            QVERIFY(error.isEmpty());
            QVERIFY(!ini.isModified());
            QCOMPARE(readBytes(m_path), QByteArray("[S]\nK=v\n\n"));
            // A change made behind the object's back must survive its destruction.
            writeBytes(m_path, "changed");
        }
        QCOMPARE(readBytes(m_path), QByteArray("changed"));
    }

    // The path cannot be created under a regular file; the error must name the file, the flag is
    // cleared even though the save failed, and the blocker keeps its byte.
    void updateFileReportsFailure()
    {
        // A regular file where the folder should be fails for root as well.
        const QString blocker = m_dir.filePath(u"blocker"_s);
        writeBytes(blocker, "x");
        IniFile ini(blocker + u"/test.ini"_s);
        ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
        QString error;
        QVERIFY(!ini.UpdateFile(&error));
        QVERIFY2(error.contains(u"test.ini"_s), qPrintable(error));
        QVERIFY(!ini.isModified());
        QCOMPARE(readBytes(blocker), QByteArray("x"));
    }

    // Each line break in the value is read back as a space, "\r\n" as two, so the value stays on
    // one line and no [T] section appears.
    void lineBreaksCannotSplitAnEntry()
    {
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"a\n[T]\r\nX=1"_s);
        }
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), u"a [T]  X=1"_s);
        QCOMPARE(ini.ReadString(u"T"_s, u"X"_s, Missing), Missing);
    }

    // 150000 filler lines push the file past 2 MiB (checked at 338). The tail section, Latin-1 and
    // without a final line end, must still be found, and only the B line may change on disk.
    void readsTheWholeFile()
    {
        // Well past what any cap on the read would have allowed.
        QByteArray content("[S]\nA=1\n");
        for (int i = 0; i < 150000; ++i)
            content += "; filler line " + QByteArray::number(i) + '\n';
        content += "B=2\n\n[Tail]\nname=Caf\xE9";
        QVERIFY(content.size() > 2 * 1024 * 1024);
        writeBytes(m_path, content);
        {
            IniFile ini(m_path);
            QCOMPARE(ini.ReadString(u"S"_s, u"B"_s, Missing), u"2"_s);
            QCOMPARE(ini.ReadString(u"Tail"_s, u"name"_s, Missing), u"Caf\u00E9"_s);
            ini.WriteString(u"S"_s, u"B"_s, u"3"_s);
        }
        content.replace("B=2\n", "B=3\n");
        QCOMPARE(readBytes(m_path), content);
    }

    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("pipe") << u"pipe"_s;
        QTest::newRow("larger than the memory") << u"huge"_s;
    }

    // A folder, a pipe and a sparse file larger than memory each read as missing, and UpdateFile
    // fails with an error of the form "path: reason".
    void unreadableFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        const QByteArray start("[S]\nK=v\n");
        qint64 hugeSize = 0;
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(m_path));
        } else if (kind == u"pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        } else {
            // A sparse file: it takes no room on the disk.
            hugeSize = qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) + 4096;
            // A non-empty result is the reason the file size limit could not be raised, and the
            // row is skipped with it.
            const QString limited = liftFileSizeLimit(hugeSize);
            if (!limited.isEmpty())
                QSKIP(qPrintable(limited));
            writeBytes(m_path, start);
            // Growing the small file this way leaves the first bytes as written and fills the rest
            // without using disk space.
            if (!QFile::resize(m_path, hugeSize))
                QSKIP("the temporary folder cannot hold a sparse file that large");
        }
        // QFile::remove cannot remove a folder, so rmdir handles that row; otherwise the node
        // would stay at m_path for later tests.
        const auto removeIt = qScopeGuard([this] {
            if (!QFile::remove(m_path))
                QDir().rmdir(m_path);
        });

        {
            // Opening a pipe for reading would block until a writer came.
            IniFile ini(m_path);
            QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), Missing);
            ini.WriteString(u"S"_s, u"K"_s, u"w"_s);
            QString error;
            QVERIFY(!ini.UpdateFile(&error));
            // The reason after ": " must be non-empty.
            QVERIFY2(error.startsWith(m_path + u": "_s) && error.size() > m_path.size() + 2,
                     qPrintable(error));
            // Nor is it written over when the object goes.
            ini.WriteString(u"S"_s, u"K"_s, u"w"_s);
        }

        // The same kind of node must still stand at the path; the huge file must keep its size and
        // its first bytes.
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &info), 0);
        if (kind == u"folder") {
            QVERIFY(S_ISDIR(info.st_mode));
        } else if (kind == u"pipe") {
            QVERIFY(S_ISFIFO(info.st_mode));
        } else {
            QCOMPARE(qint64(info.st_size), hugeSize);
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(start.size()), start);
        }
    }

private:
    QTemporaryDir m_dir;
    // Set by init before each test to test.ini inside m_dir.
    QString m_path;
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
