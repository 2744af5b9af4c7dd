#include "tea/ScriptBackend.h"

namespace tea {

ScriptBackend::~ScriptBackend() = default;

}  // namespace tea
