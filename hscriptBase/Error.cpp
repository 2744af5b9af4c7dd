/*
 * Gives error kinds their names, field counts and messages, and builds the record that is thrown.
 * The two tables are indexed by the kind's numeric value, while errorMessage picks the fields that
 * each kind uses. An Error formats its whole text in the constructor, so what() only hands out a
 * pointer to it.
 */
#include "hscriptBase/Error.h"

#include <array>

#include "runtime/String.h"

namespace hscriptBase {

namespace {

// In the order of ErrorKind. A new kind needs an entry here, in kFields and in errorMessage, and a
// higher kErrorKindCount; a forgotten name still compiles and leaves an empty text at the end.
constexpr std::array<std::string_view, kErrorKindCount> kNames = {
    "EDuplicate",           "EInvalidChar",         "EUnexpected",      "EFunctionAssign",  "EUnterminatedString",
    "EUnterminatedComment", "EInvalidPreprocessor", "EUnknownVariable", "EInvalidIterator", "EInvalidOp",
    "EInvalidAccess",       "EUnmatchingType",      "ECustom",          "EInvalidFinal",    "EUnexistingField",
    "EUnknownIdentifier",   "EExpectedField",       "EUpperCase"};
// The optional variable name of EUnmatchingType counts too, which makes its 3.
constexpr std::array<int, kErrorKindCount> kFields = {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 0};

// A character code as UTF-8 text; codes that are not characters show as U+FFFD.
std::string codeText(std::int32_t code) {
  std::string s;
  runtime::utf8::append(s, std::uint32_t(code));
  return s;
}

}  // namespace

std::string_view errorKindName(ErrorKind kind) { return kNames[std::size_t(kind)]; }
int errorKindFieldCount(ErrorKind kind) { return kFields[std::size_t(kind)]; }

std::string errorMessage(const ErrorDef& e) {
  // Without a default, a compiler can warn about a kind that has no case; the empty text at the
  // end is for values outside the enum.
  switch (e.kind) {
    case ErrorKind::EDuplicate:
      return "Duplicate class field declaration (" + e.a + ").";
    case ErrorKind::EInvalidChar:
      // Code 0 is spelled out, giving 'EOF' (0), where 35 gives '#' (35).
      return "Invalid character: '" + (e.code == 0 ? std::string("EOF") : codeText(e.code)) + "' (" +
             std::to_string(e.code) + ")";
    case ErrorKind::EUnexpected:
      return "Unexpected \"" + e.a + "\"";
    case ErrorKind::EFunctionAssign:
      return "Cannot rebind this method (" + e.a + ") : please use 'dynamic' before method declaration";
    case ErrorKind::EUnterminatedString:
      return "Unterminated string";
    case ErrorKind::EUnterminatedComment:
      return "Unterminated comment";
    case ErrorKind::EInvalidPreprocessor:
      return "Invalid preprocessor (" + e.a + ")";
    case ErrorKind::EUnknownVariable:
      return "Unknown variable: " + e.a;
    case ErrorKind::EInvalidIterator:
      return "Invalid iterator: " + e.a;
    case ErrorKind::EInvalidOp:
      return "Invalid operator: " + e.a;
    case ErrorKind::EInvalidAccess:
      return "Invalid access to field " + e.a;
    case ErrorKind::EUnmatchingType:
      // The actual type b is written before the expected type a; without c the sentence ends right
      // after a.
      return e.b + " should be " + e.a + (e.c ? " for variable \"" + *e.c + "\"." : std::string("."));
    case ErrorKind::ECustom:
      return e.a;
    case ErrorKind::EInvalidFinal:
      return "You cannot reassign a value to the final variable \"" + e.a + "\".";
    case ErrorKind::EUnexistingField:
      return "Field " + e.b + " does not exist in " + e.a + ".";
    case ErrorKind::EUnknownIdentifier:
      return "Unknown identifier: " + e.a + ".";
    case ErrorKind::EExpectedField:
      return "Expected \"public\" or \"private\" for " + e.a + ", couldn't get any.";
    case ErrorKind::EUpperCase:
      return "Package name cannot have capital letters.";
  }
  return {};
}

Error::Error(ErrorDef e_, std::int32_t pmin_, std::int32_t pmax_, std::string origin_, std::int32_t line_)
    : e(std::move(e_)), pmin(pmin_), pmax(pmax_), origin(std::move(origin_)), line(line_) {
  // Formatted once: changing the public fields later changes toString() but not what().
  text_ = toString();
}

std::string Error::toString() const { return origin + ":" + std::to_string(line) + ": " + errorMessage(e); }

}  // namespace hscriptBase
