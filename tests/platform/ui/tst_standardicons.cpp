// The style's standard icons, made once per application style.
#include "StandardIcons.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

using namespace korva::ui;

class StandardIconsTest : public QObject {
    Q_OBJECT

private slots:
    void sameIconUntilTheStyleChanges();
    void aWidgetsOwnStyleIsAskedItself();
};

// The icon asked for twice is the one made the first time, as the style draws it; once
// the application has another style, it is made again by that style.
void StandardIconsTest::sameIconUntilTheStyleChanges()
{
    QWidget widget;
    const QIcon first = StandardIcons::of(widget, QStyle::SP_DialogApplyButton);
    QVERIFY(!first.isNull());
    QCOMPARE(StandardIcons::of(widget, QStyle::SP_DialogApplyButton).cacheKey(), first.cacheKey());
    QVERIFY(StandardIcons::of(widget, QStyle::SP_DialogCancelButton).cacheKey() != first.cacheKey());
    const QSize size(16, 16);
    QCOMPARE(first.pixmap(size).toImage(), widget.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(size).toImage());

    const QPointer<QStyle> before = QApplication::style();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(before.isNull()); // the application deletes the style it had
    const QIcon again = StandardIcons::of(widget, QStyle::SP_DialogApplyButton);
    QVERIFY(again.cacheKey() != first.cacheKey());
    QCOMPARE(again.pixmap(size).toImage(), widget.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(size).toImage());
}

void StandardIconsTest::aWidgetsOwnStyleIsAskedItself()
{
    QWidget widget;
    std::unique_ptr<QStyle> own(QStyleFactory::create(QStringLiteral("Windows")));
    widget.setStyle(own.get());
    const QIcon icon = StandardIcons::of(widget, QStyle::SP_BrowserReload);
    QVERIFY(!icon.isNull());
    QVERIFY(StandardIcons::of(widget, QStyle::SP_BrowserReload).cacheKey() != icon.cacheKey());
    widget.setStyle(nullptr);
}

QTEST_MAIN(StandardIconsTest)
#include "tst_standardicons.moc"
