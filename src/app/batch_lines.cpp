#include "app/batch_lines.h"

#include "console/console.h"

namespace brindlex {
namespace {

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One more character of the line's current field: kept while it is the first or the second
// field and within the capacity, otherwise only noted.
void Keep(BatchLine& line, char c) {
  std::string* const field = line.fields == 1   ? &line.width
                             : line.fields == 2 ? &line.height
                                                : nullptr;
  if (field == nullptr) return;
  if (field->size() == EntryCapacity) {
    line.overLong = true;
    return;
  }
  field->push_back(c);
}

}  // namespace

BatchLine EmptyBatchLine() {
  BatchLine line;
  line.width.reserve(EntryCapacity);
  line.height.reserve(EntryCapacity);
  return line;
}

bool ReadBatchLine(std::FILE* stream, BatchLine& line) {
  line.width.clear();
  line.height.clear();
  line.fields = 0;
  line.overLong = false;
  bool inField = false;
  bool readAny = false;
  for (int c; (c = std::getc(stream)) != EOF;) {
    readAny = true;
    if (c == '\n') return true;
    if (IsBlank(c)) {
      inField = false;
      continue;
    }
    if (!inField && line.fields < 3) ++line.fields;
    inField = true;
    Keep(line, static_cast<char>(c));
  }
  return readAny;
}

}  // namespace brindlex
