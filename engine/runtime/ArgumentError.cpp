/*
 * Builds the text of argument errors from shared pieces: the place of the call, then the argument
 * by name or position, then what is wrong with it.
 */
#include "runtime/ArgumentError.h"

namespace runtime {

namespace {
std::string where(const std::string& cls, const char* function) { return cls + "." + function + ": "; }
// A quoted name when there is one; otherwise a position of 0 reads "argument 1".
std::string argument(size_t position, const char* name) {
  return name ? "argument \"" + std::string(name) + "\"" : "argument " + std::to_string(position + 1);
}
}  // namespace

ArgumentError ArgumentError::missing(const std::string& cls, const char* function, size_t position, const char* name) {
  return ArgumentError(where(cls, function) + "missing " + argument(position, name));
}

ArgumentError ArgumentError::wrongType(const std::string& cls, const char* function, size_t position, const char* name,
                                       const std::string& expected, const Dynamic& value) {
  return ArgumentError(where(cls, function) + argument(position, name) + " should be " + expected + ", not " +
                       value.typeName());
}

}  // namespace runtime
