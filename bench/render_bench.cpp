// 5,000 animated sprites of one sheet on one camera: the CPU time to build the frame's
// batches (sprite draws into the camera's quad batch), and the whole frame with the GL
// renderer (batches, upload, draw calls, finish), with the draw calls counted. Runs in a
// real window under Xvfb; without a display the renderer is the headless one and only
// the batch building is meaningful.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/app/SdlBackend.h"
#include "openfl/render/GLRenderContext.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Trace.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using openfl::render::RenderContext;

constexpr int kSprites = 5000;

bool openWindow() {
  static int state = 0;
  if (state != 0) return state > 0;
  state = -1;
  if (!std::getenv("DISPLAY")) return false;
  auto backend = std::make_unique<lime::app::SdlBackend>();
  lime::ui::WindowAttributes a;
  a.title = "render bench";
  if (!backend->openWindow(a)) return false;
  lime::app::Backend::install(std::move(backend));
  RenderContext::install(std::make_unique<openfl::render::GLRenderContext>());
  state = 1;
  return true;
}

// One 512x512 sheet of 64 frames (8 animations of 8), like a note or character sheet.
struct Scene {
  std::vector<runtime::Ref<FlxSprite>> sprites;

  Scene() {
    openWindow();
    FlxG::cameras().reset();
    auto sheet = runtime::make<openfl::display::BitmapData>(512, 512, true, 0);
    std::string xml = "<TextureAtlas>";
    for (int i = 0; i < 64; ++i) {
      const int x = (i % 8) * 64, y = (i / 8) * 64;
      sheet->fillRect(openfl::geom::Rectangle(x + 4, y + 4, 56, 56), 0xFF000000u | uint32_t(i * 0x030507));
      char entry[160];
      std::snprintf(entry, sizeof entry,
                    "<SubTexture name=\"anim%d%04d\" x=\"%d\" y=\"%d\" width=\"64\" height=\"64\"/>", i / 8, i % 8, x,
                    y);
      xml += entry;
    }
    xml += "</TextureAtlas>";
    auto frames = flixel::graphics::frames::FlxAtlasFrames::fromSparrow(runtime::Dynamic(sheet), xml);
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < kSprites; ++i) {
      auto s = runtime::make<FlxSprite>(next(1280 - 64), next(720 - 64));
      s->setFrames(frames);
      s->animation->addByPrefix("a", "anim" + std::to_string(i % 8), 24);
      s->animation->play("a", true, false, next(8));
      s->angle = next(360);
      s->scale->set(0.5 + next(100) / 100.0, 0.5 + next(100) / 100.0);
      s->setAlpha(0.5 + next(50) / 100.0);
      sprites.push_back(s);
    }
  }
  void update() {
    for (auto& s : sprites) s->update(1.0 / 60);
  }
  void draw() {
    for (auto& s : sprites) s->draw();
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// Sprite draws into the camera's batches: the per-frame CPU work before GL.
void BM_BuildBatches(benchmark::State& state) {
  Scene& s = scene();
  flixel::FlxCamera* cam = FlxG::camera();
  for (auto _ : state) {
    FlxG::cameras().beginDraw();
    s.draw();
    benchmark::DoNotOptimize(cam->batch().quadCount());
  }
  state.counters["quads"] = cam->batch().quadCount();
  state.counters["batches"] = double(cam->batch().batches().size());
}
BENCHMARK(BM_BuildBatches)->Unit(benchmark::kMillisecond);

// The whole frame: update (animations), batches, and rendering them to the window.
void BM_WholeFrame(benchmark::State& state) {
  Scene& s = scene();
  const bool gl = !RenderContext::instance().isNull();
  for (auto _ : state) {
    s.update();
    FlxG::cameras().beginDraw();
    s.draw();
    FlxG::cameras().endDraw();
    if (gl) glFinish();
  }
  state.counters["drawCalls"] = double(RenderContext::instance().drawCalls().size());
  int quads = 0;
  for (auto& c : RenderContext::instance().drawCalls()) quads += c.quads;
  state.counters["quads"] = quads;
  state.counters["gl"] = gl ? 1 : 0;
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
