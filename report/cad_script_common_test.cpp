// Records of the CAD command scripts and the construction of a sail
// section, on small fixtures with known answers.
#include "report/cad_script_common.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "run/case_input_fixture.hpp"
#include "sails/jib_stations.hpp"
#include "testing/temp_folder.hpp"

namespace brevanto {
namespace {

using testing::TempFolder;

// The records a script of the given body writes to BRV\TEST_AB1.TXT.
template <class Body>
std::vector<std::string> script_records(Body&& body) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "BRV");
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out, folder.path());
  {
    CadScript script(units, kMainScriptUnit, "TEST_", textio::FixedText<3>("AB1"));
    body(script);
  }
  return testing::read_lines(folder.path() / "BRV" / "TEST_AB1.TXT");
}

// Each record is exactly its field: point and value fields in signed
// exponent form with no digit before the point, a negative zero written as
// zero, literals right-justified with their own trailing blanks kept.
TEST(CadScriptRecords, FieldsAreWrittenExactly) {
  const auto records = script_records([](CadScript& s) {
    s.point(Vec3{1.5, -0.25, 10.5});
    s.point(Vec3{0.0, -0.0, 0.0});
    s.value(14.15);
    s.option(cad::kEdgeTolerance, 1e-7 * 15.0);
    s.option(cad::kInteriorTolerance, 1e-7 * 14.15);
    s.commands({cad::kZoom, cad::kExtents, cad::kEcho, cad::kNetworkSurface, cad::kPickA});
  });
  const std::vector<std::string> expected = {
      "+.1500000000E+01,-.2500000000E+00,+.1050000000E+02",
      "+.0000000000E+00,+.0000000000E+00,+.0000000000E+00",
      "+.1415000000E+02",
      "E=0.0000015",
      "I=0.0000014",
      " _Zoom",
      "_Extents  ",
      "_Echo ",
      "_-NetworkSrf ",
      "A=P",
  };
  EXPECT_EQ(records, expected);
}

// The header: the mainsail's product comment comes before the title
// comment, the others' after it; the title fills 70 columns.
TEST(CadScriptRecords, HeaderOrderAndTitleField) {
  const textio::FixedText<70> title("EX1 test title");
  const std::string padded_title = ";EX1 test title" + std::string(56, ' ');
  struct Case {
    const char* sail;
    bool product_first;
  };
  for (const Case& c : {Case{"Mainsail", true}, Case{"Mast", false}}) {
    const auto records = script_records([&](CadScript& s) { s.header(c.sail, title, c.product_first); });
    const std::string product = std::string(";") + c.sail + " created with Brevanto, see https://brevanto.org";
    std::vector<std::string> expected = {"!", padded_title, product, ";", "_noEcho", "_SetRedrawOff"};
    if (c.product_first) std::swap(expected[1], expected[2]);
    EXPECT_EQ(records, expected) << c.sail;
    EXPECT_EQ(records[c.product_first ? 2 : 1].size(), 71u);
  }
}

// Curve and line blocks frame their points.
TEST(CadScriptRecords, CurveAndLineBlocks) {
  const auto records = script_records([](CadScript& s) {
    const Vec3 p[2] = {{1.0, 0.0, 0.0}, {0.0, 2.0, 0.0}};
    s.curve(p);
    s.line(p[0], p[1]);
  });
  const std::string a = "+.1000000000E+01,+.0000000000E+00,+.0000000000E+00";
  const std::string b = "+.0000000000E+00,+.2000000000E+01,+.0000000000E+00";
  const std::vector<std::string> expected = {"_InterpCrv", a, b, "_Enter", "_Lines", a, b, "_Enter"};
  EXPECT_EQ(records, expected);
}

// A chord of 2 m along x in a horizontal station plane: the unit normal is
// +y whatever the length of the plane's normal, so point i lies at
// L + s_i c + k f_i (0, 1, 0); a negative depth puts the camber on -y.
TEST(SailSection, PointsFollowTheProfileAlongTheChordAndNormal) {
  const SectionShapeTables& T = kSectionShapeTables;
  const Vec3 L{1.0, 0.0, 2.0};
  const Vec3 E{3.0, 0.0, 2.0};
  for (double p3 : {1.0, 7.0}) {
    for (double k : {0.3, -0.3}) {
      SectionPoints pts;
      build_section(make_section_frame(L, E, Vec3{0.0, 0.0, p3}), k, naca_section_profile(), pts);
      for (int i = 1; i <= 21; ++i) {
        EXPECT_NEAR(pts[i].x, 1.0 + 2.0 * T.shape_stations[i], 1e-15) << i;
        EXPECT_NEAR(pts[i].y, k * T.camber_profile[i], 1e-15) << i;
        EXPECT_EQ(pts[i].z, 2.0) << i;
      }
      EXPECT_NEAR(pts[8].y, k, 1e-15);  // the NACA-type camber line peaks at row 8
      EXPECT_EQ(pts[21].x, 3.0);
    }
  }
}

// The built-in section shapes: the parabola 4t(1 - t) at its stations (to
// its stored rounding); and the force model's camber lines of the headsail,
// fitted to these tables, follow camber_profile (stations up to 25, within
// 0.03) and column 32 - s of the lowest stations' lines (26..30, within
// 0.02): a column out of place or a mistyped value is far outside.
TEST(SectionShapeTables, AgreeWithTheParabolaAndTheForceModelsCamberLines) {
  const SectionShapeTables& T = kSectionShapeTables;
  for (int i = 1; i <= 21; ++i) {
    const double t = T.shape_stations_p[i];
    EXPECT_NEAR(T.camber_parabola[i], 4.0 * t * (1.0 - t), 1e-7) << i;
  }
  for (int st = 20; st <= 30; ++st) {
    for (int i = 1; i <= 21; ++i) {
      const double t = T.shape_stations[i];
      const bool own = st >= 26;
      const double table = own ? T.jib_export_profiles(i, 32 - st) : T.camber_profile[i];
      EXPECT_NEAR(jib_cut_camber_line(1, st, t), table, own ? 0.02 : 0.03) << "station " << st << ", row " << i;
    }
  }
}

}  // namespace
}  // namespace brevanto
