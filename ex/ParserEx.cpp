#include "ex/ParserEx.h"

namespace ex {

ParserEx::ParserEx() : hscriptBase::Parser() {}

}  // namespace ex
