// The programs that the end-to-end tests start, at the paths that the build gives them.
#pragma once

#include <string>

namespace brindlex::testing {

inline const std::string Calculator = BRINDLEX_CALC_PATH;
inline const std::string JobShell = std::string(BRINDLEX_TOOLS_DIR) + "/job_shell";
inline const std::string RenderDriver = std::string(BRINDLEX_TOOLS_DIR) + "/render_driver";
// Not a program: the list of the signals that end a process by default, written by the build's
// signal_endings.
inline const std::string SignalEndingsFile =
    std::string(BRINDLEX_TOOLS_DIR) + "/signal_endings.txt";

}  // namespace brindlex::testing
