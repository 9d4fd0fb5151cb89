#pragma once
// A terminfo description made for a test: its source compiled with tic into a folder of its
// own, which TERMINFO then names. The folder is removed at the end.

#include <string>

namespace brindlex::testing {

class CompiledDescription {
 public:
  // Throws when tic fails, with what it said.
  explicit CompiledDescription(const std::string& source);
  ~CompiledDescription();
  CompiledDescription(const CompiledDescription&) = delete;
  CompiledDescription& operator=(const CompiledDescription&) = delete;

  // The value for TERMINFO.
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace brindlex::testing
