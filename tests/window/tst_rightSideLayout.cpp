/*
 * Checks RightSideLayout::arrange, which splits the window's right side into text, divider, page
 * preview and an optional picture above the text. It also checks shareForDivider, which turns a
 * divider position back into the share it came from. Each data row gives the side, the dragged
 * share, whether a drawing is shown, and the expected page width and picture height. arrange then
 * checks geometric rules that every row must keep. Every row with a share of -1 expects no page
 * preview.
 */
#include "PreviewDivider.h"
#include "RightSideLayout.h"

#include <QTest>

// The right-hand side's arithmetic: every pane inside the side, none overlapping, and the
// readable widths kept whatever share the divider was dragged to.
class TestRightSideLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrange_data()
    {
        QTest::addColumn<QRect>("side");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<int>("pageWidth"); // 0: no page preview
        QTest::addColumn<int>("pictureHeight");
        // The side starts at x 336, not 0, so that positions are checked away from the origin.
        const QRect side(336, 0, 800, 500);
        QTest::addRow("text alone") << side << -1.0 << false << 0 << 500;
        // Half of the 800 width goes to the page: 400.
        QTest::addRow("page at half") << side << 0.5 << false << 400 << 500;
        // A share of 0.01 would give the page 8 pixels, yet it is expected to keep 200.
        QTest::addRow("page dragged too narrow") << side << 0.01 << false << 200 << 500;
        // A share of 0.99 would squeeze the text. Instead the text keeps 200 beside the divider,
        // and the page takes the rest of the 800.
        QTest::addRow("text dragged too narrow")
            << side << 0.99 << false << 800 - PreviewDivider::kWidth - 200 << 500;
        // In a side 400 wide the page keeps a quarter, 100, even at share 0.
        QTest::addRow("narrow side keeps a quarter")
            << QRect(0, 0, 400, 300) << 0.0 << false << 100 << 300;
        // The picture takes 200 of the 500 height, and the text fills the rest below it.
        QTest::addRow("drawing above the text") << side << -1.0 << true << 0 << 200;
        // On a side only 300 high the picture still gets 160.
        QTest::addRow("short side keeps the picture readable")
            << QRect(0, 0, 800, 300) << -1.0 << true << 0 << 160;
        QTest::addRow("drawing beside the page") << side << 0.5 << true << 400 << 200;
    }

    void arrange()
    {
        QFETCH(QRect, side);
        QFETCH(double, share);
        QFETCH(bool, drawing);
        QFETCH(int, pageWidth);
        QFETCH(int, pictureHeight);
        const RightSideLayout::Places places = RightSideLayout::arrange(side, share, drawing);

        QCOMPARE(places.page.width(), pageWidth);
        QCOMPARE(places.picture.height(), pictureHeight);
        if (pageWidth > 0) {
            // Text, divider and page side by side, filling the side's width.
            QCOMPARE(places.page.right(), side.right());
            // QRect::right() is left() + width() - 1, hence the + 1 when checking that panes touch
            // without overlapping.
            QCOMPARE(places.divider.right() + 1, places.page.left());
            QCOMPARE(places.text.right() + 1, places.divider.left());
            QCOMPARE(places.page.height(), side.height());
        } else {
            QVERIFY(places.page.isEmpty() && places.divider.isEmpty());
            QCOMPARE(places.text.right(), side.right());
        }
        QCOMPARE(places.text.left(), side.left());
        QCOMPARE(places.text.bottom(), side.bottom());
        QCOMPARE(places.picture.left(), side.left());
        // The picture spans only the text's column, never the page's.
        QCOMPARE(places.picture.width(), places.text.width());
        if (drawing)
            QCOMPARE(places.text.top(), places.picture.bottom() + 1);
        else
            QCOMPARE(places.text, places.picture);
    }

    void dividerDraggedGivesItsShareBack()
    {
        const QRect side(336, 0, 800, 500);
        for (const double share : {0.3, 0.5, 0.7}) {
            const auto places = RightSideLayout::arrange(side, share, false);
            // QCOMPARE on doubles is fuzzy, so the share only has to come back up to rounding.
            QCOMPARE(RightSideLayout::shareForDivider(side, places.divider.left()), share);
        }
        // An empty side has no width to measure against and yields 0.
        QCOMPARE(RightSideLayout::shareForDivider(QRect(), 10), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestRightSideLayout)
#include "tst_rightSideLayout.moc"
