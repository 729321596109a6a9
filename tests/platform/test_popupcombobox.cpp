#include "blockfont.h"
#include "popupcombobox.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace BlockFont;

namespace {

const QString symbolFamily = u"Tolvex"_s;
// A symbol of the lists and the letters of the datum lists; the test font draws each as a block.
const QString symbol = u"\u00FB"_s;
const QString blockCharacters = symbol + u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;

// The designed interface font of the window: 12 pixels in the style's family.
QFont interfaceFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// Items as the symbol lists hold them: the empty item 0, a symbol, a datum letter.
void fill(QComboBox *combo, const QString &family, int size)
{
    combo->setFont(interfaceFont());
    combo->resize(53, 23);
    combo->addItems({QString(), symbol, u"A"_s});
    for (int i = 0; i < combo->count(); ++i) {
        if (!family.isEmpty())
            SetItemFontFamily(combo, i, family);
        if (size > 0)
            SetItemFontSize(combo, i, size);
    }
}

} // namespace

class TestPopupComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void closedBoxDrawsChosenItem_data();
    void closedBoxDrawsChosenItem();
};

void TestPopupComboBox::initTestCase()
{
    const int id =
        QFontDatabase::addApplicationFontFromData(BlockFont::image(symbolFamily, blockCharacters));
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{symbolFamily});

    // The fixture itself: the symbol drawn in the test font is a block, in the interface font
    // it is a letter.
    QImage image(40, 40, QImage::Format_RGB32);
    const auto draw = [&image](const QFont &font) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, symbol);
        painter.end();
        return inkIn(image, image.rect());
    };
    QFont symbolFont(symbolFamily);
    symbolFont.setPixelSize(14);
    QVERIFY(isSolid(draw(symbolFont)));
    const Ink letter = draw(interfaceFont());
    QVERIFY(!letter.bounds.isEmpty());
    QVERIFY(!isSolid(letter));
}

void TestPopupComboBox::closedBoxDrawsChosenItem_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("block");    // else drawn as a plain QComboBox draws it in its own font
    QTest::addColumn<int>("drawnSize"); // the pixel size it is drawn at

    // clang-format off
    QTest::newRow("symbol, family and size")  << symbolFamily << 14 << 1  << true  << 14;
    QTest::newRow("symbol, family alone")     << symbolFamily << 0  << 1  << true  << 12;
    QTest::newRow("datum letter, size alone") << QString()    << 14 << 2  << false << 14;
    QTest::newRow("letter, no item font")     << QString()    << 0  << 2  << false << 12;
    QTest::newRow("empty item")               << symbolFamily << 14 << 0  << false << 12;
    QTest::newRow("nothing chosen")           << symbolFamily << 14 << -1 << false << 12;
    // clang-format on
}

void TestPopupComboBox::closedBoxDrawsChosenItem()
{
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(int, index);
    QFETCH(bool, block);
    QFETCH(int, drawnSize);

    QWidget window;
    window.setObjectName(u"window"_s);
    auto *combo = new PopupComboBox(&window);
    combo->setObjectName(u"combo"_s);
    fill(combo, family, size);
    combo->setCurrentIndex(index);
    const QImage closed = combo->grab().toImage();

    if (block) {
        // The block is one em high.
        const Ink ink = inkIn(closed, comboLabelArea(combo));
        QVERIFY2(isSolid(ink), qPrintable(u"ink %1x%2, %3 filled"_s.arg(ink.bounds.width())
                                              .arg(ink.bounds.height())
                                              .arg(ink.filled)));
        QCOMPARE(ink.bounds.height(), drawnSize);
        return;
    }
    // A plain combo box draws its closed label in its own font whatever the item's font.
    auto *plain = new QComboBox(&window);
    plain->setObjectName(u"plain"_s);
    fill(plain, family, size);
    QFont plainFont = interfaceFont();
    plainFont.setPixelSize(drawnSize);
    plain->setFont(plainFont);
    plain->setCurrentIndex(index);
    QCOMPARE(closed, plain->grab().toImage());
    if (index == 2)
        QVERIFY(!isSolid(inkIn(closed, comboLabelArea(combo))));
}

QTEST_MAIN(TestPopupComboBox)
#include "test_popupcombobox.moc"
