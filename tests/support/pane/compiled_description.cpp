/*
 * Compiles terminfo source with tic into a fresh temporary folder that lives as long as the
 * object.
 */
#include "support/pane/compiled_description.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/pane/run_process.h"

namespace brindlex::testing {

CompiledDescription::CompiledDescription(const std::string& source) {
  std::string pattern = (std::filesystem::temp_directory_path() / "brindlex-terminfo-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for terminfo");
  folder_ = pattern;
  const std::string file = folder_ + "/description.info";
  // The unnamed stream closes at the end of this statement, so the source is on disk before tic
  // reads it.
  std::ofstream(file) << source;
  const ProcessResult compiled = RunProcess({"tic", "-o", folder_, file});
  if (compiled.status != 0) {
    // A constructor that throws gets no destructor call, so the folder must go here.
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("tic failed: " + compiled.errors);
  }
}

CompiledDescription::~CompiledDescription() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace brindlex::testing
