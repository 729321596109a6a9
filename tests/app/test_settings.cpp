/*
 * Tests how the main window reads and writes its settings file in a temporary data folder made for
 * each test: which combo index and view come back from the FontSize and ImageOnly keys, which
 * bytes a close writes, and how a failed write is reported. Each test writes the file first,
 * builds the window through Run with an argument zero inside that folder, and closes the window to
 * cause the write. In unwritable, StderrCapture collects the single error line, and FileSizeLimit
 * makes the write fail even for root. init makes a new folder for each test function or data row,
 * and cleanup deletes it.
 */
#include "formfixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What a close writes when nothing was chosen: an empty FontSize and ImageOnly 0, followed by a
// blank line.
const QByteArray firstCloseFile("[TolvexWizard]\nFontSize=\nImageOnly=0\n\n");

// The main window started as the program does with the given argument zero, over whatever
// the test has put into the data folder first.
class Run
{
public:
    // Clears the shared composer state and both path globals before recording argument zero and
    // creating the form, so nothing from an earlier Run reaches this one. The clipboard marker
    // lets tests tell whether startup copied anything.
    explicit Run(const QString &argumentZero)
    {
        ResetComposerState();
        user_data_path.clear();
        install_path.clear();
        RememberArgumentZero(argumentZero.toUtf8().constData());
        qputenv("USER", "tolvex-test-nobody");
        QGuiApplication::clipboard()->setText(u"before"_s);
        form.reset(CreateMainForm());
        form->show();
        form->activateWindow();
        // Records whether activation succeeded without failing here; tests that depend on it check
        // active themselves.
        active = QTest::qWaitForWindowActive(form.get());
    }

    // Destroys the form first, then clears the MainForm global, so the next Run starts from a null
    // global.
    ~Run()
    {
        form.reset();
        MainForm = nullptr;
    }

    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Lets tests write run->Member to reach the form's widgets.
    TMainForm *operator->() const { return form.get(); }

    std::unique_ptr<TMainForm> form;
    bool active = false;
};

// Lists every name in the folder except . and .., hidden and system entries included, so a stray
// temporary file would show up.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Whether the window shows the "Image Only and Composite" view, part by part.
void verifyView(const TMainForm *f, bool on)
{
    // Checks the box, the second edit tab, the composite group, the image and the first tab's
    // title. In both views the first edit tab must be current.
    QCOMPARE(f->ImageOnly->isChecked(), on);
    QCOMPARE(f->EditTabControl->isTabVisible(1), on);
    QCOMPARE(f->CompositeGroup->isHidden(), !on);
    QCOMPARE(f->Image1->isHidden(), !on);
    QCOMPARE(f->EditTabControl->tabText(0), on ? u"Top"_s : QString());
    QCOMPARE(f->EditTabControl->currentIndex(), 0);
}

// Collects what the process writes to standard error from its creation to finish().
class StderrCapture
{
public:
    StderrCapture()
    {
        // Flushes buffered stderr first, so earlier output does not end up in the pipe. If pipe
        // fails, m_saved stays -1 and finish returns an empty result without touching descriptor
        // 2.
        std::fflush(stderr);
        if (::pipe(m_pipe) != 0)
            return;
        // Keeps a copy of the real stderr, so finish can put it back.
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_pipe[1], STDERR_FILENO);
    }

    ~StderrCapture() { finish(); }

    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Only the first call restores descriptor 2 and reads the pipe; later calls, the destructor's
    // included, return the same text. The write end is closed before reading, so read reaches end
    // of file once the pipe is drained.
    QByteArray finish()
    {
        if (m_saved < 0)
            return m_text;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
        ::close(m_pipe[1]);
        char buffer[4096];
        ssize_t size = 0;
        // Reading stops at end of file (0) or at an error (-1).
        while ((size = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
            m_text.append(buffer, size);
        ::close(m_pipe[0]);
        return m_text;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    QByteArray m_text;
};

// A full disk for this process, root included: files cannot grow past the limit.
class FileSizeLimit
{
public:
    // Saves the old limit and SIGXFSZ handler, then lowers only the soft limit. SIGXFSZ is
    // ignored, so a write past the limit fails with an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    // Puts back both the saved limit and the saved handler.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row; the previous folder has already been
    // deleted by cleanup.
    void init()
    {
        dir.emplace();
        QVERIFY(dir->isValid());
        // The trailing slash lets names be appended directly: program is argument zero inside the
        // folder, and file is where the settings are expected.
        folder = dir->path() + u'/';
        program = folder + u"TolvexWizardLinux"_s;
        file = folder + SettingsFileName();
    }

    void cleanup() { dir.reset(); }

    void firstStart();
    void fontSizeAtStart_data();
    void fontSizeAtStart();
    void imageOnlyAtStart_data();
    void imageOnlyAtStart();
    void otherContentSurvives();
    void largeFileComesBackWhole();
    void choicesComeBack_data();
    void choicesComeBack();
    void emptyDataFolder();
    void garbageGivesDefaults_data();
    void garbageGivesDefaults();
    void unwritable_data();
    void unwritable();
    void eachCloseWritesOnce_data();
    void eachCloseWritesOnce();

private:
    std::optional<QTemporaryDir> dir;
    QString folder;
    QString program;
    QString file;
};

// With no file present, starting writes nothing and the folder stays empty; only the close creates
// the file, as firstCloseFile.
void TestSettings::firstStart()
{
    Run run(program);
    QVERIFY(run.active);
    QCOMPARE(entries(folder), QStringList());
    QCOMPARE(run->FontSizeCombo->currentIndex(), -1);
    verifyView(run.form.get(), false);

    QVERIFY(run->close());
    QCOMPARE(readBytes(file), firstCloseFile);
}

void TestSettings::fontSizeAtStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("index");
    // Indexes count the empty first item, so 8 is index 1, 12 is index 5 and 36 is index 12.
    QTest::newRow("12") << QByteArray("FontSize=12\n") << 5;
    QTest::newRow("36, the last") << QByteArray("FontSize=36\n") << 12;
    QTest::newRow("8, the first size") << QByteArray("FontSize=8\n") << 1;
    // The empty item is never selected from the file.
    QTest::newRow("empty") << QByteArray("FontSize=\n") << -1;
    // Only an exact listed size is selected; 13 or 12pt leave no selection.
    QTest::newRow("13, not a listed size") << QByteArray("FontSize=13\n") << -1;
    QTest::newRow("12 with a unit") << QByteArray("FontSize=12pt\n") << -1;
    QTest::newRow("missing key") << QByteArray("ImageOnly=0\n") << -1;
}

void TestSettings::fontSizeAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(int, index);
    writeBytes(file, "[TolvexWizard]\n" + content);
    Run run(program);
    QCOMPARE(run->FontSizeCombo->currentIndex(), index);
    // The selection runs the copy, but the Top line is still empty.
    QCOMPARE(FormFixture::clipboard(), u"before"_s);
}

void TestSettings::imageOnlyAtStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << QByteArray("ImageOnly=1\n") << true;
    // The expected results treat 0x1 as set and the word true as not set.
    QTest::newRow("0x1") << QByteArray("ImageOnly=0x1\n") << true;
    QTest::newRow("0") << QByteArray("ImageOnly=0\n") << false;
    QTest::newRow("true, a word") << QByteArray("ImageOnly=true\n") << false;
    QTest::newRow("missing key") << QByteArray("FontSize=12\n") << false;
}

void TestSettings::imageOnlyAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, checked);
    writeBytes(file, "[TolvexWizard]\n" + content);
    Run run(program);
    verifyView(run.form.get(), checked);
    QCOMPARE(run->SymbolTabControl->currentIndex(), 0);
    QCOMPARE(run->TopDisplayEdit->text(), QString());
    QCOMPARE(run->BottomDisplayEdit->text(), QString());
    QCOMPARE(FormFixture::clipboard(), u"before"_s);
}

// Nothing is changed here, so the file must come back byte for byte: the foreign sections, the
// unknown keys and their order. FontSize 9 is index 2.
void TestSettings::otherContentSurvives()
{
    writeBytes(file, "[Before]\nb=1\n\n"
                     "[TolvexWizard]\nExtra=x\nFontSize=9\nImageOnly=1\nTail=y\n\n"
                     "[After]\na=2\n");
    {
        Run run(program);
        QCOMPARE(run->FontSizeCombo->currentIndex(), 2);
        QVERIFY(run->ImageOnly->isChecked());
        QVERIFY(run->close());
    }
    QCOMPARE(readBytes(file), QByteArray("[Before]\nb=1\n\n"
                                         "[TolvexWizard]\nExtra=x\nFontSize=9\nImageOnly=1\n"
                                         "Tail=y\n\n"
                                         "[After]\na=2\n"));
}

void TestSettings::largeFileComesBackWhole()
{
    // Three megabytes: another program's keys first, ours after them, and a value in an
    // 8-bit encoding at the very end of the file.
    QByteArray content("[Foreign]\n");
    for (int i = 0; i < 60000; ++i)
        content += "key" + QByteArray::number(i) + '=' + QByteArray(44, char('a' + i % 26)) + '\n';
    content += "\n[TolvexWizard]\nFontSize=12\nImageOnly=1\n\n[Latin]\nname=Caf\xE9";
    QVERIFY(content.size() > 3 * 1024 * 1024);
    writeBytes(file, content);
    {
        Run run(program);
        QVERIFY(run.active);
        QCOMPARE(run->FontSizeCombo->currentIndex(), 5);
        verifyView(run.form.get(), true);
        // Brings symbol tab 4 forward before the combo is worked with the keyboard.
        clickTab(run->SymbolTabControl, 4);
        pickWithKeyboard(run->FontSizeCombo, 7);
        QVERIFY(run->close());
    }
    // Picking index 7 writes 16. Every other byte, the 8-bit one at the very end included, must
    // come back as it was read.
    content.replace("FontSize=12", "FontSize=16");
    QCOMPARE(readBytes(file), content);
}

void TestSettings::choicesComeBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("pick");
    QTest::addColumn<bool>("view");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("nextIndex");

    // Index 7 is size 16, and the view is switched on by clicking the box.
    QTest::newRow("16 and the view chosen")
        << QByteArray("FontSize=12\nImageOnly=0\n") << 7 << true
        << QByteArray("[TolvexWizard]\nFontSize=16\nImageOnly=1\n\n") << 7;
    // Picking the empty item 0 writes an empty FontSize, so the file equals firstCloseFile and the
    // next start selects nothing (-1).
    QTest::newRow("empty item and no view chosen")
        << QByteArray("FontSize=12\nImageOnly=1\n") << 0 << false << firstCloseFile << -1;
}

void TestSettings::choicesComeBack()
{
    QFETCH(QByteArray, before);
    QFETCH(int, pick);
    QFETCH(bool, view);
    QFETCH(QByteArray, written);
    QFETCH(int, nextIndex);
    writeBytes(file, "[TolvexWizard]\n" + before);
    {
        Run run(program);
        clickTab(run->SymbolTabControl, 4);
        pickWithKeyboard(run->FontSizeCombo, pick);
        QCOMPARE(run->FontSizeCombo->currentIndex(), pick);
        // Clicks only when the state differs, so the box ends in the wanted state either way.
        if (run->ImageOnly->isChecked() != view)
            QTest::mouseClick(run->ImageOnly, Qt::LeftButton);
        QCOMPARE(run->ImageOnly->isChecked(), view);
        // Closes through the Close button, as a user would, rather than calling close().
        QTest::mouseClick(run->CloseButton, Qt::LeftButton);
        QVERIFY(!run->isVisible());
    }
    QCOMPARE(readBytes(file), written);

    // A second start over the file just written must show the same choices.
    Run next(program);
    QCOMPARE(next->FontSizeCombo->currentIndex(), nextIndex);
    verifyView(next.form.get(), view);
}

void TestSettings::emptyDataFolder()
{
    // Started by bare name: the settings file lies in the current working folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    // Puts the working folder back even if a check below returns early.
    const auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    writeBytes(SettingsFileName(), "[TolvexWizard]\nFontSize=9\nImageOnly=1\n");

    // With a bare name the data path stays empty, so the label ends after its space. The file is
    // then read and written in the working folder, which is the temporary folder, so file still
    // names it.
    Run run(u"TolvexWizardLinux"_s);
    QCOMPARE(user_data_path, QString());
    QCOMPARE(run->Label3->text(), u"Data folder= "_s);
    QCOMPARE(run->FontSizeCombo->currentIndex(), 2);
    verifyView(run.form.get(), true);

    clickTab(run->SymbolTabControl, 4);
    pickWithKeyboard(run->FontSizeCombo, 11);
    QVERIFY(run->close());
    // Only the settings file is there, with nothing left beside it; index 11 is size 28.
    QCOMPARE(entries(dir->path()), QStringList{SettingsFileName()});
    QCOMPARE(readBytes(file), QByteArray("[TolvexWizard]\nFontSize=28\nImageOnly=1\n\n"));
}

void TestSettings::garbageGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    // A fixed byte pattern that is the same on every run, so a failure repeats.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 256);
    QTest::newRow("binary bytes") << binary;
    // One 3 MiB line of brackets, which never forms a section header.
    QTest::newRow("3 MB without line ends") << QByteArray(3 * 1024 * 1024, '[');
    // Keys outside any section must not be picked up.
    QTest::newRow("keys without a section") << QByteArray("FontSize=12\nImageOnly=1\n");
}

void TestSettings::garbageGivesDefaults()
{
    QFETCH(QByteArray, content);
    writeBytes(file, content);
    Run run(program);
    QVERIFY(run.active);
    QCOMPARE(run->FontSizeCombo->currentIndex(), -1);
    verifyView(run.form.get(), false);
    QVERIFY(run->close());
    // Only the tail is compared; what becomes of the garbage before the written section is left
    // open.
    QCOMPARE(readBytes(file).right(firstCloseFile.size()), firstCloseFile);
}

void TestSettings::unwritable_data()
{
    QTest::addColumn<QString>("how");
    // Each fails for root as well, who ignores permission bits.
    QTest::newRow("disk full") << u"disk full"_s;
    QTest::newRow("data folder is a file") << u"blocked folder"_s;
    QTest::newRow("settings name is a folder") << u"folder in the way"_s;
    QTest::newRow("settings name is a pipe") << u"pipe in the way"_s;
}

void TestSettings::unwritable()
{
    QFETCH(QString, how);
    const QByteArray old("[Other]\nk=v\n\n[TolvexWizard]\nFontSize=12\nImageOnly=1\n\n");
    QString argumentZero = program;
    QString settingsFile = file;
    QString untouched = file;
    // Disk full keeps a normal file and lowers the size limit only around the close. Blocked
    // folder writes a file named data and starts the program from inside data as if it were a
    // folder, so the settings path runs through a file. The other two cases put a folder or a FIFO
    // where the settings file belongs.
    if (how == u"disk full") {
        writeBytes(file, old);
    } else if (how == u"blocked folder") {
        untouched = folder + u"data"_s;
        writeBytes(untouched, old);
        argumentZero = untouched + u"/TolvexWizardLinux"_s;
        settingsFile = untouched + u'/' + SettingsFileName();
    } else if (how == u"folder in the way") {
        QVERIFY(QDir(folder).mkdir(SettingsFileName()));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    // A snapshot of the folder, to prove that the failed close adds nothing.
    const QStringList before = entries(folder);

    Run run(argumentZero);
    QVERIFY(run.active);
    // Only the disk-full case has a readable file at start, giving index 5 and the view; in the
    // other three cases nothing is read.
    QCOMPARE(run->FontSizeCombo->currentIndex(), how == u"disk full" ? 5 : -1);
    QCOMPARE(run->ImageOnly->isChecked(), how == u"disk full");
    clickTab(run->SymbolTabControl, 4);
    // Index 3 is a change, so the close has new content to write.
    pickWithKeyboard(run->FontSizeCombo, 3);

    // Capture starts after startup, so only the close's output is collected.
    StderrCapture errors;
    {
        // The limit exists only around close and is gone before finish runs. Sixteen bytes is less
        // than the content to be written, so the write must fail.
        std::optional<FileSizeLimit> full;
        if (how == u"disk full")
            full.emplace(16);
        QVERIFY(run->close());
    }
    const QByteArray said = errors.finish();
    QVERIFY(!run->isVisible());

    struct stat info = {};
    if (how == u"folder in the way")
        QVERIFY(QFileInfo(file).isDir());
    else if (how == u"pipe in the way")
        QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    else
        QCOMPARE(readBytes(untouched), old);
    // No temporary or partial file may be left in the folder.
    QCOMPARE(entries(folder), before);
    // One line that names the file once and gives a reason after it.
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.endsWith('\n'), said.constData());
    QVERIFY2(said.count(settingsFile.toUtf8()) == 1, said.constData());
    const qsizetype at = said.indexOf(settingsFile.toUtf8());
    // The text after the file name, trimmed, must start with a colon and have more than two bytes.
    // For example, ":x" fails and ": x" passes.
    const QByteArray reason = said.mid(at + settingsFile.toUtf8().size()).trimmed();
    QVERIFY2(reason.startsWith(':') && reason.size() > 2, said.constData());
}

void TestSettings::eachCloseWritesOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << u"Close button"_s;
    QTest::newRow("window close control") << u"close control"_s;
    QTest::newRow("Quit menu entry") << u"Quit"_s;
}

// Each way of closing must end the event loop and write the file exactly once. The counter starts
// after startup, so only writes caused by the close are counted.
void TestSettings::eachCloseWritesOnce()
{
    QFETCH(QString, how);
    writeBytes(file, "[TolvexWizard]\nFontSize=20\nImageOnly=1\n");
    Run run(program);
    FileWriteCounter writes(folder, SettingsFileName());
    QVERIFY2(writes.isValid(), qPrintable(writes.errorString()));

    // Closed from within the event loop, as the program runs: the close ends the loop.
    auto closeWindow = [&run, &how] {
        if (how == u"Close button") {
            QTest::mouseClick(run->CloseButton, Qt::LeftButton);
        } else if (how == u"close control") {
            // What the window manager sends when its close control is pressed.
            QCloseEvent close;
            QCoreApplication::sendEvent(run->windowHandle(), &close);
        } else {
            run->MenuItem12->trigger();
        }
    };
    // The zero-delay timer fires once exec has started the loop. stuck ends the loop with code 2
    // after 5 s, so a close that does not quit fails the compare below instead of hanging.
    QTimer::singleShot(0, run.form.get(), closeWindow);
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    stuck.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    stuck.stop();

    QVERIFY(!run->isVisible());
    // Exactly one write, and the only change in the bytes is the trailing blank line.
    QCOMPARE(writes.writes(), 1);
    QCOMPARE(readBytes(file), QByteArray("[TolvexWizard]\nFontSize=20\nImageOnly=1\n\n"));
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
