// scenario_tool plot, end to end through the built tool, on a small
// scenario written by the library's output stage.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <regex>

#include "platform/files.h"
#include "plot/picture_checks.h"
#include "plot/small_scenario.h"
#include "plot/svg_document.h"
#include "support/temp_dir.h"

namespace {

using plot_test::numbers_in;
using plot_test::run_tool;
using plot_test::SvgDocument;
using testing_support::TempDir;

constexpr const char* kPlanLabels = "//s:g[@id='plan']//s:text[@class='station-label']";
constexpr const char* kProfileLabels = "//s:g[@id='profile']//s:text[@class='station-label']";

class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override { expected_ = plot_test::write_small_scenario(folder_.path()); }

  TempDir folder_;
  plot_test::SmallScenario expected_;
};

TEST_F(PlotCommand, DrawsPlanAndProfileIntoTheDefaultFile) {
  const auto run = run_tool({"plot", folder_.path()});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_NE(run.standard_output.find("Prova_T1.svg"), std::string::npos) << run.standard_output;
  const SvgDocument svg(folder_.read("Prova_T1.svg"));
  ASSERT_TRUE(svg.well_formed()) << svg.parse_error();

  EXPECT_EQ(svg.values(kPlanLabels), expected_.station_names);
  EXPECT_EQ(svg.values(kProfileLabels), expected_.station_names);
  EXPECT_EQ(svg.count("//s:g[@id='plan']//s:circle[@class='station-mark']"), expected_.station_names.size());
  EXPECT_EQ(svg.count("//s:g[@id='plan']//s:circle[@class='signal-mark']"), expected_.signals);
  EXPECT_EQ(svg.count("//s:g[@id='plan']//s:path[@class='tunnel']"), expected_.tunnels);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:line[@class='station-line']"), expected_.station_names.size());
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:line[@class='signal-tick']"), expected_.signals);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:rect[@class='tunnel-band']"), expected_.tunnels);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:rect[@class='slowdown-band']"), 1u);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:path[@class='slowdown-mark']"), 2u);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:path[@class='lowering-point']"), 1u);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:path[@class='height-profile']"), 1u);
  EXPECT_EQ(svg.count("//s:g[@id='profile']//s:path[@class='speed-limit']"), 1u);
  EXPECT_EQ(svg.count("//s:text[@class='note']"), 0u);
}

// The track up to the line's end (1000 m) and the run-out after it, which
// ends at the last computed point.
TEST_F(PlotCommand, TrackAndRunOutEndAtTheLastComputedPointAndStayInsideThePlanView) {
  const auto run = run_tool({"plot", folder_.path(), "-o", folder_.file("picture.svg")});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const SvgDocument svg(folder_.read("picture.svg"));
  const auto paths = svg.values("//s:g[@id='plan-track']/s:path[@class='track']/@d");
  ASSERT_EQ(paths.size(), 1u);
  const auto run_out = svg.values("//s:g[@id='plan-track']/s:path[@class='run-out']/@d");
  ASSERT_EQ(run_out.size(), 1u);
  const std::vector<double> line = numbers_in(paths[0]);
  const std::vector<double> slack = numbers_in(run_out[0]);
  ASSERT_GE(line.size(), 4u);
  ASSERT_GE(slack.size(), 4u);
  EXPECT_NEAR(line[0], 0, 0.005);
  EXPECT_NEAR(line[1], 0, 0.005);
  EXPECT_NEAR(line[line.size() - 2], 0, 0.005);  // metre 1000, on the straight run north
  EXPECT_NEAR(line[line.size() - 1], 1000, 0.005);
  EXPECT_NEAR(slack[0], 0, 0.005);
  EXPECT_NEAR(slack[1], 1000, 0.005);
  EXPECT_NEAR(slack[slack.size() - 2], expected_.last_x, 0.005);
  EXPECT_NEAR(slack[slack.size() - 1], expected_.last_y, 0.005);
  std::vector<double> track = line;
  track.insert(track.end(), slack.begin(), slack.end());

  // Plan metres to the picture: matrix(s 0 0 -s ox oy), equal scales with
  // y turned over, so the plan is to scale and north is up.
  const auto transform = svg.values("//s:g[@id='plan-track']/@transform");
  ASSERT_EQ(transform.size(), 1u);
  const std::vector<double> m = numbers_in(transform[0]);
  ASSERT_EQ(m.size(), 6u);
  EXPECT_GT(m[0], 0);
  EXPECT_DOUBLE_EQ(m[3], -m[0]);
  EXPECT_EQ(m[1], 0);
  EXPECT_EQ(m[2], 0);
  const auto frame = numbers_in(svg.values("//s:g[@id='plan']/s:rect[1]/@x")[0] + " " +
                                svg.values("//s:g[@id='plan']/s:rect[1]/@y")[0] + " " +
                                svg.values("//s:g[@id='plan']/s:rect[1]/@width")[0] + " " +
                                svg.values("//s:g[@id='plan']/s:rect[1]/@height")[0]);
  for (std::size_t i = 0; i + 1 < track.size(); i += 2) {
    const double x = m[4] + m[0] * track[i];
    const double y = m[5] + m[3] * track[i + 1];
    EXPECT_GT(x, frame[0]);
    EXPECT_LT(x, frame[0] + frame[2]);
    EXPECT_GT(y, frame[1]);
    EXPECT_LT(y, frame[1] + frame[3]);
  }
  // Thinned, yet the quarter circle keeps enough corners to look round.
  EXPECT_LT(track.size() / 2, 1000u);
  EXPECT_GT(track.size() / 2, 10u);
}

TEST_F(PlotCommand, WithoutALineDataFileDrawsTheProfileOnlyAndSaysWhy) {
  std::filesystem::remove(folder_.file("Prova_linea.dat"));
  const auto run = run_tool({"plot", folder_.path()});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const SvgDocument svg(folder_.read("Prova_T1.svg"));
  ASSERT_TRUE(svg.well_formed()) << svg.parse_error();
  EXPECT_EQ(svg.count("//s:g[@id='plan']"), 0u);
  const auto notes = svg.values("//s:text[@class='note']");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("Prova_linea.dat"), std::string::npos) << notes[0];
  EXPECT_NE(notes[0].find("--no-plan"), std::string::npos) << notes[0];
  EXPECT_EQ(svg.values(kProfileLabels), expected_.station_names);
}

void copy(const TempDir& folder, const std::string& from, const std::string& to) {
  std::filesystem::copy_file(folder.file(from), folder.file(to));
}

TEST_F(PlotCommand, SameInputGivesTheSameBytesAndIdentifiersPickOneOfSeveral) {
  ASSERT_EQ(run_tool({"plot", folder_.path(), "-o", folder_.file("one.svg")}).exit_status, 0);
  copy(folder_, "Prova_T1.sim", "Prova_T2.sim");
  copy(folder_, "Prova_T1.dat", "Prova_T2.dat");
  const auto run = run_tool({"plot", folder_.path(), "-o", folder_.file("two.svg"), "--scenario-id", "Prova",
                             "--train-id", "T1"});
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(folder_.read("one.svg"), folder_.read("two.svg"));
}

TEST_F(PlotCommand, RendersToANonBlankPngOfThePictureSize) {
  const auto renderer = plot_test::find_program("rsvg-convert");
  if (!renderer) GTEST_SKIP() << "rsvg-convert is not installed (Debian librsvg2-bin)";
  ASSERT_EQ(run_tool({"plot", folder_.path()}).exit_status, 0);
  const auto render = testing_support::run_program(
      *renderer, {"--format", "png", "-o", folder_.file("picture.png"), folder_.file("Prova_T1.svg")});
  ASSERT_EQ(render.exit_status, 0) << render.standard_error;
  const SvgDocument svg(folder_.read("Prova_T1.svg"));
  const auto facts = plot_test::png_facts(folder_.file("picture.png"));
  ASSERT_TRUE(facts) << "identify (ImageMagick) could not read the PNG";
  EXPECT_EQ(std::to_string(facts->width), svg.values("/s:svg/@width")[0]);
  EXPECT_EQ(std::to_string(facts->height), svg.values("/s:svg/@height")[0]);
  EXPECT_GT(facts->colours, 16);  // lines, bands, text: far more than a blank page's one colour
}

// Writes over a compiled file, keeping the rest of the scenario.
void damage(const TempDir& folder, const std::string& name, const std::function<void(std::string&)>& change) {
  std::string bytes = folder.read(name);
  change(bytes);
  folder.write(name, bytes);
}

TEST_F(PlotCommand, EveryBadInputGetsItsMessageAndExitStatus) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> options;  // after "plot DIR"
    int exit_status;
    const char* message;
  };
  const auto nothing = [](const TempDir&) {};
  const Case cases[] = {
      {"only one identifier", nothing, {"--scenario-id", "Prova"}, 64, "together"},
      {"an identifier outside Windows-1252", nothing, {"--scenario-id", "\xE2\x98\x83", "--train-id", "T1"}, 64,
       "--scenario-id"},
      {"an identifier that leaves the folder", nothing, {"--scenario-id", "..", "--train-id", "T1"}, 64,
       "cannot name files"},
      {"identifiers of files that are not there", nothing, {"--scenario-id", "Altro", "--train-id", "T1"}, 2,
       "Altro_T1.sim: no such file"},
      {"two scenarios and no identifiers",
       [](const TempDir& f) {
         copy(f, "Prova_T1.sim", "Prova_T2.sim");
         copy(f, "Prova_T1.dat", "Prova_T2.dat");
       },
       {}, 64, "Prova_T1.sim, Prova_T2.sim"},
      {"no scenario file",
       [](const TempDir& f) { std::filesystem::remove(f.file("Prova_T1.sim")); }, {}, 2, "no scenario file"},
      {"a scenario file renamed away from its identifiers",
       [](const TempDir& f) { std::filesystem::rename(f.file("Prova_T1.sim"), f.file("Altro_T1.sim")); }, {}, 64,
       "give --scenario-id"},
      {"no route file", [](const TempDir& f) { std::filesystem::remove(f.file("Prova_T1.dat")); }, {}, 2,
       "Prova_T1.dat: no such file"},
      {"a route file cut inside a cell",
       [](const TempDir& f) { damage(f, "Prova_T1.dat", [](std::string& b) { b.pop_back(); }); }, {}, 2,
       "Prova_T1.dat: "},
      {"a scenario file cut inside a record",
       [](const TempDir& f) { damage(f, "Prova_T1.sim", [](std::string& b) { b.resize(b.size() - 3); }); }, {},
       2, "Prova_T1.sim: "},
      {"a line data file cut inside an element",
       [](const TempDir& f) { damage(f, "Prova_linea.dat", [](std::string& b) { b.resize(b.size() - 5); }); },
       {}, 2, "Prova_linea.dat: "},
      {"a line data point that is not a number",
       // Metre 2 of the x column: after two 4-byte integer elements, a tag.
       [](const TempDir& f) {
         damage(f, "Prova_linea.dat", [](std::string& b) { b.replace(10, 8, "\x00\x00\x00\x00\x00\x00\xF8\x7F", 8); });
       },
       {}, 2, "metre 2"},
      {"an output file that cannot be written", nothing, {"-o", "/nonexistent-folder/picture.svg"}, 2,
       "cannot write /nonexistent-folder/picture.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    plot_test::write_small_scenario(folder.path());
    c.prepare(folder);
    std::vector<std::string> arguments{"plot", folder.path()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto run = run_tool(arguments);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.standard_error;
    EXPECT_NE(run.standard_error.find(c.message), std::string::npos) << run.standard_error;
    EXPECT_FALSE(folder.exists("Prova_T1.svg"));
  }
}

// Files that are each whole but do not come from one compile: a compile
// that stopped part-way, or files copied in from elsewhere. The picture
// would mix two scenarios, so none is drawn.
TEST_F(PlotCommand, FilesOfDifferentCompilesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> options;  // after "plot DIR"
    const char* message;
  };
  const Case cases[] = {
      {"a route file of other identifiers",
       // route_code is param2 of cell 1, bytes 18 and 19.
       [](const TempDir& f) { damage(f, "Prova_T1.dat", [](std::string& b) { b[18] = static_cast<char>(b[18] + 1); }); },
       {}, "Prova_T1.dat does not carry the route_code"},
      {"a line data file of a longer line",
       // 50 more empty metres at the end of each column.
       [](const TempDir& f) {
         damage(f, "Prova_linea.dat", [](std::string& b) {
           b.insert(b.size(), 100, '\0');
           b.insert((b.size() - 100) / 2, 100, '\0');
         });
       },
       {}, "Prova_linea.dat holds a track of 8050 m, which gives 162 route cells"},
      {"a scenario file under the name of another train",
       [](const TempDir& f) {
         copy(f, "Prova_T1.sim", "Prova_T2.sim");
         copy(f, "Prova_T1.dat", "Prova_T2.dat");
       },
       {"--scenario-id", "Prova", "--train-id", "T2"}, "holds the identifiers Prova and T1, not those of its name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    plot_test::write_small_scenario(folder.path());
    c.prepare(folder);
    std::vector<std::string> arguments{"plot", folder.path(), "-o", folder.file("picture.svg")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto run = run_tool(arguments);
    EXPECT_EQ(run.exit_status, 2) << run.standard_error;
    EXPECT_NE(run.standard_error.find("do not belong together"), std::string::npos) << run.standard_error;
    EXPECT_NE(run.standard_error.find(c.message), std::string::npos) << run.standard_error;
    EXPECT_FALSE(folder.exists("picture.svg"));
  }
}

// The starting scenario of `scenario_tool new` (a 6 km line) at other line
// lengths. The compile lays the track 7 km past the line's end, so the
// plan's computed points run on beyond it; the kilometre ticks stop at the
// line's end all the same, keeping one that falls on it.
TEST(PlotCommandLineLength, KilometreTicksStopAtTheEndOfTheLine) {
  struct Case {
    int line_metres;
    std::size_t ticks;  // one every 10 km up to the line's end
  };
  const Case cases[] = {{6000, 0}, {20000, 2}, {25000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line_metres) + " m of line");
    TempDir folder;
    ASSERT_EQ(testing_support::run_program(SCENARIO_TOOL_EXE, {"new", "S"}, folder.path()).exit_status, 0);
    std::string line = folder.read("S_linea.txt");
    std::smatch length;
    ASSERT_TRUE(std::regex_search(line, length, std::regex("lunghezza percorso, *([0-9]+)"))) << line;
    line.replace(static_cast<std::size_t>(length.position(1)), static_cast<std::size_t>(length.length(1)),
                 std::to_string(c.line_metres));
    folder.write("S_linea.txt", line);
    const auto compile = testing_support::run_program(SCENARIO_TOOL_EXE,
                                                      {"compile", "S_linea.txt", "S_1-.txt"}, folder.path());
    ASSERT_EQ(compile.exit_status, 0) << compile.standard_error;
    const auto run = run_tool({"plot", folder.path()});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;

    const SvgDocument svg(folder.read("S_1.svg"));
    ASSERT_TRUE(svg.well_formed()) << svg.parse_error();
    EXPECT_EQ(svg.count("//s:g[@id='plan']//s:line[@class='km-tick']"), c.ticks);
    for (const std::string& label : svg.values("//s:g[@id='plan-kilometres']/s:text[@class='km-label']")) {
      EXPECT_LE(std::stod(label) * 1000, c.line_metres) << label;
    }
  }
}

// A 36 km line compiled from its texts: running north all the way, or
// turning east through a quarter circle first. Two stops with a time, one
// without, and a place the train passes (kind 26).
constexpr const char* kLongTrain =
    "[generale]\r\n"
    "numero vetture,    4\r\n"
    "orologio,    6  0  0\r\n"
    "velocita,   0,    100\r\n"
    "aderenza,   0,    100\r\n"
    "[stazioni]\r\n"
    "stazione,    1000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   6, 5, 0, PRIMA\r\n"
    "stazione,    9000,  12,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, SECONDA\r\n"
    "stazione,   18000,  26,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   0, 0, 0, PASSO\r\n"
    "stazione,   35000,   2,  400,  0, 0, 0,  0,0,0,  0,0,0,    0,   6, 40, 0, ULTIMA\r\n"
    "[fine]\r\n";

struct LongLine {
  const char* name;
  const char* curves;  // the [curve] records
  bool runs_east;
};

// Compiles the long line into folder and draws it.
SvgDocument* plot_long_line(const TempDir& folder, const LongLine& line) {
  folder.write("S_linea.txt", std::string("[generale]\r\nlunghezza percorso,    36000\r\n[curve]\r\n") + line.curves +
                                  "[pendenze]\r\npendenza,  0,   2\r\n[fine]\r\n");
  folder.write("S_T-.txt", kLongTrain);
  const auto compile =
      testing_support::run_program(SCENARIO_TOOL_EXE, {"compile", "S_linea.txt", "S_T-.txt"}, folder.path());
  EXPECT_EQ(compile.exit_status, 0) << compile.standard_error;
  const auto run = run_tool({"plot", folder.path()});
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  return new SvgDocument(folder.read("S_T.svg"));
}

// The plan's frame takes the line's own proportions: upright for a line
// running north, a low strip for one running east, each no wider or higher
// across the line than its labels need, and the picture is only as high as
// that frame needs. The track fills the frame along its length.
TEST(PlotCommandLongLine, ThePlanFrameTakesTheLinesProportions) {
  const LongLine lines[] = {{"north", "", false}, {"east", "curvad4,  100,  1571\r\n", true}};
  std::vector<double> rest_of_picture;
  for (const LongLine& line : lines) {
    SCOPED_TRACE(line.name);
    TempDir folder;
    const std::unique_ptr<SvgDocument> svg(plot_long_line(folder, line));
    ASSERT_TRUE(svg->well_formed()) << svg->parse_error();
    const auto frame = numbers_in(svg->values("//s:g[@id='plan']/s:rect[1]/@width")[0] + " " +
                                  svg->values("//s:g[@id='plan']/s:rect[1]/@height")[0]);
    const auto view_box = numbers_in(svg->values("/s:svg/@viewBox")[0]);
    ASSERT_EQ(frame.size(), 2u);
    ASSERT_EQ(view_box.size(), 4u);
    const double long_side = line.runs_east ? frame[0] : frame[1];
    const double short_side = line.runs_east ? frame[1] : frame[0];
    EXPECT_GT(long_side, short_side * 1.5) << "frame " << frame[0] << " x " << frame[1];
    EXPECT_EQ(short_side, line.runs_east ? 240 : 440) << "the least that holds the labels beside the track";
    rest_of_picture.push_back(view_box[3] - frame[1]);
    // Metres to pixels, from the track group's matrix(s 0 0 -s ox oy): the
    // line with its run-out (under 43 km from end to end) spans the frame
    // but for the 70 px margins for labels.
    const auto m = numbers_in(svg->values("//s:g[@id='plan-track']/@transform")[0]);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_GE(m[0] * 43000, long_side - 2 * 70);
    EXPECT_LE(m[0] * 43000, long_side);
  }
  // Only the frame's height differs between the two pictures.
  ASSERT_EQ(rest_of_picture.size(), 2u);
  EXPECT_EQ(rest_of_picture[0], rest_of_picture[1]);
}

// The run-out is drawn apart from the track and past the line's end, the
// end is marked and labelled, timed stations carry their times and the
// place the train passes is drawn apart from the stops.
TEST(PlotCommandLongLine, MarksTheLineEndTheTimesAndThePassingPoint) {
  TempDir folder;
  const std::unique_ptr<SvgDocument> svg(plot_long_line(folder, {"north", "", false}));
  ASSERT_TRUE(svg->well_formed()) << svg->parse_error();
  const auto track = numbers_in(svg->values("//s:g[@id='plan-track']/s:path[@class='track']/@d")[0]);
  const auto run_out = numbers_in(svg->values("//s:g[@id='plan-track']/s:path[@class='run-out']/@d")[0]);
  ASSERT_GE(track.size(), 4u);
  ASSERT_GE(run_out.size(), 4u);
  // North all the way: y is the metre. The track stops at 36 km, the run-out
  // goes on from there to the last computed metre, track length - 2.
  EXPECT_NEAR(track.back(), 36000, 0.005);
  EXPECT_NEAR(run_out[1], 36000, 0.005);
  EXPECT_NEAR(run_out.back(), 42998, 0.005);
  EXPECT_FALSE(svg->values("//s:g[@id='plan-track']/s:path[@class='run-out']/@stroke-dasharray").empty());
  EXPECT_NE(svg->values("//s:g[@id='plan-track']/s:path[@class='run-out']/@stroke")[0],
            svg->values("//s:g[@id='plan-track']/s:path[@class='track']/@stroke")[0]);
  EXPECT_EQ(svg->count("//s:g[@id='plan-line-end']/s:line[@class='line-end']"), 1u);
  EXPECT_EQ(svg->values("//s:g[@id='plan-line-end']/s:text[@class='line-end-label']"),
            std::vector<std::string>{"end of line, 36 km"});

  const std::vector<std::string> times = {"6:05:00", "6:40:00"};
  EXPECT_EQ(svg->values("//s:g[@id='plan']//s:text[@class='station-time']"), times);
  EXPECT_EQ(svg->values("//s:g[@id='profile']//s:text[@class='station-time']"), times);
  // Each time stands with its own station's name: a line under it (or over
  // it, when the place under it is taken).
  for (const auto& [name, time] : {std::pair{"PRIMA", "6:05:00"}, std::pair{"ULTIMA", "6:40:00"}}) {
    const auto label_y = svg->values("//s:g[@id='plan-stations']/s:text[.='" + std::string(name) + "']/@y");
    const auto time_y = svg->values("//s:g[@id='plan-stations']/s:text[.='" + std::string(time) + "']/@y");
    ASSERT_EQ(label_y.size(), 1u) << name;
    ASSERT_EQ(time_y.size(), 1u) << time;
    EXPECT_NEAR(std::abs(std::stod(time_y[0]) - std::stod(label_y[0])), 13, 0.01) << name;
  }
  EXPECT_EQ(svg->count("//s:g[@id='plan']//s:circle[@class='station-mark']"), 3u);
  EXPECT_EQ(svg->count("//s:g[@id='plan']//s:path[@class='passing-mark']"), 1u);
  EXPECT_EQ(svg->count("//s:g[@id='profile']//s:line[@class='station-line']"), 3u);
  EXPECT_EQ(svg->count("//s:g[@id='profile']//s:line[@class='passing-line']"), 1u);
  // The timed stops are filled, the stop without a time is not.
  EXPECT_EQ(svg->count("//s:g[@id='plan']//s:circle[@class='station-mark'][@fill='#ffffff']"), 1u);
}

TEST(PlotCommandFolder, AFolderThatIsNotThereIsRefused) {
  const auto run = run_tool({"plot", "/nonexistent-folder"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.standard_error.find("/nonexistent-folder: no such folder"), std::string::npos)
      << run.standard_error;
  EXPECT_EQ(run_tool({"plot"}).exit_status, 64);
}

}  // namespace
