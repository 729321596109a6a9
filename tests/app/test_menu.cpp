#include "formfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the menu from the menu bar and clicks the entry, as a user does.
void chooseFromMenu(TMainForm *form, QAction *entry)
{
    QMenuBar *bar = form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(form->MenuItem6->menuAction()).center());
    QTRY_VERIFY(form->MenuItem6->isVisible());
    const QRect place = form->MenuItem6->actionGeometry(entry);
    QVERIFY(!place.isEmpty());
    QTest::mouseClick(form->MenuItem6, Qt::LeftButton, {}, place.center());
    QTRY_VERIFY(!form->MenuItem6->isVisible());
}

// PATH for the duration of one test.
class SearchPath
{
public:
    explicit SearchPath(const QString &path) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~SearchPath() { qputenv("PATH", m_saved); }

    SearchPath(const SearchPath &) = delete;
    SearchPath &operator=(const SearchPath &) = delete;

private:
    QByteArray m_saved;
};

// Standard error of this process, into a file, for the duration of one test.
class CapturedStandardError
{
public:
    explicit CapturedStandardError(const QString &path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (m_saved >= 0 && file >= 0)
            ::dup2(file, STDERR_FILENO);
        if (file >= 0)
            ::close(file);
    }
    ~CapturedStandardError()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }

    CapturedStandardError(const CapturedStandardError &) = delete;
    CapturedStandardError &operator=(const CapturedStandardError &) = delete;

private:
    int m_saved = -1;
};

// Closes the about box whenever it shows, counting its showings and whether each was modal.
class AboutBoxCloser : public QObject
{
public:
    AboutBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (AboutBox == nullptr || !AboutBox->isVisible())
                return;
            ++shown;
            modal = modal && AboutBox->isModal() && QApplication::activeModalWidget() == AboutBox;
            AboutBox->close();
        });
        m_timer.start(20);
    }

    int shown = 0;
    bool modal = true;

private:
    QTimer m_timer;
};

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void helpAddress();
    void helpRunsOpen();
    void helpWithoutOpen();
    void aboutIsModal();
    void closing_data();
    void closing();
    void installFontNeverShown();

private:
    std::unique_ptr<FormFixture> fixture;
    std::unique_ptr<TAboutBox> aboutBox;
};

void TestMenu::init()
{
    // The program's order: the main window first, then the about box.
    fixture = std::make_unique<FormFixture>();
    aboutBox = std::make_unique<TAboutBox>();
}

void TestMenu::cleanup()
{
    aboutBox.reset();
    fixture.reset();
}

void TestMenu::helpAddress()
{
    const QString address = HelpPageAddress();
    const QUrl url(address, QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), u"https"_s);
    QVERIFY2(url.host().endsWith(u".example"_s), qPrintable(address));
    QCOMPARE(url.path(), u"/tolvex/help/index.htm"_s);
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
    // Handed to the shell unquoted: plain ASCII with nothing the shell would act on.
    for (QChar c : address)
        QVERIFY2(c.unicode() < 0x80 && (c.isLetterOrNumber() || u":/.-_"_s.contains(c)),
                 qPrintable(address));
}

void TestMenu::helpRunsOpen()
{
    // Beside the test program, where programs may run: a temporary folder may forbid it.
    QTemporaryDir tools(QCoreApplication::applicationDirPath() + u"/open-XXXXXX"_s);
    QVERIFY(tools.isValid());
    const QString arguments = tools.filePath(u"arguments"_s);
    const QString parent = tools.filePath(u"parent"_s);
    // The stand-in records, beside itself, its arguments and the command line of the shell that
    // started it.
    const QString script = tools.filePath(u"open"_s);
    writeBytes(script, "#!/bin/sh\n"
                       "here=${0%/*}\n"
                       "printf '%s\\n' \"$PPID\" > \"$here/parent\"\n"
                       "/bin/cat /proc/$PPID/cmdline >> \"$here/parent\"\n"
                       "printf '%s\\n' \"$#\" \"$@\" > \"$here/arguments\"\n");
    QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));

    {
        SearchPath path(tools.path() + u":/usr/bin:/bin"_s);
        chooseFromMenu(fixture->get(), fixture->get()->MenuItem9);
    }

    const QString address = HelpPageAddress();
    QCOMPARE(readBytes(arguments), "1\n" + address.toLatin1() + '\n');
    const QByteArray shell = readBytes(parent);
    const qsizetype lineEnd = shell.indexOf('\n');
    QVERIFY(lineEnd > 0);
    // A shell that runs its last command in place leaves only the arguments to check.
    if (shell.left(lineEnd).toLongLong() != QCoreApplication::applicationPid()) {
        const QList<QByteArray> commandLine = shell.mid(lineEnd + 1).split('\0');
        QVERIFY2(commandLine.size() >= 3, shell.constData());
        QCOMPARE(commandLine.at(commandLine.size() - 3), "-c");
        QCOMPARE(commandLine.at(commandLine.size() - 2), "open " + address.toLatin1());
    }
    QVERIFY(fixture->get()->isVisible());
}

void TestMenu::helpWithoutOpen()
{
    TMainForm *form = fixture->get();
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QString errors = empty.filePath(u"stderr.txt"_s);
    const QString searchPath = empty.path() + u"/bin"_s;
    QVERIFY(QDir().mkdir(searchPath));
    {
        // The shell itself is started by its full path; an empty search path hides every open.
        SearchPath path(searchPath);
        CapturedStandardError capture(errors);
        chooseFromMenu(form, form->MenuItem9);
    }

    // The shell's own complaint, nothing of the program's.
    const QByteArray said = readBytes(errors);
    QVERIFY2(said.contains("open"), said.constData());
    for (const QByteArray &line : said.split('\n')) {
        if (!line.isEmpty())
            QVERIFY2(line.contains("open") && line.contains("not found"), said.constData());
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != form)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // Still usable: typing into the Top line still reaches the clipboard.
    QVERIFY(form->isVisible());
    QTest::keyClicks(form->TopDisplayEdit, u"ab"_s);
    QCOMPARE(FormFixture::clipboard(), u"ab"_s);
}

void TestMenu::aboutIsModal()
{
    TMainForm *form = fixture->get();
    AboutBoxCloser closer;

    for (int round = 1; round <= 3; ++round) {
        chooseFromMenu(form, form->MenuItem8);
        // The handler returns only once the box has closed again.
        QCOMPARE(closer.shown, round);
        QVERIFY(!AboutBox->isVisible());
        QVERIFY(form->isVisible());
    }
    QVERIFY(closer.modal);
    QCOMPARE(AboutBox, aboutBox.get());
}

void TestMenu::closing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Quit menu entry") << 0;
    QTest::newRow("Close button") << 1;
    QTest::newRow("window close control") << 2;
}

void TestMenu::closing()
{
    QFETCH(int, how);
    TMainForm *form = fixture->get();
    const QString settings = fixture->dataFolder() + SettingsFileName();
    FileWriteCounter writes(fixture->dataDir.path(), SettingsFileName());
    QVERIFY2(writes.isValid(), qPrintable(writes.errorString()));

    if (how == 0)
        chooseFromMenu(form, form->MenuItem12);
    else if (how == 1)
        QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    else
        QVERIFY(form->close());

    QVERIFY(!form->isVisible());
    QCOMPARE(writes.writes(), 1);
    QCOMPARE(readBytes(settings), "[TolvexWizard]\nFontSize=\nImageOnly=0\n\n");
    // Freeing the windows, as at the program's end, writes nothing more.
    aboutBox.reset();
    fixture.reset();
    QCoreApplication::processEvents();
    QCOMPARE(writes.writes(), 1);
}

void TestMenu::installFontNeverShown()
{
    TMainForm *form = fixture->get();
    const auto entriesSeen = [form] {
        QMenuBar *bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(form->MenuItem6->menuAction()).center());
        QStringList seen;
        if (!QTest::qWaitFor([form] { return form->MenuItem6->isVisible(); }))
            return seen;
        for (QAction *entry : form->MenuItem6->actions()) {
            if (!form->MenuItem6->actionGeometry(entry).isEmpty())
                seen << entry->text();
        }
        QTest::keyClick(form->MenuItem6, Qt::Key_Escape);
        if (!QTest::qWaitFor([form] { return !form->MenuItem6->isVisible(); }))
            seen << u"(the menu stayed open)"_s;
        return seen;
    };
    const QStringList shown = {u"About"_s, u"Help"_s, u"Quit"_s};

    QCOMPARE(entriesSeen(), shown);
    // Neither a refresh of the font information nor the about box brings it back.
    form->MenuItem5Click();
    QCOMPARE(entriesSeen(), shown);
    {
        AboutBoxCloser closer;
        chooseFromMenu(form, form->MenuItem8);
        QCOMPARE(closer.shown, 1);
    }
    QCOMPARE(entriesSeen(), shown);
    QVERIFY(!form->MenuItem11->isVisible());
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
