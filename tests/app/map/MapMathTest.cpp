/*
 * Checks the map's arithmetic against known places and values: converting coordinates to world
 * pixels and tiles, measuring distances, rounding metres, deciding on arrival and reading
 * coordinates from text. The parts build on each other: a text gives a point, the ruler gives its
 * distance, and the rounded distance decides the arrival. The functions are called directly with
 * plain values, without a map or a screen.
 */
#include "app/map/MapMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace omb::map {
namespace {

TEST(WebMercator, TilesOfKnownPlaces) {
    struct Case {
        const char* name;
        GeoPoint point;
        int zoom;
        TileId tile;
    };
    // At zoom 1 the point (0, 0) lies on the inner corner, and the tile to the south-east owns it.
    // Longitude 180 at zoom 2 would be column 4, but the columns end at 3, so it is held there.
    const Case cases[] = {
        {"whole world", {43.2573, -2.9241}, 0, {0, 0, 0}},
        {"Chicago z3 (published example)", {41.85, -87.65}, 3, {3, 2, 2}},
        {"Chicago z10", {41.85, -87.65}, 10, {10, 262, 380}},
        {"Null Island sits on the corner of four tiles", {0.0, 0.0}, 1, {1, 1, 1}},
        {"Bilbao old town z16", {43.2567294, -2.92413899999997}, 16, {16, 32235, 24017}},
        {"north of the square world clamps", {89.9, 10.0}, 4, {4, 8, 0}},
        {"the antimeridian stays in the world", {-33.9, 180.0}, 2, {2, 3, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(TileFor(c.point, c.zoom), c.tile) << c.name;
}

TEST(WebMercator, WorldPixelsMatchThePublishedExampleAndGoBack) {
    const WorldPixel p = ToWorld({41.85, -87.65}, 0);
    // At zoom 0 the world is 256 pixels wide: (180 − 87.65) / 360 × 256 = 65.67.
    EXPECT_NEAR(p.x, 65.67, 0.01);
    EXPECT_NEAR(p.y, 95.17, 0.01);
    for (const GeoPoint g : {GeoPoint{43.2567294, -2.924139}, GeoPoint{-33.8688, 151.2093}, GeoPoint{0, 0}}) {
        // The zoom of 17.3 shows that world pixels also work between whole zoom levels. Both
        // directions must use the same zoom for the point to come back.
        const GeoPoint back = FromWorld(ToWorld(g, 17.3), 17.3);
        EXPECT_NEAR(back.latitud, g.latitud, 1e-9);
        EXPECT_NEAR(back.longitud, g.longitud, 1e-9);
    }
}

TEST(WebMercator, TileNumbersWrapEastWestButNotNorthSouth) {
    // Zoom 2 has four columns, so −1 becomes 3 and 5 becomes 1. Rows do not wrap: row 4 and row −1
    // have no tile, and the result is empty.
    EXPECT_EQ(Normalised({2, -1, 1}), (TileId{2, 3, 1}));
    EXPECT_EQ(Normalised({2, 5, 1}), (TileId{2, 1, 1}));
    EXPECT_FALSE(Normalised({2, 0, 4}).has_value());
    EXPECT_FALSE(Normalised({2, 0, -1}).has_value());
    EXPECT_FALSE(Normalised({kMaxZoom + 1, 0, 0}).has_value());
}

// Lengths of one degree on the WGS84 ellipsoid (geodesy tables): a 0.01-degree step measured by the
// ruler set up at that latitude must be within 0.5 % of a hundredth of them.
TEST(Ruler, DegreeLengthsOfTheEllipsoidWithinHalfAPercent) {
    struct Case {
        double latitude;
        double degreeLatitude;   // metres
        double degreeLongitude;  // metres
    };
    const Case cases[] = {
        {0.0, 110574.0, 111320.0}, {15.0, 110649.0, 107551.0}, {30.0, 110852.0, 96486.0},
        {45.0, 111132.0, 78847.0}, {60.0, 111412.0, 55800.0},
    };
    for (const auto& c : cases) {
        const Ruler ruler(c.latitude);
        // The step north is centred on the latitude the ruler was set up for, so both halves lie
        // equally far from it.
        const double north = ruler.Distance({c.latitude - 0.005, 10.0}, {c.latitude + 0.005, 10.0});
        const double east = ruler.Distance({c.latitude, 10.0}, {c.latitude, 10.01});
        // At 45° a hundredth of a degree north is 1111.32 m, and the ruler may be off by about 5.6
        // m.
        EXPECT_NEAR(north, c.degreeLatitude / 100.0, c.degreeLatitude / 100.0 * 0.005) << c.latitude;
        EXPECT_NEAR(east, c.degreeLongitude / 100.0, c.degreeLongitude / 100.0 * 0.005) << c.latitude;
    }
}

TEST(Ruler, CityDistanceAgreesWithTheGreatCircle) {
    // Across Bilbao (about 1.9 km on a slant): the sphere and the ellipsoid differ by well under 0.5 %.
    const GeoPoint plaza{43.2567294, -2.924139}, guggenheim{43.2686, -2.9340};
    // The ruler is set up at a latitude between the two points and serves for the whole distance.
    // The result is compared with the separate great-circle function.
    const double ruler = Ruler(43.2573).Distance(plaza, guggenheim);
    const double sphere = DistanceMetres(plaza, guggenheim);
    EXPECT_NEAR(ruler, sphere, sphere * 0.005);
    EXPECT_GT(ruler, 1400.0);
    EXPECT_EQ(Ruler(43.0).Distance(plaza, plaza), 0.0);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // 12.5 goes down to 12 and 13.5 up to 14. Rounding halves up would give 13 for the first and 1
    // for 0.5.
    const std::pair<double, double> cases[] = {{12.5, 12}, {13.5, 14}, {24.6, 25}, {24.4, 24}, {0.5, 0},
                                               {0.49, 0},  {1.5, 2},   {2.5, 2},   {7.0, 7}};
    for (const auto& [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Arrival, OnlyWhenShownMeasuredAndStrictlyInsideTheRadius) {
    struct Case {
        bool shown;
        double metres;
        int radius;
        bool arrived;
    };
    // The distance is rounded before it is compared: 24.6 m becomes 25, which is not below a
    // radius of 25, while 24.4 m becomes 24 and counts. A distance of 0 stands for no measurement
    // and never counts as arrived.
    const Case cases[] = {
        {true, RoundHalfEven(24.6), 25, false},
        {true, RoundHalfEven(24.4), 25, true},
        {true, 25, 25, false},
        {true, 0, 25, false},  // not measured yet
        {false, 3, 25, false},
        {true, 39, 40, true},
        {true, 1, 25, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HaLlegado(c.shown, c.metres, c.radius), c.arrived) << c.shown << " " << c.metres << " " << c.radius;
}

TEST(CoordinateText, LatitudeCommaLongitudeWithDotDecimals) {
    // Spaces around either number are ignored.
    const auto ok = ParseLatLng(u"  43.2567294 ,   -2.92413899999997 ");
    ASSERT_TRUE(ok.has_value());
    EXPECT_DOUBLE_EQ(ok->latitud, 43.2567294);
    EXPECT_DOUBLE_EQ(ok->longitud, -2.92413899999997);
    // A decimal comma gives too many parts, and a semicolon or a lone space does not separate the
    // numbers. Text left over after a number and a latitude beyond 90 are refused too, so a
    // half-readable text never yields a point.
    for (const char16_t* bad : {u"", u"43,25, -2,92", u"43.25", u"43.25; -2.9", u"abc, def", u"43.25,", u"95.0, 2.0",
                                u"43.25, -2.9x", u"43.25 -2.9"})
        EXPECT_FALSE(ParseLatLng(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

}  // namespace
}  // namespace omb::map
