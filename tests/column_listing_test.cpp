// The column listings of the last analysis ("PRN" and "CSV" files).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/file_common.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::vector<double> numbers_after(const std::string& line, std::size_t from) {
  std::vector<double> v;
  std::istringstream in(line.substr(from));
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The pump loop of the driver tests, analysed: 32.396 kg/s, 116.837 m3/h,
// junction 2 at 4.4995 bar, pipe drop 2.99945 bar with K 35.1946 (python3:
// the loss laws and the loop equation in double precision).
class ColumnListing : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    folder_ = test_folder();
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    build_pump_loop();
    BRANCHES_TEXT.BRANCH_NAMES(2) = "Return";
    ELEMENTS_TEXT.ELEMENT_NAME(2) = "P-2";
    ELEMENTS.IEL_DATA(1, 2) = 1;
    DESCRIPT.TITLE = "Loop";
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    FILE_OPENED.STORE_FILE_SHORT = "LOOP.VLM";
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1);
  }
  std::string folder_;
};

TEST_F(ColumnListing, PrintedListingInBarAndCubicMetresPerHour) {
  DATES.ETAD = " 5-Jan-2008";
  DATES.EMIT = "14:03:59";
  PRINT_DATA();
  std::vector<std::string> prn = lines_of(read_whole_file(folder_ + "/loop.PRN"));
  ASSERT_GE(prn.size(), 22u);
  EXPECT_EQ(prn[0], "    Velmor Version 1.1 - Pipe Flow Analysis");
  EXPECT_EQ(prn[1], "    Date:  5-Jan-2008 Time: 14:03:59 File Name:LOOP.VLM" + std::string(32, ' '));
  EXPECT_EQ(prn[2], "  Loop" + std::string(76, ' '));
  EXPECT_EQ(prn[3], "");
  // Ten description lines, a blank line, the heading.
  EXPECT_EQ(prn[14], "");
  EXPECT_EQ(prn[15],
            " ------------------- Branch ------------------ Diameter  Rough   Dens   k.Visc "
            "     Flow   Node Pressure Node Pressure Pr change");
  EXPECT_EQ(prn[16],
            "  No.                 Name                        mm      [-]   kg/m^3    cSt  "
            "     m^3/h   Strt   bar    end    bar      bar");
  // Branch 1, the pump and its element row, then branch 2 and its pipe.
  EXPECT_EQ(prn[17].substr(0, 6), "    1 ");
  std::vector<double> b1 = numbers_after(prn[17], 47);
  ASSERT_EQ(b1.size(), 10u) << prn[17];
  EXPECT_NEAR(b1[0], 100.0, 1e-9);
  EXPECT_NEAR(b1[4], 116.84, 0.011);
  EXPECT_NEAR(b1[6], 1.5, 1e-9);
  EXPECT_NEAR(b1[8], 4.499, 0.0011);
  EXPECT_NEAR(b1[9], -2.999, 0.0011);
  EXPECT_EQ(prn[18].substr(0, 22), "  Centrifugal pump    ");
  EXPECT_EQ(prn[19].substr(0, 47), "    2 Return" + std::string(35, ' '));
  EXPECT_EQ(prn[20].substr(0, 39), "  Pipe                 P-2             ");
  std::vector<double> pipe = numbers_after(prn[20], 39);
  ASSERT_EQ(pipe.size(), 4u) << prn[20];
  EXPECT_NEAR(pipe[0], 2.99945, 0.0002);
  EXPECT_NEAR(pipe[1], 35.1946, 0.002);
  EXPECT_NEAR(pipe[2], 0.0, 1e-9);    // EL_DATA(1)
  EXPECT_NEAR(pipe[3], 200.0, 1e-9);  // EL_DATA(2)
  // pi / 4 x 0.1^2 x 200 m of pipe.
  ASSERT_NE(prn[21].find("Pipe volume = "), std::string::npos) << prn[21];
  EXPECT_NEAR(std::atof(prn[21].substr(prn[21].find('=') + 1).c_str()), 1.5707963, 1e-5);
}

// A listing that cannot be written (a folder stands where it would go) is
// said in a message, so that an earlier run's file is not taken for this
// one's; the other listing is still written.
// The listing names the file by the name's own bytes (UTF-8), upper-cased,
// padded to 40 letters.
TEST_F(ColumnListing, TheListingNamesTheFileByItsOwnBytes) {
  DATES.ETAD = " 5-Jan-2008";
  DATES.EMIT = "14:03:59";
  FILE_TO_OPEN.STORE_FILE = folder_ + "/x-\u0416.vlm";
  SET_BANNER_FROM_FILE();
  PRINT_DATA();
  std::vector<std::string> prn = lines_of(read_whole_file(folder_ + "/x-\u0416.PRN"));
  ASSERT_GE(prn.size(), 2u);
  EXPECT_EQ(prn[1], "    Date:  5-Jan-2008 Time: 14:03:59 File Name:X-\u0416.VLM" + std::string(33, ' '));
}

TEST_F(ColumnListing, ListingThatCannotBeWrittenIsSaid) {
  std::filesystem::create_directory(folder_ + "/loop.PRN");
  gui_test::answer("File write error", [](gui_test::Window& w) { w.press("OK"); });
  PRINT_DATA();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_TRUE(gui_test::problems().empty());
  EXPECT_FALSE(read_whole_file(folder_ + "/loop.CSV").empty());
}

TEST_F(ColumnListing, SpreadsheetListing) {
  PRINT_DATA();
  std::vector<std::string> csv = lines_of(read_whole_file(folder_ + "/loop.CSV"));
  ASSERT_EQ(csv.size(), 1u + 4u + 1u + 4u) << read_whole_file(folder_ + "/loop.CSV");
  EXPECT_EQ(csv[0], "\"Branch no    1 " + std::string(40, ' ') + "\"");
  EXPECT_EQ(csv[1].substr(0, 14), "\"CPUMP\", 0, 0,");
  EXPECT_EQ(csv[5], "\"Branch no    2 Return" + std::string(34, ' ') + "\"");
  // Kind, two integer fields, then density, viscosity, |flow| m3/h,
  // diameter, 0, roughness and pipe length, two to a line after the first.
  EXPECT_EQ(csv[6], "\"PIPE\", 0, 0, 998.2000,   1.0040");
  EXPECT_EQ(csv[7].substr(0, 1), ",");
  EXPECT_EQ(csv[7].substr(10), ", 100.0000");
  EXPECT_NEAR(std::atof(csv[7].substr(1, 9).c_str()), 116.8373, 0.012);
  EXPECT_EQ(csv[8], ",   0.0000,   0.0460");
  // The literal before the next field still comes out after the last value.
  EXPECT_EQ(csv[9], ", 200.0000,");
}

TEST_F(ColumnListing, KilopascalsAndLitresPerMinute) {
  DRAWING_TOOLS.IPASCAL = 1;
  DRAWING_TOOLS.IBAR = 0;
  DRAWING_TOOLS.IM3_PER_HR = 0;
  DRAWING_TOOLS.ILITRE_PER_MIN = 1;
  PRINT_DATA();
  std::vector<std::string> prn = lines_of(read_whole_file(folder_ + "/loop.PRN"));
  ASSERT_GE(prn.size(), 17u);
  // No blank line before this heading; four blanks before "Flow".
  EXPECT_EQ(prn[14],
            " ------------------- Branch ------------------ Diameter  Rough   Dens   k.Visc "
            "    Flow   Node Pressure Node Pressure Pr change");
  EXPECT_EQ(prn[15],
            "  No.                 Name                        mm      [-]   kg/m^3    cSt  "
            "  lit/min   Strt   kPa    end    kPa      kPa");
  std::vector<double> b1 = numbers_after(prn[16], 47);
  ASSERT_EQ(b1.size(), 10u) << prn[16];
  EXPECT_NEAR(b1[4], 116.8373 * 1000.0 / 60.0, 0.2);  // lit/min
  EXPECT_NEAR(b1[6], 150.0, 1e-9);                    // kPa
  EXPECT_NEAR(b1[8], 449.95, 0.011);
}

}  // namespace
