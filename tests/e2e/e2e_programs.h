// The programs that the end-to-end tests start, at the paths that the build gives them.
#pragma once

#include <string>

namespace brindlex::testing {

inline const std::string Calculator = BRINDLEX_CALC_PATH;
inline const std::string JobShell = std::string(BRINDLEX_TOOLS_DIR) + "/job_shell";
inline const std::string RenderDriver = std::string(BRINDLEX_TOOLS_DIR) + "/render_driver";

}  // namespace brindlex::testing
