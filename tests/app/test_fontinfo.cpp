#include "fontfixtures.h"
#include "fontunit.h"
#include "formfixture.h"
#include "userfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtEndian>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString fontFileName = u"Tolvex-4001.ttf"_s;
const QString installedVersion = u"4.001;VNTR;Tolvex-4001"_s;

using namespace FontFixtures;

// Windows-platform records, as fonts store them.
QByteArray windowsNames(const QList<std::pair<quint16, QByteArray>> &records)
{
    QList<NameRecord> named;
    for (const auto &[nameID, text] : records)
        named.append({3, nameID, text});
    return nameTable(named);
}

// Name ID 3 in UTF-16, as fonts store it; name ID 5 carries a text that must not show.
QByteArray symbolFont(quint16 fsType, const QString &version = installedVersion)
{
    return fontImage({{"name", windowsNames({{3, utf16BigEndian(version)}, {5, "Version 9.999"}})},
                      {"OS/2", os2Table(fsType)}});
}

} // namespace

// The lookup always starts at "/home/" and takes the user name as it stands, so a user name that
// climbs out of /home with ".." reaches a temporary folder: the tests run as any user and leave
// /home alone. Each test gets such a user folder (UserFolder) and a fresh, empty working folder.
class TestFontInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void installed_data();
    void installed();
    void notInstalled_data();
    void notInstalled();
    void unusableFile_data();
    void unusableFile();
    void symbolicLink_data();
    void symbolicLink();
    void refresh();
    void markupShownAsText();

private:
    QString fontFolder() const { return u"/home/"_s + m_user + u"/.local/share/fonts/"_s; }
    QString fontPath() const { return fontFolder() + fontFileName; }
    void install(const QByteArray &image);
    std::unique_ptr<FormFixture> openWindow();
    void showSettingsTab(TMainForm *form);

    QString m_user;
    QString m_previousFolder;
    std::unique_ptr<UserFolder> m_userFolder;
    std::unique_ptr<QTemporaryDir> m_workFolder;
};

void TestFontInfo::initTestCase()
{
    if (!QFileInfo(u"/home"_s).isDir())
        QSKIP("there is no folder /home for the lookup to start from");
}

void TestFontInfo::init()
{
    m_userFolder = std::make_unique<UserFolder>();
    QVERIFY2(m_userFolder->isValid(), qPrintable(m_userFolder->errorString()));
    m_user = m_userFolder->userName();
    m_previousFolder = QDir::currentPath();
    m_workFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_workFolder->isValid());
    QVERIFY(QDir::setCurrent(m_workFolder->path()));
}

void TestFontInfo::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_workFolder.reset();
    m_userFolder.reset();
}

void TestFontInfo::install(const QByteArray &image)
{
    QVERIFY(QDir().mkpath(fontFolder()));
    writeBytes(fontPath(), image);
}

std::unique_ptr<FormFixture> TestFontInfo::openWindow()
{
    FormSetup setup;
    setup.user = m_user.toUtf8();
    return std::make_unique<FormFixture>(setup);
}

// The labels as the user finds them: on the Settings tab, picked with the mouse.
void TestFontInfo::showSettingsTab(TMainForm *form)
{
    QTabBar *tabs = form->SymbolTabControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    QCOMPARE(form->SymbolTabControl->currentIndex(), 4);
    QVERIFY(form->FontFileNameLabel->isVisible());
    QVERIFY(form->FontVersionLabel->isVisible());
    QVERIFY(form->FontEmbedLabel->isVisible());
}

void TestFontInfo::installed_data()
{
    QTest::addColumn<int>("fsType");
    QTest::addColumn<QString>("embedding");

    QTest::newRow("fsType 0") << 0 << u"Embeddable Font"_s;
    QTest::newRow("fsType 2") << 2 << u"Font is NOT Embeddable"_s;
    QTest::newRow("fsType 8") << 8 << u"Embeddable Font"_s;
    // Whole values are compared, never single bits: these leave the label as designed.
    QTest::newRow("fsType 4") << 4 << u"---"_s;
    QTest::newRow("fsType 256") << 256 << u"---"_s;
    QTest::newRow("fsType 264") << 264 << u"---"_s;
}

void TestFontInfo::installed()
{
    QFETCH(int, fsType);
    QFETCH(QString, embedding);
    install(symbolFont(quint16(fsType)));
    // The reader hands the UTF-16 text on with its NULs; the window must drop them.
    QVERIFY(GetFontNameInfo(fontPath()).UniqueIdentifier.contains(QChar(u'\0')));

    const auto window = openWindow();
    TMainForm *form = window->get();
    showSettingsTab(form);
    QCOMPARE(form->FontFileNameLabel->text(),
             u"/home/"_s + m_user + u"/.local/share/fonts/"_s + fontFileName);
    QCOMPARE(form->FontVersionLabel->text(), u"Font "_s + installedVersion);
    QCOMPARE(form->FontEmbedLabel->text(), embedding);
    QCOMPARE(font_version, installedVersion);
}

void TestFontInfo::notInstalled_data()
{
    QTest::addColumn<QString>("inWorkingFolder");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("embedding");

    QTest::newRow("nothing there") << QString() << u"Font Version:"_s << u"---"_s;
    // The bare name is looked for in the working folder.
    QTest::newRow("font file there")
        << u"font"_s << u"Font 4.002;VNTR;working"_s << u"Font is NOT Embeddable"_s;
    QTest::newRow("folder of that name there") << u"folder"_s << u"Font Version:"_s << u"---"_s;
}

void TestFontInfo::notInstalled()
{
    QFETCH(QString, inWorkingFolder);
    QFETCH(QString, version);
    QFETCH(QString, embedding);
    if (inWorkingFolder == u"font")
        writeBytes(fontFileName, symbolFont(2, u"4.002;VNTR;working"_s));
    else if (inWorkingFolder == u"folder")
        QVERIFY(QDir().mkdir(fontFileName));

    const auto window = openWindow();
    TMainForm *form = window->get();
    showSettingsTab(form);
    QCOMPARE(form->FontFileNameLabel->text(), fontFileName);
    QCOMPARE(form->FontVersionLabel->text(), version);
    QCOMPARE(form->FontEmbedLabel->text(), embedding);
}

void TestFontInfo::unusableFile_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("embedding");

    QTest::newRow("no TrueType font")
        << QByteArray("This is a text file, not a font.\n").repeated(4) << u"Font "_s
        << u"Embeddable Font"_s;
    QTest::newRow("empty file") << QByteArray() << u"Font "_s << u"Embeddable Font"_s;
    QTest::newRow("no name table")
        << fontImage({{"OS/2", os2Table(2)}}) << u"Font "_s << u"Font is NOT Embeddable"_s;
    QTest::newRow("no OS/2 table")
        << fontImage({{"name", windowsNames({{3, utf16BigEndian(installedVersion)}})}})
        << u"Font "_s + installedVersion << u"Embeddable Font"_s;
}

void TestFontInfo::unusableFile()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, version);
    QFETCH(QString, embedding);
    install(image);

    const auto window = openWindow();
    TMainForm *form = window->get();
    showSettingsTab(form);
    QCOMPARE(form->FontFileNameLabel->text(), fontPath());
    QCOMPARE(form->FontVersionLabel->text(), version);
    QCOMPARE(form->FontEmbedLabel->text(), embedding);
}

void TestFontInfo::symbolicLink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to the font elsewhere") << true;
    QTest::newRow("dangling link") << false;
}

void TestFontInfo::symbolicLink()
{
    QFETCH(bool, targetExists);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(u"real-font.ttf"_s);
    if (targetExists)
        writeBytes(target, symbolFont(8));
    QVERIFY(QDir().mkpath(fontFolder()));
    QVERIFY(QFile::link(target, fontPath()));

    const auto window = openWindow();
    TMainForm *form = window->get();
    showSettingsTab(form);
    if (targetExists) {
        QCOMPARE(form->FontFileNameLabel->text(), fontPath());
        QCOMPARE(form->FontVersionLabel->text(), u"Font "_s + installedVersion);
        QCOMPARE(form->FontEmbedLabel->text(), u"Embeddable Font"_s);
    } else {
        QCOMPARE(form->FontFileNameLabel->text(), fontFileName);
        QCOMPARE(form->FontVersionLabel->text(), u"Font Version:"_s);
        QCOMPARE(form->FontEmbedLabel->text(), u"---"_s);
    }
}

void TestFontInfo::refresh()
{
    install(symbolFont(2));
    const auto window = openWindow();
    TMainForm *form = window->get();
    showSettingsTab(form);
    QCOMPARE(form->FontEmbedLabel->text(), u"Font is NOT Embeddable"_s);

    // Removed: the name and the embedding say so, the version read before stays.
    QVERIFY(QFile::remove(fontPath()));
    form->MenuItem5Click();
    QCOMPARE(form->FontFileNameLabel->text(), fontFileName);
    QCOMPARE(form->FontVersionLabel->text(), u"Font "_s + installedVersion);
    QCOMPARE(form->FontEmbedLabel->text(), u"---"_s);
    QCOMPARE(font_version, installedVersion);

    // Installed again, in another version: the refresh reads it whole.
    install(symbolFont(0, u"4.003;VNTR;Tolvex-4001"_s));
    form->MenuItem5Click();
    QCOMPARE(form->FontFileNameLabel->text(), fontPath());
    QCOMPARE(form->FontVersionLabel->text(), u"Font 4.003;VNTR;Tolvex-4001"_s);
    QCOMPARE(form->FontEmbedLabel->text(), u"Embeddable Font"_s);
    QVERIFY(!form->MenuItem11->isVisible());
}

// Font names, the user name and the program's path are shown as they stand: markup in them is
// neither rendered nor followed to a file.
void TestFontInfo::markupShownAsText()
{
    // No "/" in the names of folders: a closing tag would split them.
    const QString markup = u"<i>x<img src=x>"_s;
    const QByteArray font = symbolFont(0, u"<b>1.0</b><img src=x>"_s);
    // A user folder of that name inside the temporary one.
    m_user += u'/' + markup;
    install(font);
    // The image that the markup names, where a label would look for it: the working folder.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(u"x"_s, "PNG"));

    FormSetup setup;
    setup.user = m_user.toUtf8();
    setup.folder = u"data"_s + markup;
    FormFixture window(setup);
    TMainForm *form = window.get();
    showSettingsTab(form);

    QCOMPARE(form->FontVersionLabel->text(), u"Font <b>1.0</b><img src=x>"_s);
    QCOMPARE(form->FontFileNameLabel->text(), fontPath());
    QCOMPARE(form->Label3->text(), u"Data folder= "_s + window.dataFolder());
    for (QLabel *label :
         {form->FontVersionLabel, form->FontFileNameLabel, static_cast<QLabel *>(form->Label3)}) {
        const QImage shown = label->grab().toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                QVERIFY2(qRed(pixel) < 200 || qGreen(pixel) > 80 || qBlue(pixel) > 80,
                         qPrintable(label->objectName() + u" shows the image"_s));
            }
        }
    }
    // Every label of the window, whatever it shows now or later.
    for (const QLabel *label : form->findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestFontInfo)
#include "test_fontinfo.moc"
