#include "web/page_calls.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// The page's script (shell.html) defines Module.brindlexShow and Module.brindlexEnded. The grid
// is read as UTF-16 text straight out of the program's memory.
EM_JS(void, brindlex_show_cells,
      (const char16_t* cells, int width, int height, int row, int column, int visible), {
        Module.brindlexShow(HEAPU16.subarray(cells >> 1, (cells >> 1) + width * height), width,
                            height, row, column, visible != 0);
      });

// The one place where the program waits. The promise's resolve is kept for the page's key
// handlers: no timer, keys from the page need none.
EM_ASYNC_JS(void, brindlex_sleep_until_woken, (), {
  await new Promise(function(resolve) { Module.brindlexWake = resolve; });
  Module.brindlexWake = null;
});

EM_JS(void, brindlex_wake_program, (), {
  if (Module.brindlexWake) Module.brindlexWake();
});

// A promise that is never settled: the program stays suspended, the page stays as it is.
EM_ASYNC_JS(void, brindlex_end_in_page, (), {
  Module.brindlexEnded();
  await new Promise(function(){});
});

}  // namespace

namespace brindlex {

void ShowCells(const char16_t* cells, int width, int height, int cursorRow, int cursorColumn,
               bool cursorVisible) {
  brindlex_show_cells(cells, width, height, cursorRow, cursorColumn, cursorVisible ? 1 : 0);
}

void SleepUntilWoken() {
  brindlex_sleep_until_woken();
}

void WakeProgram() {
  brindlex_wake_program();
}

void EndInPage() {
  brindlex_end_in_page();
  // Never reached: the program is not resumed after its end.
  std::abort();
}

}  // namespace brindlex
