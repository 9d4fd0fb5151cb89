// The layers of the source tree hold: no system header outside the edges to the system, no
// include that reaches up or sideways, nothing in src/ or tests/support/ outside a layer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/include_rules.h"

namespace brindlex::layout {
namespace {

// Each line gets its own newline, so an empty list gives "" and a non-empty one never does.
// Comparing the result with "" therefore asserts that nothing was reported and, on failure, prints
// the whole report.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The folder must match a layer's exactly. A name that matches none throws, which ends the test as
// failed; a misspelt folder thus cannot pass as a case where the include is refused. The reference
// returned points into the list that Layers() hands out, not at a copy.
const Layer& LayerAt(std::string_view folder) {
  for (const Layer& layer : Layers()) {
    if (layer.folder == folder) return layer;
  }
  throw std::invalid_argument("no layer " + std::string(folder));
}

TEST(LayeringTest, TheSourceTreeKeepsItsLayers) {
  // The root is a macro fixed when the test is built, and the sources are read from disk when it
  // runs. An edited #include line is therefore seen without compiling the file that holds it.
  EXPECT_EQ(Joined(CheckTree(BRINDLEX_SOURCE_DIR, Layers())), "");
}

// One include written in a file of one layer, and whether the layering allows it.
TEST(LayeringTest, EachLayerIncludesOnlyWhatItsArrowsReach) {
  // The folder is looked up with LayerAt, the line is parsed as a complete source text, and
  // allowed means that Violation gives no reason.
  struct Case {
    const char* folder;
    const char* line;
    bool allowed;
  };
  // No tree root is passed on here: a case is decided from the table of layers and the include as
  // spelt. Several cases differ in one point only, such as <csignal> against <signal.h> for
  // src/console, or <cmath> against <math.h> for src/numeric, where the C++ name is allowed and
  // the C name is not.
  const Case cases[] = {
      // The system's headers: at the POSIX and Windows edges and in the pane harness only.
      {"src/posix", "#include <unistd.h>", true},
      {"src/windows", "#include <windows.h>", true},
      {"src/console", "#include <unistd.h>", false},
      {"src/console", "#include <termios.h>", false},
      {"src/console", "#include <signal.h>", false},
      {"src/console", "#include <csignal>", true},
      {"src/console", "#include <windows.h>", false},
      {"src/dialogue", "#include <sys/ioctl.h>", false},
      {"src/keys", "#include <curses.h>", false},
      {"src/screen", "#include <term.h>", false},
      {"src/text", "#include <langinfo.h>", false},
      {"src/app", "#include <fcntl.h>", false},
      {"src/console", "  #  include <poll.h>", false},
      {"tests/support/pane", "#include <sys/wait.h>", true},
      {"tests/support/doubles", "#include <unistd.h>", false},
      {"tests/support/reference", "#include <poll.h>", false},
      // The arithmetic: the standard library and itself.
      {"src/numeric", "#include <vector>", true},
      {"src/numeric", "#include <cmath>", true},
      {"src/numeric", "#include \"numeric/single.h\"", true},
      {"src/numeric", "#include <termios.h>", false},
      {"src/numeric", "#include <math.h>", false},
      {"src/numeric", "#include \"text/text.h\"", false},
      {"src/numeric", "#include \"console/console.h\"", false},
      // Down the arrows, also through a layer between; never up or sideways.
      {"src/app", "#include \"dialogue/dialogue.h\"", true},
      {"src/app", "#include \"console/console.h\"", true},
      {"src/console", "#include \"keys/key_queue.h\"", true},
      {"src/keys", "#include \"console/console.h\"", false},
      {"src/app", "#include \"text/text.h\"", true},
      {"src/posix", "#include \"screen/renderer.h\"", true},
      {"src/posix", "#include \"dialogue/dialogue.h\"", false},
      {"src/dialogue", "#include \"posix/posix_terminal.h\"", false},
      {"src/console", "#include \"dialogue/dialogue.h\"", false},
      {"src/console", "#include \"posix/raw_mode.h\"", false},
      {"src/console", "#include \"keys/key_code.h\"", true},
      // The edges own how keys are made; the console sees only the keys.
      {"src/posix", "#include \"keys/key_stream.h\"", true},
      {"src/windows", "#include \"keys/windows_key_records.h\"", true},
      {"src/windows", "#include \"posix/posix_terminal.h\"", false},
      {"src/posix", "#include \"windows/windows_terminal.h\"", false},
      {"src/console", "#include \"windows/windows_terminal.h\"", false},
      {"src/keys", "#include \"console/terminal.h\"", false},
      // The command line's computation and texts stand above the dialogue.
      {"src/app", "#include \"dialogue/resize.h\"", true},
      {"src/dialogue", "#include \"app/resize_entries.h\"", false},
      {"src/screen", "#include \"keys/key_code.h\"", false},
      {"src/keys", "#include \"screen/screen.h\"", false},
      {"src/text", "#include \"screen/screen.h\"", false},
      // Includes are rooted at src/: nothing there reaches the tests.
      {"src/console", "#include \"support/doubles/scripted_terminal.h\"", false},
      {"src/numeric", "#include \"extended.h\"", false},
      // The test support's four layers.
      {"tests/support/reference", "#include \"screen/screen.h\"", true},
      {"tests/support/reference", "#include \"console/console.h\"", false},
      {"tests/support/doubles", "#include \"dialogue/dialogue.h\"", true},
      {"tests/support/doubles", "#include \"support/reference/paper_screen.h\"", true},
      {"tests/support/doubles", "#include \"posix/posix_terminal.h\"", false},
      {"tests/support/doubles", "#include \"support/pane/tmux_session.h\"", false},
      {"tests/support/pane", "#include \"support/reference/calculator_screens.h\"", true},
      {"tests/support/pane", "#include \"dialogue/dialogue.h\"", false},
      {"tests/support/pane", "#include \"screen/screen.h\"", false},
      {"tests/support/doubles", "#include \"screen/screen.h\"", true},
      {"tests/support/pane", "#include \"support/doubles/dialogue_oracle.h\"", false},
      {"tests/support/pane", "#include \"support/system/process_figures.h\"", true},
      {"tests/support/system", "#include <pty.h>", true},
      {"tests/support/system", "#include \"support/pane/tmux_session.h\"", false},
      {"tests/support/system", "#include \"support/reference/calculator_screens.h\"", false},
      {"tests/support/system", "#include \"console/console.h\"", false},
      {"tests/support/reference", "#include \"support/system/pseudo_terminal.h\"", false},
      {"tests/support/doubles", "#include \"support/system/pseudo_terminal.h\"", false},
  };
  for (const Case& c : cases) {
    const std::vector<Include> includes = IncludesOf(c.line);
    // This has to stop the test rather than just record a failure, because includes[0] below would
    // read past the end of an empty list.
    ASSERT_EQ(includes.size(), 1u) << c.line;
    const std::string why = Violation(Layers(), LayerAt(c.folder), includes[0]);
    // Only the presence of a reason is compared, not its wording; the tests on a tree further down
    // look at the text. For src/keys including "console/console.h" allowed is false, so why must
    // not be empty.
    EXPECT_EQ(why.empty(), c.allowed) << c.folder << ": " << c.line << "\n" << why;
  }
}

TEST(LayeringTest, IncludeLinesAreReadInTheirSpellings) {
  // Of the seven lines, 1, 2, 3 and 6 are includes. A commented-out include, a macro's value and a
  // string literal contain similar text but are no directives. Blanks around the #, a missing
  // blank before the < and a trailing comment must not change what is read.
  const std::vector<Include> includes = IncludesOf(
      "#include <vector>\n"
      "  #  include \"numeric/extended.h\" // why\n"
      "#include<unistd.h>\n"
      "// #include <termios.h>\n"
      "#define INCLUDE <poll.h>\n"
      "\t#include <sys/ioctl.h>\n"
      "std::string include = \"#include <signal.h>\";\n");
  // Keeps the loop below within the four elements of expected.
  ASSERT_EQ(includes.size(), 4u);
  const Include expected[] = {{1, true, "vector"},
                              {2, false, "numeric/extended.h"},
                              {3, true, "unistd.h"},
                              {6, true, "sys/ioctl.h"}};
  for (std::size_t index = 0; index < includes.size(); ++index) {
    EXPECT_EQ(includes[index].line, expected[index].line);
    EXPECT_EQ(includes[index].angled, expected[index].angled);
    EXPECT_EQ(includes[index].path, expected[index].path);
  }
}

// A tree on disk with a crossing in it, a folder that is no layer and a layer left empty.
class LayeringTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "layering-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so the pattern must be writable and
    // afterwards holds the name of the folder created. A failure here leaves SetUp, and the test
    // body is not run.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const Layer& layer : Layers()) {
      // One harmless source in each required layer makes a tree without reports, so what a test
      // finds comes from its own changes. Optional layers are left out, which also shows that
      // their absence is accepted.
      if (!layer.optional) Write(layer.folder + "/a.h", "#pragma once\n#include <string>\n");
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The name must be relative, since joining an absolute path would drop root_. Missing folders
  // are created and an existing file is overwritten. The temporary stream closes at the end of its
  // statement, so the text is written out before CheckTree reads it.
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }

  std::filesystem::path root_;
};

TEST_F(LayeringTreeTest, ACleanTreePasses) {
  EXPECT_EQ(Joined(CheckTree(root_, Layers())), "");
}

TEST_F(LayeringTreeTest, EachCrossingIsReportedWithItsFileAndLine) {
  Write("src/numeric/b.cpp", "#include \"numeric/a.h\"\n\n#include <unistd.h>\n");
  // A subfolder belongs to the layer above it, so deep/ is held to the rules of src/console.
  Write("src/console/deep/c.cpp", "#include \"posix/a.h\"\n");
  // This file and the next include nothing: they are reported for where they stand, not for what
  // they hold.
  Write("src/extra/d.cpp", "\n");
  Write("src/e.cpp", "\n");
  // Only the file goes and the folder stays, which must be told apart from a folder that is
  // missing.
  std::filesystem::remove(root_ / "src/keys/a.h");
  const std::string report = Joined(CheckTree(root_, Layers()));
  EXPECT_NE(report.find("src/numeric/b.cpp:3: <unistd.h>"), std::string::npos) << report;
  EXPECT_NE(report.find("src/console/deep/c.cpp:1: \"posix/a.h\" is in src/posix"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("src/extra: a folder that is no layer"), std::string::npos) << report;
  EXPECT_NE(report.find("src/e.cpp: a source outside the layers"), std::string::npos) << report;
  EXPECT_NE(report.find("src/keys: holds no sources"), std::string::npos) << report;
  EXPECT_EQ(report.find("src/numeric/b.cpp:1"), std::string::npos) << report;
}

// Read from the wrong place, the check would find nothing to object to.
TEST_F(LayeringTreeTest, AMissingLayerFolderIsReported) {
  std::filesystem::remove_all(root_ / "src/dialogue");
  EXPECT_NE(Joined(CheckTree(root_, Layers())).find("src/dialogue: missing"), std::string::npos);
  // With a root that does not exist the layers must still be reported as missing; an empty list
  // would look just like a tree that keeps its layers.
  EXPECT_NE(Joined(CheckTree(root_ / "nowhere", Layers())).find("src/numeric: missing"),
            std::string::npos);
}

}  // namespace
}  // namespace brindlex::layout
