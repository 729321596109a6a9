/*
 * Tests how the main window starts, in two ways. In process, through FormFixture, it checks what
 * the window shows and what it leaves alone before and after it is first shown. As the built
 * program in a child process, it checks that the program prints nothing, and on a private Xvfb
 * display driven by xdotool that its Close button and Quit menu entry end it with code 0 and one
 * settings write beside the program. builtProgram, placeProgram and programEnvironment prepare the
 * child; VirtualDisplay owns the X server, and runTool runs each xdotool command with a time
 * limit.
 */
#include "formfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The bytes the first close writes when nothing was chosen.
const QByteArray firstStartSettings =
    QByteArrayLiteral("[TolvexWizard]\nFontSize=\nImageOnly=0\n\n");

bool isEmptyState(const tab_data_type &entry)
{
    // True when every text field of the entry is empty and dia is false.
    return entry.symbol.isEmpty() && !entry.dia && entry.tolerance.isEmpty() &&
           entry.condition.isEmpty() && entry.datum1.isEmpty() && entry.datum1condition.isEmpty() &&
           entry.datum2.isEmpty() && entry.datum2condition.isEmpty() && entry.datum3.isEmpty() &&
           entry.datum3condition.isEmpty() && entry.Composite.isEmpty() &&
           entry.preview_string.isEmpty();
}

// The build names the program's file and builds it before this test.
QString builtProgram()
{
    // TOLVEX_PROGRAM is a path fixed at build time. An empty result makes the two child-process
    // tests fail with that path in the message.
    const QFileInfo program(QFile::decodeName(TOLVEX_PROGRAM));
    return program.isExecutable() ? program.canonicalFilePath() : QString();
}

// The program as a user installs it: argument zero is an absolute path in a folder of its own.
QString placeProgram(const QTemporaryDir &work, const QString &program)
{
    // The link lives in a folder of its own, and programClosesCleanly expects the settings in that
    // folder.
    const QString folder = work.path() + u"/app"_s;
    const QString link = folder + u"/TolvexWizardLinux"_s;
    // Empty on failure, which callers check.
    if (!QDir().mkpath(folder) || !QFile::link(program, link))
        return {};
    return link;
}

QProcessEnvironment programEnvironment(const QTemporaryDir &work)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A private runtime folder with owner-only permissions, which Qt expects of XDG_RUNTIME_DIR,
    // so the child has no reason to warn about it on stderr.
    const QString runtime = work.path() + u"/runtime"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(u"USER"_s, u"tolvex-test-nobody"_s);
    // Drops the Wayland socket and the build's list of desktop variables, so the host session does
    // not reach the child.
    env.remove(u"WAYLAND_DISPLAY"_s);
    const QString desktopVariables = QString::fromLatin1(TOLVEX_DESKTOP_VARIABLES);
    for (const QString &name : desktopVariables.split(u' ', Qt::SkipEmptyParts))
        env.remove(name);
    return env;
}

// Runs a short X tool to its end; false when it fails or hangs.
bool runTool(const QStringList &arguments, const QString &display, QString *output = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    process.setProcessEnvironment(env);
    process.start(u"xdotool"_s, arguments);
    // A 10-second limit; a tool that hangs is killed and reaped before returning false.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Output is stored even when the tool exits with an error.
    if (output != nullptr)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An X server of its own, ended with the test.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // Xvfb writes the display number it picked once it accepts clients. Without -noreset
        // it resets when its last client leaves, dropping a client that is just connecting.
        server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s,
                                 u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
        // If the server does not start, name stays empty, which the caller treats as a reason to
        // skip.
        if (!server.waitForStarted(5000))
            return;
        QByteArray number;
        QDeadlineTimer deadline(10000);
        // Reads until a full line arrives, 10 s pass, or the server exits.
        while (!number.contains('\n') && !deadline.hasExpired() &&
               server.state() == QProcess::Running) {
            server.waitForReadyRead(100);
            number += server.readAllStandardOutput();
        }
        // For example, the output "99\n" gives ":99".
        if (number.contains('\n'))
            name = u':' + QString::fromLatin1(number.trimmed());
    }

    ~VirtualDisplay()
    {
        // Asks the server to end first, and kills it only if it is still running after 5 s.
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished();
        }
    }

    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    QProcess server;
    QString name;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void start_data();
    void start();
    void emptyDataFolder();
    void programStartsQuietly();
    void programClosesCleanly_data();
    void programClosesCleanly();
};

void TestStartup::start_data()
{
    // fontSize is the combo's text, empty when nothing is selected; composite is the expected
    // state of the box.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("composite");
    QTest::addColumn<QString>("fontSize");

    QTest::newRow("first start, no settings file") << QByteArray() << false << QString();
    QTest::newRow("ImageOnly=1") << QByteArray("[TolvexWizard]\nImageOnly=1\n") << true
                                 << QString();
    QTest::newRow("ImageOnly=1, FontSize=16")
        << QByteArray("[TolvexWizard]\nFontSize=16\nImageOnly=1\n") << true << u"16"_s;
    QTest::newRow("FontSize=12 alone")
        << QByteArray("[TolvexWizard]\nFontSize=12\nImageOnly=0\n") << false << u"12"_s;
}

void TestStartup::start()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, composite);
    QFETCH(QString, fontSize);

    FormSetup setup;
    // The form is created but not shown, so the test can look at it before show.
    setup.activate = false;
    setup.settings = settings;
    FormFixture fixture(setup);
    TMainForm *form = fixture.get();

    // Created, not yet activated: change handlers have run, but nothing was composed or copied.
    QVERIFY(!finished_loading);
    QVERIFY(form->TopDisplayEdit->text().isEmpty());
    QVERIFY(form->BottomDisplayEdit->text().isEmpty());
    QCOMPARE(FormFixture::clipboard(), u"before"_s);
    QVERIFY(isEmptyState(tab_store[0]));
    QVERIFY(isEmptyState(tab_store[1]));

    // The label shows the data folder after its fixed prefix.
    QCOMPARE(form->Label3->text(), u"Data folder= "_s + fixture.dataFolder());
    // The size is 400 by 306 both before and after show.
    QCOMPARE(form->size(), QSize(400, 306));
    QCOMPARE(ComboText(form->FontSizeCombo), fontSize);
    QCOMPARE(form->ImageOnly->isChecked(), composite);

    // Showing sets finished_loading, yet still puts nothing into the Top line and copies nothing.
    fixture.show();
    QVERIFY(finished_loading);
    QVERIFY(form->TopDisplayEdit->text().isEmpty());
    QCOMPARE(FormFixture::clipboard(), u"before"_s);

    QCOMPARE(form->SymbolTabControl->currentIndex(), 0);
    QVERIFY(form->TabItem1->isVisible());
    QCOMPARE(form->EditTabControl->currentIndex(), 0);
    QVERIFY(form->TopDisplayEdit->isVisible());
    QCOMPARE(form->CompositeGroup->isVisible(), composite);
    QCOMPARE(form->EditTabControl->isTabVisible(1), composite);
    QCOMPARE(form->Image1->isVisible(), composite);
    QCOMPARE(form->EditTabControl->tabText(0), composite ? u"Top"_s : QString());
    QCOMPARE(form->size(), QSize(400, 306));
    QVERIFY(!form->MenuItem11->isVisible());
}

// Builds the form by hand with a bare argument zero, reads the label and the box, then destroys
// the form and clears MainForm before putting the working folder back.
void TestStartup::emptyDataFolder()
{
    // Started by bare name through the search path: the settings lie in the working folder.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    writeBytes(SettingsFileName(), "[TolvexWizard]\nImageOnly=1\n");

    ResetComposerState();
    user_data_path.clear();
    install_path.clear();
    RememberArgumentZero("TolvexWizardLinux");
    qputenv("USER", "tolvex-test-nobody");
    std::unique_ptr<TMainForm> form(CreateMainForm());
    const QString label = form->Label3->text();
    const bool composite = form->ImageOnly->isChecked();
    form.reset();
    MainForm = nullptr;
    QDir::setCurrent(previous);

    QCOMPARE(label, u"Data folder= "_s);
    QVERIFY(composite);
}

// Runs the program on the offscreen platform, which needs no display. Still running after 2 s
// means it started and is waiting for its window to close. It is then killed, and both output
// streams must be empty.
void TestStartup::programStartsQuietly()
{
    const QString program = builtProgram();
    QVERIFY2(!program.isEmpty(), TOLVEX_PROGRAM " is not an executable file");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString placed = placeProgram(work, program);
    QVERIFY(!placed.isEmpty());
    // A working folder apart from the program's folder, so the two places can be told apart.
    QVERIFY(QDir().mkpath(work.path() + u"/cwd"_s));

    QProcess process;
    QProcessEnvironment env = programEnvironment(work);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work.path() + u"/cwd"_s);
    process.start(placed, {});
    QVERIFY(process.waitForStarted());
    // Runs until its window is closed; nothing here closes it.
    QVERIFY(!process.waitForFinished(2000));
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();

    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void TestStartup::programClosesCleanly_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Close button") << false;
    QTest::newRow("Quit menu entry") << true;
}

void TestStartup::programClosesCleanly()
{
    QFETCH(bool, byMenu);
    const QString program = builtProgram();
    QVERIFY2(!program.isEmpty(), TOLVEX_PROGRAM " is not an executable file");
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        QSKIP("closing the real window needs Xvfb and xdotool");

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString placed = placeProgram(work, program);
    QVERIFY(!placed.isEmpty());
    const QString dataFolder = QFileInfo(placed).path();
    const QString cwd = work.path() + u"/cwd"_s;
    QVERIFY(QDir().mkpath(cwd));
    // Counting starts before the program runs, so writes at startup count too, and the single
    // write expected must be the close.
    FileWriteCounter writes(dataFolder, SettingsFileName());
    QVERIFY2(writes.isValid(), qPrintable(writes.errorString()));

    VirtualDisplay display;
    if (display.name.isEmpty())
        QSKIP("Xvfb did not start");

    QProcess process;
    QProcessEnvironment env = programEnvironment(work);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, display.name);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(cwd);
    process.start(placed, {});
    QVERIFY(process.waitForStarted());
    // Kills the child if the test leaves early while it still runs.
    auto endProgram = qScopeGuard([&process] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    });

    QString window;
    QDeadlineTimer deadline(30000);
    // Polls every 100 ms, for up to 30 s, for a visible window whose name matches the pattern. It
    // stops early if the child exits and keeps only the first window id.
    while (window.isEmpty() && !deadline.hasExpired() && process.state() == QProcess::Running) {
        runTool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tolvex Wizard"_s}, display.name,
                &window);
        window = window.section(u'\n', 0, 0);
        if (window.isEmpty())
            QTest::qWait(100);
    }
    // On failure the message shows what the child wrote to stderr.
    QVERIFY2(!window.isEmpty(), process.readAllStandardError().constData());

    QString geometry;
    QVERIFY(runTool({u"getwindowgeometry"_s, u"--shell"_s, window}, display.name, &geometry));
    // The --shell output has X=, Y=, WIDTH= and HEIGHT= lines. The position is the origin for the
    // click offsets below.
    const QRegularExpressionMatch x = QRegularExpression(u"X=(\\d+)"_s).match(geometry);
    const QRegularExpressionMatch y = QRegularExpression(u"Y=(\\d+)"_s).match(geometry);
    QVERIFY2(x.hasMatch() && y.hasMatch(), qPrintable(geometry));
    QVERIFY2(geometry.contains(u"WIDTH=400"_s) && geometry.contains(u"HEIGHT=306"_s),
             qPrintable(geometry));
    const int left = x.captured(1).toInt();
    const int top = y.captured(1).toInt();

    // Clicks at a point relative to the window's top-left corner; --sync waits until the pointer
    // has moved.
    const auto click = [&](int cx, int cy) {
        return runTool({u"mousemove"_s, u"--sync"_s, QString::number(left + cx),
                        QString::number(top + cy), u"click"_s, u"1"_s},
                       display.name);
    };
    // Either path must end the program by itself. The Close button click lands at 340, 25 + 257,
    // the middle of the button's area shifted down by the menu bar.
    if (byMenu) {
        // The menu's one title at the bar's left; Up from the opened menu reaches its last
        // shown entry, Quit.
        const auto shownWindows = [&] {
            QString found;
            runTool(
                {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(process.processId())},
                display.name, &found);
            return found.split(u'\n', Qt::SkipEmptyParts).size();
        };
        const int before = shownWindows();
        // Clicks the menu title near the left end of the bar.
        QVERIFY(click(20, 12));
        QTRY_VERIFY_WITH_TIMEOUT(shownWindows() > before, 10000);
        QVERIFY(runTool({u"key"_s, u"Up"_s, u"Return"_s}, display.name));
    } else {
        // The Close button, 300..380 x 245..270 below the 25-pixel menu bar.
        QVERIFY(click(340, 25 + 257));
    }

    // Gives the program 15 s to end; otherwise the scope guard kills it.
    QVERIFY2(process.waitForFinished(15000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    // One write, landing beside the program and not in the working folder.
    QCOMPARE(writes.writes(), 1);
    QCOMPARE(readBytes(dataFolder + u'/' + SettingsFileName()), firstStartSettings);
    QVERIFY(!QFileInfo::exists(cwd + u'/' + SettingsFileName()));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
