#include "openfl/render/GLRenderContext.h"

#include <gtest/gtest.h>

namespace {

using openfl::render::GLRenderContext;

// Only Mesa's CPU rasterizers are waited for after each camera; a graphics card's driver
// must keep its queue, even when its name mentions the compiler it is built with.
TEST(GLRenderContext, TellsSoftwareRasterizersByTheirRendererName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GLRenderContext::isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

}  // namespace
