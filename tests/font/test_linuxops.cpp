/*
 * Tests BufferToString and RunShellCommand with data-driven rows. The BufferToString rows show how
 * a buffer is read: it stops at its first NUL or after its given size, and each byte becomes the
 * character with the same code. A null buffer or a size of zero or less gives an empty string. The
 * RunShellCommand rows run real shell commands and show how output read in pieces of up to 511
 * bytes, each ending at a line feed, is joined. A last test starves the process of file
 * descriptors so that the command cannot start.
 */
#include "linuxops.h"

#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestLinuxOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bufferToString_data();
    void bufferToString();
    void runShellCommand_data();
    void runShellCommand();
    void commandThatCannotStart();
};

void TestLinuxOps::bufferToString_data()
{
    QTest::addColumn<bool>("nullBuffer");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected");

    // The null row still passes a size of 16, so the empty result comes from the null pointer and
    // not from the size.
    QTest::newRow("null buffer") << true << QByteArray() << 16 << QString();
    QTest::newRow("size 0") << false << QByteArray("abc") << 0 << QString();
    QTest::newRow("negative size") << false << QByteArray("abc") << -1 << QString();
    QTest::newRow("leading NUL") << false << QByteArray("\0abc", 4) << 4 << QString();
    QTest::newRow("stops at the first NUL") << false << QByteArray("ab\0cd", 5) << 5 << u"ab"_s;
    QTest::newRow("stops after size bytes") << false << QByteArray("abcdef") << 3 << u"abc"_s;
    QTest::newRow("UTF-8 is not decoded")
        << false << QByteArray("\xC3\xA9") << 2 << u"\u00C3\u00A9"_s;
    QTest::newRow("every byte value is one character")
        << false << QByteArray("\x01\x1F\x7F\x80\xFF") << 5 << u"\u0001\u001F\u007F\u0080\u00FF"_s;
}

void TestLinuxOps::bufferToString()
{
    QFETCH(bool, nullBuffer);
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(QString, expected);
    QCOMPARE(BufferToString(nullBuffer ? nullptr : bytes.constData(), size), expected);
}

void TestLinuxOps::runShellCommand_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("expected");

    // Numbered so that a piece lost, repeated or reordered at a 511-byte seam shows.
    QString numbered;
    for (int i = 0; i < 400; ++i)
        numbered += u"%1,"_s.arg(i, 3, 10, QChar(u'0'));

    QTest::newRow("echo") << QByteArray("echo hello") << u"hello\n"_s;
    QTest::newRow("no output") << QByteArray("true") << QString();
    QTest::newRow("several lines") << QByteArray("printf 'a\\nb\\n\\nc'") << u"a\nb\n\nc"_s;
    // 510 bytes plus the line feed make exactly 511, one whole piece; the next row's 512 bytes
    // cross a seam.
    QTest::newRow("510 bytes and a line feed")
        << QByteArray("printf '%0510d\\n' 0") << QString(510, u'0') + u'\n';
    QTest::newRow("511 bytes and a line feed")
        << QByteArray("printf '%0511d\\n' 0") << QString(511, u'0') + u'\n';
    QTest::newRow("1600 bytes on one line")
        << QByteArray("i=0; while [ $i -lt 400 ]; do printf '%03d,' $i; i=$((i+1)); done; echo")
        << numbered + u'\n';
    // A piece ends at its first line feed, so the NUL drops only "cd\n", and "ef\n" follows in a
    // piece of its own.
    QTest::newRow("NUL drops the rest of its piece")
        << QByteArray("printf 'ab\\000cd\\nef\\n'") << u"abef\n"_s;
    // The 400 zeros and the line feed sit in the same piece as the NUL, so all of them are lost.
    QTest::newRow("NUL in a line that fits one piece")
        << QByteArray("printf 'abc\\000%0400d\\n' 0") << u"abc"_s;
    // The 511 zeros fill the first piece; the second piece starts at X and loses everything after
    // the NUL.
    QTest::newRow("NUL in the second piece of a line")
        << QByteArray("printf '%0511dX\\000Y\\n' 0") << QString(511, u'0') + u'X';
    QTest::newRow("bytes become Latin-1 characters")
        << QByteArray("printf '\\303\\251\\n'") << u"\u00C3\u00A9\n"_s;
    // The shell itself starts and then fails, with its message sent to /dev/null, so no output is
    // expected.
    QTest::newRow("program that does not exist")
        << QByteArray("/nonexistent/tolvex-test-program 2>/dev/null") << QString();
}

void TestLinuxOps::runShellCommand()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, expected);
    QCOMPARE(RunShellCommand(command.constData()), expected);
}

void TestLinuxOps::commandThatCannotStart()
{
    // With no descriptor left for its pipe, popen itself fails.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_NOFILE, &saved) == 0);
    rlimit low = saved;
    // A soft limit of 3 leaves room only for descriptors 0 to 2, which are already open in a
    // normal run; the hard limit is kept, so the saved value can be restored.
    low.rlim_cur = 3;
    QVERIFY(setrlimit(RLIMIT_NOFILE, &low) == 0);

    int probe[2];
    // If a pipe can still be made, popen would not fail either, so the command is run only when
    // this probe fails.
    const bool pipeStillPossible = pipe(probe) == 0;
    const QString output = pipeStillPossible ? QString() : RunShellCommand("echo hello");
    // The limit is restored before any skip or comparison, so a failure cannot leave later tests
    // without descriptors.
    QVERIFY(setrlimit(RLIMIT_NOFILE, &saved) == 0);
    if (pipeStillPossible) {
        close(probe[0]);
        close(probe[1]);
        QSKIP("cannot exhaust the file descriptors (standard streams closed?)");
    }
    QCOMPARE(output, QString());
    // After the restore the same command works, which shows that the empty output came from the
    // limit.
    QCOMPARE(RunShellCommand("echo hello"), u"hello\n"_s);
}

QTEST_MAIN(TestLinuxOps)
#include "test_linuxops.moc"
