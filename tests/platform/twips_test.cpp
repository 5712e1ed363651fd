// Twips to pixels and back at a logical DPI.
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(Twips, ToPixels)
{
    const struct {
        int twips;
        qreal dpi;
        int pixels;
    } cases[] = {
        {1440, 96, 96}, {15, 96, 1}, {7, 96, 0}, {8, 96, 1}, {2970, 96, 198}, {1035, 96, 69}, {-15, 96, -1},
        {1440, 120, 120}, {12, 120, 1}, {2970, 120, 248}, {1035, 120, 86}, {0, 120, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Twips::ToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
}

TEST(Twips, RoundTripsAt96And120Dpi)
{
    for (const qreal dpi : {96.0, 120.0}) {
        const int twipsPerPixel = qRound(Twips::kPerInch / dpi);
        for (int pixels = -50; pixels <= 2000; ++pixels)
            ASSERT_EQ(Twips::ToPixels(Twips::FromPixels(pixels, dpi), dpi), pixels) << pixels << " px at " << dpi;
        // Twips land on the nearest pixel: back within half a pixel.
        for (int twips = -100; twips <= 20000; ++twips)
            ASSERT_LE(std::abs(Twips::FromPixels(Twips::ToPixels(twips, dpi), dpi) - twips), twipsPerPixel / 2)
                << twips << " twips at " << dpi;
    }
}

TEST(Twips, RectanglesUseEachAxisDpi)
{
    // The status table docked beside a browser 3000 twips wide, in a 12000 x 8000 area.
    EXPECT_EQ(Twips::ToPixels(QRect(3000, 0, 9000, 8000), 96, 120), QRect(200, 0, 600, 667));
    EXPECT_EQ(Twips::FromPixels(QRect(200, 0, 600, 667), 96, 120), QRect(3000, 0, 9000, 8004));
}

TEST(Twips, ScreenConversionsUseThePrimaryScreensLogicalDpi)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Twips::ToPixelsX(14400), qRound(screen->logicalDotsPerInchX() * 10));
    EXPECT_EQ(Twips::ToPixelsY(14400), qRound(screen->logicalDotsPerInchY() * 10));
}

}  // namespace
