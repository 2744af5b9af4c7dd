/*
 * Writes by length, since a string_view need not end in a null, and flushes after each line.
 */
#include "backend/Trace.h"

#include <cstdio>

namespace backend {

void trace(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace backend
