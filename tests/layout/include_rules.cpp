/*
 * Checks a source tree against a table of layers by treating its sources as plain text; nothing is
 * preprocessed or compiled. CheckTree runs CheckFolder for each layer, which cuts every source
 * into Include records with IncludesOf and asks Violation about each one. Violation finds the
 * layer an include belongs to by its prefix and compares that layer's folder with the set that
 * Reachable computes from the arrows. Findings gather as text lines in one vector, so an empty
 * vector means the layering holds. The table from Layers is the only lasting state, and it is
 * constant.
 */
#include "layout/include_rules.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace brindlex::layout {
namespace {

// The C++20 headers, and the C++23 ones a newer compiler may offer.
// clang-format off
constexpr std::string_view StandardHeaders[] = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath",
    "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine", "csetjmp",
    "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar",
    "cwchar", "cwctype", "deque", "exception", "execution", "expected", "filesystem", "flat_map",
    "flat_set", "format", "forward_list", "fstream", "functional", "future", "generator",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch",
    "limits", "list", "locale", "map", "mdspan", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "print", "queue", "random", "ranges", "ratio",
    "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
    "spanstream", "sstream", "stack", "stacktrace", "stdexcept", "stdfloat", "stop_token",
    "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple",
    "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility",
    "valarray", "variant", "vector", "version"};
// clang-format on

bool IsSourceFile(const std::filesystem::path& path) {
  // The comparison is exact, so only these two endings count as sources; a file with another
  // ending is neither read nor reported, and does not keep a layer from counting as empty.
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp";
}

// The longest matching prefix wins, so the order of the table does not matter should one prefix
// ever begin with another. Null means that no layer claims the path.
const Layer* LayerOfInclude(const std::vector<Layer>& layers, std::string_view path) {
  const Layer* found = nullptr;
  for (const Layer& layer : layers) {
    // rfind with position 0 can match only at the very start. The slash that ends each prefix in
    // the table keeps a path such as "textual/a.h" out of "text/".
    if (path.rfind(layer.prefix, 0) != 0) continue;
    if (found == nullptr || layer.prefix.size() > found->prefix.size()) found = &layer;
  }
  return found;
}

const Layer* LayerOfFolder(const std::vector<Layer>& layers, std::string_view folder) {
  for (const Layer& layer : layers) {
    if (layer.folder == folder) return &layer;
  }
  return nullptr;
}

// The folders of the layers that `layer` may include: its own, its arrows', and theirs where
// they pass them on.
std::set<std::string> Reachable(const std::vector<Layer>& layers, const Layer& layer) {
  // The layer's own folder goes in first, so a layer may include itself and an arrow leading back
  // to it ends there.
  std::set<std::string> reached = {layer.folder};
  std::vector<std::string> open = layer.uses;
  while (!open.empty()) {
    const std::string folder = open.back();
    open.pop_back();
    // A folder already reached is not expanded again. That ends the loop even on circular arrows,
    // and handles src/text once although console, screen and keys all point to it.
    if (!reached.insert(folder).second) continue;
    const Layer* next = LayerOfFolder(layers, folder);
    // The folder itself is already in the set; passesOn decides only whether its own arrows are
    // followed. So tests/support/pane reaches tests/support/reference, but not src/screen behind
    // it.
    if (next != nullptr && next->passesOn) {
      open.insert(open.end(), next->uses.begin(), next->uses.end());
    }
  }
  return reached;
}

std::string ReadWhole(const std::filesystem::path& path) {
  // Binary mode leaves line ends as they are; a carriage return stands after the closing delimiter
  // and so stays out of the path.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void CheckFolder(const std::filesystem::path& root, const std::vector<Layer>& layers,
                 const Layer& layer, std::vector<std::string>& violations) {
  const std::filesystem::path folder = root / layer.folder;
  if (!std::filesystem::is_directory(folder)) {
    // An optional layer is excused only while its folder is absent; once it exists it is checked
    // like the others.
    if (!layer.optional) violations.push_back(layer.folder + ": missing");
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
  }
  if (files.empty()) violations.push_back(layer.folder + ": holds no sources");
  // Directory iteration has no specified order; sorting makes the report of a layer the same on
  // each run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    const std::string name = file.lexically_relative(root).generic_string();
    for (const Include& include : IncludesOf(ReadWhole(file))) {
      const std::string why = Violation(layers, layer, include);
      if (!why.empty())
        violations.push_back(name + ":" + std::to_string(include.line) + ": " + why);
    }
  }
}

}  // namespace

std::vector<Include> IncludesOf(std::string_view source) {
  std::vector<Include> includes;
  std::istringstream lines{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before any of the skips below, so the number is the line's place in the file.
    ++number;
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    // Other directives drop out here. A longer word such as "include_next" passes, but is dropped
    // below because '_' is no opening delimiter.
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '<' && line[at] != '"')) continue;
    const char close = line[at] == '<' ? '>' : '"';
    const std::size_t end = line.find(close, at + 1);
    if (end == std::string::npos) continue;
    // For "#include <vector>", at is 9 and end is 16, so 6 characters are taken from position 10:
    // the name without its delimiters.
    includes.push_back({number, close == '>', line.substr(at + 1, end - at - 1)});
  }
  return includes;
}

bool IsStandardHeader(std::string_view name) {
  return std::find(std::begin(StandardHeaders), std::end(StandardHeaders), name) !=
         std::end(StandardHeaders);
}

// Built on the first call and kept, so references to its elements stay valid for the rest of the
// program. CheckTree reports in the order of this table.
const std::vector<Layer>& Layers() {
  // The arrows: app -> dialogue -> console -> numeric, screen, keys -> text; app -> posix,
  // windows or web (the edges to the system, one built) -> console.
  static const std::vector<Layer> layers = {
      {"src/numeric", "numeric/", {}},
      {"src/text", "text/", {}},
      {"src/screen", "screen/", {"src/text"}},
      {"src/keys", "keys/", {"src/text"}},
      {"src/console", "console/", {"src/numeric", "src/screen", "src/keys", "src/text"}},
      {.folder = "src/posix", .prefix = "posix/", .uses = {"src/console"}, .systemHeaders = true},
      {.folder = "src/web",
       .prefix = "web/",
       .uses = {"src/console"},
       .systemHeaders = true,
       .optional = true},
      {.folder = "src/windows",
       .prefix = "windows/",
       .uses = {"src/console"},
       .systemHeaders = true},
      {"src/dialogue", "dialogue/", {"src/console", "src/numeric"}},
      {"src/app", "app/", {"src/dialogue", "src/posix", "src/windows", "src/web"}},
      // The test support: models beside the pure layers, doubles of the console services
      // under the dialogue, the host's pseudo-terminals and process figures, and a harness
      // that sees the program only from outside.
      {.folder = "tests/support/reference",
       .prefix = "support/reference/",
       .uses = {"src/numeric", "src/text", "src/screen"},
       .passesOn = false},
      {"tests/support/doubles", "support/doubles/", {"tests/support/reference", "src/dialogue"}},
      {.folder = "tests/support/system",
       .prefix = "support/system/",
       .uses = {},
       .systemHeaders = true},
      {.folder = "tests/support/pane",
       .prefix = "support/pane/",
       .uses = {"tests/support/reference", "tests/support/system"},
       .systemHeaders = true},
  };
  return layers;
}

std::string Violation(const std::vector<Layer>& layers, const Layer& layer,
                      const Include& include) {
  if (include.angled) {
    // Angled includes are settled here and never reach the layer lookup. A system header in quotes
    // gets no such exemption: it matches no prefix and is refused even at an edge.
    if (IsStandardHeader(include.path) || layer.systemHeaders) return {};
    return "<" + include.path + "> is no standard header: the system is reached only at " +
           "its edge";
  }
  const Layer* target = LayerOfInclude(layers, include.path);
  if (target == nullptr) {
    return "\"" + include.path + "\" is in no layer (includes are written from the layer's " +
           "folder, as \"numeric/extended.h\")";
  }
  if (Reachable(layers, layer).count(target->folder) == 0) {
    return "\"" + include.path + "\" is in " + target->folder + ", which " + layer.folder +
           " may not include";
  }
  return {};
}

std::vector<std::string> CheckTree(const std::filesystem::path& root,
                                   const std::vector<Layer>& layers) {
  std::vector<std::string> violations;
  for (const Layer& layer : layers) CheckFolder(root, layers, layer, violations);
  // The folders that hold layers hold nothing else: a new folder there is a new layer, given
  // its place above before it holds code.
  std::set<std::string> parents;
  // A set, because many layers share a parent: the table above yields just "src" and
  // "tests/support", each to be listed once.
  for (const Layer& layer : layers) {
    parents.insert(std::filesystem::path(layer.folder).parent_path().generic_string());
  }
  for (const std::string& parent : parents) {
    // Nothing to list here; CheckFolder has already reported the required layers missing below
    // such a parent.
    if (!std::filesystem::is_directory(root / parent)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / parent)) {
      const std::string name = parent + "/" + entry.path().filename().string();
      // Only direct children are looked at, by their full name from the root; deeper folders
      // belong to their layer. Files that are not sources, such as build scripts, may stand beside
      // the layers.
      if (entry.is_directory() && LayerOfFolder(layers, name) == nullptr) {
        violations.push_back(name + ": a folder that is no layer");
      } else if (entry.is_regular_file() && IsSourceFile(entry.path())) {
        violations.push_back(name + ": a source outside the layers");
      }
    }
  }
  return violations;
}

}  // namespace brindlex::layout
