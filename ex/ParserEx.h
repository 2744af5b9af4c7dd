#pragma once
// The parser of the class mode: the script parser itself, constructed the same way. Class
// declarations are read with parseModule.

#include "hscriptBase/Parser.h"

namespace ex {

class ParserEx : public hscriptBase::Parser {
 public:
  ParserEx();
};

}  // namespace ex
