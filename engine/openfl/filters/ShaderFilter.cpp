/*
 * Makes the shader filter available to scripts, which can construct it from a shader and later
 * change that shader or the four edge extensions, which start at 0.
 */
#include "openfl/filters/ShaderFilter.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(openfl::filters::ShaderFilter, "openfl.filters.ShaderFilter", runtime::Object) {
  using openfl::filters::ShaderFilter;
  b.ctor<runtime::Ref<openfl::display::Shader>>()
      .field("shader", &ShaderFilter::shader)
      .field("bottomExtension", &ShaderFilter::bottomExtension)
      .field("leftExtension", &ShaderFilter::leftExtension)
      .field("rightExtension", &ShaderFilter::rightExtension)
      .field("topExtension", &ShaderFilter::topExtension);
}
