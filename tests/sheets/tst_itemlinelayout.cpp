// Where an item line of the sheet report prints, by level and kind: the icon and the
// description 3 mm further right per level, smaller type below the top level, and a
// description that never reaches into the next column, however deep the tree.
#include "ItemLineLayout.h"
#include "ItemTreeLayout.h"

#include <QTest>

using korva::sheets::ItemLineLayout;

// The data function lists a level and kind with the geometry expected for them, and lineByLevel()
// asks ItemLineLayout::of() once per row and compares each value.
class ItemLineLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void lineByLevel_data();
    void lineByLevel();
};

void ItemLineLayoutTest::lineByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("image");
    QTest::addColumn<double>("imageLeft");
    QTest::addColumn<double>("descriptionLeft");
    QTest::addColumn<double>("descriptionWidth");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("top");
    using namespace korva::sheets;
    // Left plus width gives 116.946 in every row, 8 + 108.946 here and 26 + 90.946 at level 7, so
    // the right edge stays put and indenting narrows the description.
    QTest::newRow("level 1, material") << 1 << "M" << int(ImageMaterial) << 3.0 << 8.0 << 108.946 << 8.0 << 0.0;
    QTest::newRow("level 2, component") << 2 << "C" << int(ImageComponente) << 6.0 << 11.0 << 105.946 << 7.0 << 1.0;
    QTest::newRow("level 3, group") << 3 << "G" << int(ImageGrupo) << 9.0 << 14.0 << 102.946 << 6.0 << 1.0;
    QTest::newRow("level 7") << 7 << "M" << int(ImageMaterial) << 21.0 << 26.0 << 90.946 << 6.0 << 1.0;
    // The description still has 21.946 mm here, just over the 20 mm minimum, so the full indent of
    // 90 and 95 holds.
    QTest::newRow("level 30, still indented") << 30 << "C" << int(ImageComponente) << 90.0 << 95.0 << 21.946 << 6.0 << 1.0;
    // Level 40 asks for 120 and 125, beyond the edge at 116.946. The description is pulled back to
    // 96.946, leaving 20 mm, and the icon moves along to stay 5 mm to its left.
    QTest::newRow("level 40, kept 20 mm before the next column")
        << 40 << "C" << int(ImageComponente) << 91.946 << 96.946 << 20.0 << 6.0 << 1.0;
    QTest::newRow("unknown kind, no icon") << 1 << "X" << -1 << 3.0 << 8.0 << 108.946 << 8.0 << 0.0;
}

void ItemLineLayoutTest::lineByLevel()
{
    QFETCH(int, level);
    QFETCH(QString, tipo);
    QFETCH(int, image);
    QFETCH(double, imageLeft);
    QFETCH(double, descriptionLeft);
    QFETCH(double, descriptionWidth);
    QFETCH(double, fontSize);
    QFETCH(double, top);

    const ItemLineLayout line = ItemLineLayout::of(level, tipo, level * 3.0, level * 3.0 + 5);

    QCOMPARE(line.image, image);
    QCOMPARE(line.imageLeft, imageLeft);
    QCOMPARE(line.descriptionLeft, descriptionLeft);
    QCOMPARE(line.descriptionWidth, descriptionWidth);
    QCOMPARE(line.fontSize, fontSize);
    QCOMPARE(line.top, top);
    // The tolerance absorbs floating-point rounding in the sum, which can land a hair above the
    // edge.
    QVERIFY(line.descriptionLeft + line.descriptionWidth <= ItemLineLayout::quantityLeft + 1e-9);
}

QTEST_GUILESS_MAIN(ItemLineLayoutTest)
#include "tst_itemlinelayout.moc"
