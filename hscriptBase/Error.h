#pragma once
// Script errors: the 18 error kinds and the error record thrown for every reading or
// running failure of the script language.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace hscriptBase {

enum class ErrorKind : std::uint8_t {
  EDuplicate,
  EInvalidChar,
  EUnexpected,
  EFunctionAssign,
  EUnterminatedString,
  EUnterminatedComment,
  EInvalidPreprocessor,
  EUnknownVariable,
  EInvalidIterator,
  EInvalidOp,
  EInvalidAccess,
  EUnmatchingType,
  ECustom,
  EInvalidFinal,
  EUnexistingField,
  EUnknownIdentifier,
  EExpectedField,
  EUpperCase,
};
constexpr int kErrorKindCount = 18;

std::string_view errorKindName(ErrorKind kind);
int errorKindFieldCount(ErrorKind kind);

// An error kind with its fields. Texts go in a (and b, c); EInvalidChar keeps its code.
//   EUnmatchingType: a expected, b actual, c variable name (optional)
//   EUnexistingField: a owner, b field (both as their text forms)
struct ErrorDef {
  ErrorKind kind = ErrorKind::ECustom;
  std::string a;
  std::string b;
  std::optional<std::string> c;
  std::int32_t code = 0;

  static ErrorDef make(ErrorKind k, std::string a = {}) {
    ErrorDef d;
    d.kind = k;
    d.a = std::move(a);
    return d;
  }
  static ErrorDef invalidChar(std::int32_t code) {
    ErrorDef d;
    d.kind = ErrorKind::EInvalidChar;
    d.code = code;
    return d;
  }
  static ErrorDef unmatchingType(std::string expected, std::string actual, std::optional<std::string> name) {
    ErrorDef d;
    d.kind = ErrorKind::EUnmatchingType;
    d.a = std::move(expected);
    d.b = std::move(actual);
    d.c = std::move(name);
    return d;
  }
  static ErrorDef unexistingField(std::string owner, std::string field) {
    ErrorDef d;
    d.kind = ErrorKind::EUnexistingField;
    d.a = std::move(owner);
    d.b = std::move(field);
    return d;
  }
};

// The message of a kind, without the origin and line.
std::string errorMessage(const ErrorDef& e);

// The error record {e, pmin, pmax, origin, line}, thrown as itself.
class Error : public std::exception {
 public:
  Error(ErrorDef e, std::int32_t pmin, std::int32_t pmax, std::string origin, std::int32_t line);

  ErrorDef e;
  std::int32_t pmin;
  std::int32_t pmax;
  std::string origin;
  std::int32_t line;

  // "origin:line: message", the same text as Printer::errorToString.
  std::string toString() const;
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

}  // namespace hscriptBase
