#include "inifile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Stands for "the key is missing" in the tables below.
const QString Missing = u"<missing>"_s;

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"test.ini"_s);
        QFile::remove(m_path);
    }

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
        QTest::newRow("comment") << QByteArray("[S]\n;K=v\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("before any section")
            << QByteArray("K=v\n[S]\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("other section")
            << QByteArray("[S]\n[T]\nK=v\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("line without =") << QByteArray("[S]\nK\n") << u"S"_s << u"K"_s << Missing;
        QTest::newRow("empty key") << QByteArray("[S]\n=v\n") << u"S"_s << QString() << Missing;
        QTest::newRow("unclosed section") << QByteArray("[S\nK=v\n") << u"S"_s << u"K"_s << Missing;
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
        QCOMPARE(ini.ReadString(section, key, Missing), expected);
    }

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

        writeBytes(m_path, "[S]\nK=" + value.toUtf8() + '\n');
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadInteger(u"S"_s, u"K"_s, 99), expected);
        QCOMPARE(ini.ReadBool(u"S"_s, u"K"_s, true), expected != 0);
        QCOMPARE(ini.ReadBool(u"S"_s, u"K"_s, false), expected != 0 && expected != 99);
    }

    void writesKeepOrderAndAppend()
    {
        writeBytes(m_path, "; a comment\n[A]\nx=1\ny=2\n[B]\nz=3\n");
        {
            IniFile ini(m_path);
            ini.WriteString(u"a"_s, u"Y"_s, u"two"_s);
            ini.WriteInteger(u"B"_s, u"n"_s, -4);
            ini.WriteBool(u"C"_s, u"t"_s, true);
            ini.WriteBool(u"C"_s, u"f"_s, false);
            QCOMPARE(ini.ReadString(u"A"_s, u"y"_s, Missing), u"two"_s);
        }
        // The key keeps the spelling it had in the file.
        QCOMPARE(readBytes(m_path),
                 QByteArray("[A]\nx=1\ny=two\n\n[B]\nz=3\nn=-4\n\n[C]\nt=1\nf=0\n\n"));
    }

    void sameValueStillRewrites()
    {
        // The comment is dropped only if the file is written again.
        writeBytes(m_path, "; note\n[S]\nK=v\n");
        {
            IniFile ini(m_path);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
            QVERIFY(ini.isModified());
        }
        QCOMPARE(readBytes(m_path), QByteArray("[S]\nK=v\n\n"));
    }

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

    void autoSaveOffWritesNothing()
    {
        {
            IniFile ini(m_path);
            ini.setAutoSave(false);
            ini.WriteString(u"S"_s, u"K"_s, u"v"_s);
        }
        QVERIFY(!QFileInfo::exists(m_path));
    }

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

    void readsAtMostTheCap()
    {
        QByteArray content("[S]\nA=1\n");
        content.append(QByteArray(IniFile::MaxReadBytes, ';')).append("\nB=2\n");
        writeBytes(m_path, content);
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadString(u"S"_s, u"A"_s, Missing), u"1"_s);
        QCOMPARE(ini.ReadString(u"S"_s, u"B"_s, Missing), Missing);
    }

    void lineCutByTheCapIsDropped()
    {
        QByteArray content("[S]\n");
        content.append(QByteArray(IniFile::MaxReadBytes - content.size() - 4, ';'));
        content.append("\nK=123456\n");
        writeBytes(m_path, content);
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), Missing);
    }

    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("pipe") << u"pipe"_s;
    }

    void notARegularFile()
    {
        QFETCH(QString, kind);
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(m_path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);

        // Opening a pipe for reading would block until a writer came.
        const IniFile ini(m_path);
        QCOMPARE(ini.ReadString(u"S"_s, u"K"_s, Missing), Missing);

        if (kind == u"folder")
            QVERIFY(QDir().rmdir(m_path));
        else
            QVERIFY(QFile::remove(m_path));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
