// Where an assistant stands and where its balloon goes: plain geometry.
#include "speech/Placement.h"
#include "support/TestMain.h"

#include <QTest>
#include <vector>

using namespace ql;

using Boxes = std::vector<Box>;
// These declarations let the types serve as QTest data columns for QFETCH and QTEST.
Q_DECLARE_METATYPE(ql::Box)
Q_DECLARE_METATYPE(ql::Spot)
Q_DECLARE_METATYPE(ql::Extent)
Q_DECLARE_METATYPE(ql::BalloonSide)
Q_DECLARE_METATYPE(Boxes)

namespace ql {
// Defined in namespace ql so QCOMPARE finds them by argument-dependent lookup and prints readable
// values when a comparison fails.
char* toString(const Spot& s)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(s.x).arg(s.y));
}
char* toString(const Box& b)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3 x %4)").arg(b.x).arg(b.y).arg(b.width).arg(b.height));
}
} // namespace ql

namespace {

// Every placeAssistant case uses this screen, and so does the on-screen check after it.
const Box kScreen{0, 0, 1280, 1024};
const Extent kFigure{128, 128};
// A figure of 128 x 128 at (x, y) has its head at y + 28 and its middle at
// x + 63, so a balloon of 200 x 100 stands at (x - 37, y - 88) above it and at
// (x - 37, y + 144) below it.
const Extent kBalloon{200, 100};

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void boxes();
    void placeBalloon_data();
    void placeBalloon();
    void placeAssistant_data();
    void placeAssistant();
    void placeAssistantWithoutScreen();
};

void TestPlacement::boxes()
{
    const Box a{10, 10, 20, 20};
    // (29, 29) lies inside a, which spans x and y from 10 up to but not including 30.
    QVERIFY(a.intersects(Box{29, 29, 5, 5}));
    QVERIFY(!a.intersects(Box{30, 10, 5, 5})); // touching is not covering
    QVERIFY(!a.intersects(Box{10, 30, 5, 5}));
    // A box of zero width overlaps nothing.
    QVERIFY(!a.intersects(Box{15, 15, 0, 5}));
    QVERIFY(a.contains(Box{10, 10, 20, 20}));
    QVERIFY(!a.contains(Box{10, 10, 21, 20}));
    // An empty box is not contained, even when it lies inside.
    QVERIFY(!a.contains(Box{12, 12, 0, 0}));
    // Each side grows by 3: the corner moves from 10 to 7, and the size from 20 to 20 + 6 = 26.
    QCOMPARE(a.grownBy(3), (Box{7, 7, 26, 26}));
}

void TestPlacement::placeBalloon_data()
{
    QTest::addColumn<Box>("figure");
    QTest::addColumn<BalloonSide>("preferred");
    QTest::addColumn<Box>("screen");
    QTest::addColumn<Box>("balloon");
    QTest::addColumn<BalloonSide>("side");
    QTest::addColumn<Spot>("tip");
    const auto above = BalloonSide::Above;
    const auto below = BalloonSide::Below;
    // For a figure at (100, 200) the balloon stands at (100 - 37, 200 - 88) = (63, 112). In every
    // row the tip's x is the figure's middle, 100 + 63 = 163.
    QTest::newRow("above the head") << Box{100, 200, 128, 128} << above << kScreen << Box{63, 112, 200, 100}
                                    << above << Spot{163, 230};
    // Above would put the balloon at y 50 - 88 = -38, off the screen, so it goes below at 50 + 144
    // = 194.
    QTest::newRow("no room above: below the feet")
        << Box{100, 50, 128, 128} << above << kScreen << Box{63, 194, 200, 100} << below << Spot{163, 173};
    // Below would reach 194 + 100 = 294, past the screen's height of 250, so the balloon stays
    // above, off the top.
    QTest::newRow("no room either way: stays above")
        << Box{100, 50, 128, 128} << above << Box{0, 0, 1280, 250} << Box{63, -38, 200, 100} << above
        << Spot{163, 80};
    QTest::newRow("below as asked") << Box{100, 200, 128, 128} << below << kScreen << Box{63, 344, 200, 100}
                                    << below << Spot{163, 323};
    // Below would run from 944 to 1044, past 1024, so the balloon goes above at 800 - 88 = 712.
    QTest::newRow("no room below: above the head")
        << Box{100, 800, 128, 128} << below << kScreen << Box{63, 712, 200, 100} << above << Spot{163, 830};
    // The balloon's x of -37 is clamped to 0, but the tip stays over the figure at 63.
    QTest::newRow("left edge: shifted onto the screen")
        << Box{0, 300, 128, 128} << above << kScreen << Box{0, 212, 200, 100} << above << Spot{63, 330};
    // 1163 + 200 would pass 1280, so the balloon moves left to 1080, and the tip stays at 1263.
    QTest::newRow("right edge: shifted onto the screen")
        << Box{1200, 300, 128, 128} << above << kScreen << Box{1080, 212, 200, 100} << above << Spot{1263, 330};
    // This screen spans x from 1280 to 2304, so the balloon at 1363 fits there unchanged.
    QTest::newRow("screen elsewhere") << Box{1400, 300, 128, 128} << above << Box{1280, 0, 1024, 768}
                                      << Box{1363, 212, 200, 100} << above << Spot{1463, 330};
    // An empty screen box means no shifting at all: (-50 - 37, 10 - 88) = (-87, -78).
    QTest::newRow("no screen: as it falls") << Box{-50, 10, 128, 128} << above << Box{} << Box{-87, -78, 200, 100}
                                            << above << Spot{13, 40};
}

void TestPlacement::placeBalloon()
{
    QFETCH(Box, figure);
    QFETCH(BalloonSide, preferred);
    QFETCH(Box, screen);
    const BalloonPlace got = ql::placeBalloon(figure, kBalloon, preferred, screen);
    QTEST(got.box, "balloon");
    QTEST(got.side, "side");
    QTEST(got.tip, "tip");
}

void TestPlacement::placeAssistant_data()
{
    QTest::addColumn<Spot>("preferred");
    QTest::addColumn<Extent>("balloon");
    QTest::addColumn<Box>("window");
    QTest::addColumn<Boxes>("controls");
    QTest::addColumn<Boxes>("others");
    QTest::addColumn<bool>("otherAsLaidOut");
    QTest::addColumn<int>("margin");
    QTest::addColumn<Spot>("expected");
    QTest::addColumn<bool>("free");
    // An empty extent means no balloon.
    const Extent none{};
    const Box window{100, 100, 800, 600};

    QTest::newRow("free place kept") << Spot{500, 400} << none << window << Boxes{{100, 100, 50, 20}} << Boxes{}
                                     << false << 0 << Spot{500, 400} << true;
    QTest::newRow("free place with its balloon kept")
        << Spot{500, 400} << kBalloon << window << Boxes{{100, 100, 50, 20}, {500, 528, 80, 20}} << Boxes{} << false << 0
        << Spot{500, 400} << true;
    QTest::newRow("above the screen: down onto it")
        << Spot{500, -40} << none << window << Boxes{} << Boxes{} << false << 0 << Spot{500, 0} << true;
    // 1200 is clamped to 1280 - 128 = 1152.
    QTest::newRow("past the right edge: back onto the screen")
        << Spot{1200, 400} << none << window << Boxes{} << Boxes{} << false << 0 << Spot{1152, 400} << true;
    QTest::newRow("on a control: the nearest side of it")
        << Spot{500, 400} << none << window << Boxes{{520, 450, 200, 30}} << Boxes{} << false << 0 << Spot{500, 322}
        << true;
    QTest::newRow("margin kept around the control")
        << Spot{500, 400} << none << window << Boxes{{520, 450, 200, 30}} << Boxes{} << false << 4 << Spot{500, 318}
        << true;
    QTest::newRow("between two controls: the gap that fits")
        << Spot{500, 400} << none << window << Boxes{{300, 300, 600, 130}, {300, 600, 600, 40}} << Boxes{} << false << 0
        << Spot{500, 430} << true;
    QTest::newRow("gap too narrow: past the controls")
        << Spot{500, 400} << none << window << Boxes{{300, 300, 600, 120}, {300, 500, 600, 40}} << Boxes{} << false << 0
        << Spot{500, 540} << true;
    QTest::newRow("balloon on a control: the figure steps down")
        << Spot{500, 400} << kBalloon << window << Boxes{{600, 300, 100, 20}} << Boxes{} << false << 0 << Spot{500, 408}
        << true;
    QTest::newRow("the other assistant's place is taken")
        << Spot{520, 400} << none << window << Boxes{} << Boxes{{500, 400, 128, 128}} << false << 0 << Spot{628, 400}
        << true;
    QTest::newRow("the other assistant's balloon is taken")
        << Spot{520, 400} << none << window << Boxes{} << Boxes{{500, 400, 128, 128}, {463, 312, 200, 100}} << false << 0
        << Spot{628, 412} << true;
    QTest::newRow("side by side as laid out: place kept")
        << Spot{622, 400} << kBalloon << window << Boxes{} << Boxes{{500, 400, 128, 128}, {463, 312, 200, 100}}
        << true << 0 << Spot{622, 400} << true;
    QTest::newRow("as laid out, but moved off a control: clear of the other")
        << Spot{622, 400} << none << window << Boxes{{600, 380, 200, 40}} << Boxes{{500, 400, 128, 128}} << true
        << 0 << Spot{628, 420} << true;
    QTest::newRow("room left on the window beats a nearer place beside it")
        << Spot{300, 150} << none << Box{100, 100, 400, 400} << Boxes{{100, 100, 400, 280}} << Boxes{} << false << 0
        << Spot{300, 380} << true;
    QTest::newRow("wanted beside the window: the nearest place, wherever")
        << Spot{300, 20} << none << Box{100, 100, 400, 400} << Boxes{{350, 60, 100, 40}} << Boxes{} << false << 0
        << Spot{222, 20} << true;
    QTest::newRow("window full of controls: beside the window")
        << Spot{300, 200} << none << Box{100, 100, 400, 300} << Boxes{{100, 100, 400, 300}} << Boxes{} << false << 0
        << Spot{500, 200} << true;
    QTest::newRow("near the top: balloon below, place kept")
        << Spot{500, 20} << kBalloon << window << Boxes{} << Boxes{} << false << 0 << Spot{500, 20} << true;
    QTest::newRow("near the top: balloon below clears a control")
        << Spot{500, 20} << kBalloon << window << Boxes{{650, 170, 20, 20}} << Boxes{} << false << 0 << Spot{487, 20}
        << true;
    QTest::newRow("left edge: balloon shifted, place kept")
        << Spot{0, 400} << kBalloon << window << Boxes{} << Boxes{} << false << 0 << Spot{0, 400} << true;
    QTest::newRow("nowhere free: least covered on the screen")
        << Spot{500, -50} << none << window << Boxes{{0, 0, 1280, 1024}} << Boxes{} << false << 0 << Spot{500, 0} << false;
    QTest::newRow("nowhere free: partly covered beats fully covered")
        << Spot{500, 400} << none << window << Boxes{{0, 0, 1280, 1000}} << Boxes{} << false << 0 << Spot{500, 896}
        << false;
}

void TestPlacement::placeAssistant()
{
    QFETCH(Spot, preferred);
    QFETCH(Extent, balloon);
    QFETCH(Box, window);
    QFETCH(Boxes, controls);
    QFETCH(Boxes, others);
    QFETCH(bool, otherAsLaidOut);
    QFETCH(int, margin);
    QFETCH(Spot, expected);
    QFETCH(bool, free);

    StandingQuery q;
    q.preferred = preferred;
    q.character = kFigure;
    q.balloon = balloon;
    q.screen = kScreen;
    q.window = window;
    q.controls = controls;
    q.others = others;
    q.otherAsLaidOut = otherAsLaidOut;
    q.margin = margin;
    const Spot got = ql::placeAssistant(q);
    QCOMPARE(got, expected);

    // Wherever it lands, figure and balloon are on the screen, and a free place
    // covers nothing.
    const Footprint f = footprintAt(q, got);
    QVERIFY(kScreen.contains(f.figure));
    QVERIFY(balloon.empty() || kScreen.contains(f.balloon));
    if (free) {
        // When the layout is accepted and the place was kept, controls are checked a second time
        // instead of the other assistant's boxes, whose overlap is allowed.
        for (const Boxes* list : {&controls, otherAsLaidOut && got == preferred ? &controls : &others})
            for (const Box& b : *list) {
                // Each box is grown by the margin, so a margin's gap counts as covering.
                QVERIFY2(!f.figure.intersects(b.grownBy(margin)), toString(b));
                QVERIFY2(!f.balloon.intersects(b.grownBy(margin)), toString(b));
            }
    }
}

void TestPlacement::placeAssistantWithoutScreen()
{
    // No screen or window is set, so an off-screen preferred place is kept as given.
    StandingQuery q;
    q.preferred = {-300, -300};
    q.character = kFigure;
    QCOMPARE(ql::placeAssistant(q), (Spot{-300, -300}));
    q.controls = {{-250, -250, 10, 10}};
    // The control spans -250 to -240. Down to y -240 would also move 60, and the result shows
    // right was chosen.
    QCOMPARE(ql::placeAssistant(q), (Spot{-240, -300})); // right by 60: the nearest way off the control
}

QL_CORE_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
