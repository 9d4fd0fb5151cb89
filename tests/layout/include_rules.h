#pragma once
// The layers of the source tree and the includes each may write. A layer may include the
// standard library, itself, the layers its arrows point to and, through them, the layers
// further down; the operating system's headers only at the edges to the system. A source tree
// is checked by reading its files' #include lines, so a header that is included but links to
// nothing is caught as well.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::layout {

struct Include {
  int line = 0;         // 1-based
  bool angled = false;  // <...> rather than "..."
  std::string path;
};

// The #include lines of a source text, in order.
std::vector<Include> IncludesOf(std::string_view source);

// True for the headers of the C++ standard library (<vector>, <cstdio>, ...), not for the C
// names (<stdio.h>) nor for any header of the system.
bool IsStandardHeader(std::string_view name);

struct Layer {
  std::string folder;             // from the top of the tree, e.g. "src/console"
  std::string prefix;             // how its headers are included, e.g. "console/"
  std::vector<std::string> uses;  // the folders of the layers its arrows point to
  bool systemHeaders = false;     // an edge to the system: may include the OS's headers
  bool optional = false;          // may be missing from the tree (a port not yet written)
  // Whether a layer that includes this one may also include what this one may: true in the
  // product's layering; false for the reference models, whose use of the product is their own.
  bool passesOn = true;
};

// The layers of this program and of its test support.
const std::vector<Layer>& Layers();

// Why `include`, written in a file of `layer`, crosses the layering; empty when it does not.
std::string Violation(const std::vector<Layer>& layers, const Layer& layer, const Include& include);

// Every crossing in the sources of the tree at `root`, as "path:line: reason"; every layer
// folder that is missing or holds no sources; and whatever else stands in a folder that holds
// layers (src/, tests/support/): a folder that is no layer, a source outside them.
std::vector<std::string> CheckTree(const std::filesystem::path& root,
                                   const std::vector<Layer>& layers);

}  // namespace brindlex::layout
