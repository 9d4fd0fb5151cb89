#include "posix/terminal_capabilities.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "support/pane/compiled_description.h"

namespace brindlex::testing {
namespace {

// Sets an environment variable (or removes it) for the life of the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* found = getenv(name)) saved_ = found;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::string NameOf(EraseColour erase) {
  return erase == EraseColour::Current ? "bce" : "no bce";
}

// Two made-up terminals: one with bce and a key the tables do not know, one without bce whose
// keys the tables know.
constexpr const char* Descriptions =
    "brindlex-bce|erases in the current colour,\n"
    "\tbce, cols#80, lines#25,\n"
    "\tkf1=\\E[99z, kich1=\\E[2~,\n"
    "brindlex-plain|erases in its own colours,\n"
    "\tcols#80, lines#25,\n"
    "\tkf1=\\EOP, kcuu1=\\EOA,\n";

TEST(TerminalCapabilities, ComeFromTheDescriptionThatTermNames) {
  const CompiledDescription compiled(Descriptions);
  const EnvironmentVariable terminfo("TERMINFO", compiled.Folder());
  const int fd = open("/dev/null", O_RDWR);
  ASSERT_GE(fd, 0);
  struct Case {
    std::optional<std::string> term;
    EraseColour erase;         // with the terminfo library
    std::string declaredKeys;  // the sequences kept, with the library
  };
  const std::vector<Case> cases = {
      {"brindlex-bce", EraseColour::Current, "\x1b[99z"},
      {"brindlex-plain", EraseColour::Default, ""},
      {"no-such-terminal", EraseColour::Default, ""},  // unknown name
      {"", EraseColour::Default, ""},
      {std::nullopt, EraseColour::Default, ""},  // no TERM at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? "TERM=" + *c.term : "no TERM");
    const EnvironmentVariable term("TERM", c.term);
    const TerminalCapabilities capabilities = ReadCapabilities(fd);
    std::string declared;
    for (const DeclaredKey& key : capabilities.keys) declared += key.sequence;
#if BRINDLEX_HAVE_TERMINFO
    EXPECT_EQ(NameOf(capabilities.erase), NameOf(c.erase));
    EXPECT_EQ(declared, c.declaredKeys);
#else
    // Built without the library: no description is ever read.
    EXPECT_EQ(NameOf(capabilities.erase), NameOf(EraseColour::Default));
    EXPECT_EQ(declared, "");
#endif
  }
  close(fd);
}

}  // namespace
}  // namespace brindlex::testing
