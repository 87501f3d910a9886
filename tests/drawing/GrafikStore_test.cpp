// A diagram without a scale store: the program always has one (the pages
// install theirs), so this only must not crash and must say why.

#include "FigureFixture.h"

#include "ErrorOf.h"
#include "RuntimeError.h"

TEST_F(GrafikTest, WithoutAStoreOnlyAPreviewCanBeMadeAndWhatItStoresFailsWithBoxes)
{
    ScaleStore::install(nullptr);
    EXPECT_EQ(errorOf([] { clsGRAFIK g; }), RuntimeError::objectNotSet().number());

    clsGRAFIK preview(clsGRAFIK::NoDataSet{});
    preview.EOBJEKT(&surface);
    boxes.answer(vb::OK);
    preview.SKALEN();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(title(0), QStringLiteral("Skalen"));
    EXPECT_TRUE(text(0).startsWith(QStringLiteral("VB-Fehler:91\n"))) << text(0).toStdString();
    EXPECT_FALSE(preview.scaled());

    // The load scale can be neither read nor kept: OK goes on to the next
    // step each time, and the unscaled figure reports once that it cannot
    // map the loads.
    boxes.clear();
    clsGRAFIK loads(clsGRAFIK::NoDataSet{});
    loads.EOBJEKT(&surface);
    clsGRAFIK::Loads P(0, 3, 0, 1);
    P(0, 0) = 30;
    for (int i = 0; i < 3; ++i)
        boxes.answer(vb::OK);
    loads.LASTFLAECHEN(series({0, 1}), series({0, 0}), P, 4);
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_EQ(title(0), QStringLiteral("Lastflächen"));
    EXPECT_EQ(title(1), QStringLiteral("Lastflächen"));
    EXPECT_EQ(title(2), QStringLiteral("Koordinatentransformation"));
    EXPECT_TRUE(lines().isEmpty());
}
