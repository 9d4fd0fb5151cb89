#include "support/pane/process_probe.h"

#include <fstream>
#include <sstream>
#include <string>

namespace brindlex::testing {
namespace {

// The fields of /proc/<pid>/stat after the command name, which may itself hold blanks and
// parentheses: field 3 (the state) comes first.
std::optional<std::istringstream> StatFields(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  return std::istringstream(line.substr(nameEnd + 1));
}

}  // namespace

bool ProcessGone(int pid) {
  std::optional<std::istringstream> fields = StatFields(pid);
  std::string state;
  return !fields || !(*fields >> state) || state == "Z" || state == "X";
}

std::optional<long> ProcessorTicks(int pid) {
  std::optional<std::istringstream> fields = StatFields(pid);
  if (!fields) return std::nullopt;
  // Fields 3..13 come before utime (14) and stime (15).
  std::string skipped;
  for (int field = 3; field <= 13; ++field) *fields >> skipped;
  long user = 0;
  long system = 0;
  if (!(*fields >> user >> system)) return std::nullopt;
  return user + system;
}

}  // namespace brindlex::testing
