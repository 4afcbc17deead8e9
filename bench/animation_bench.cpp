// Cost of one animation-manager tick over a table the size of a busy animation scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/animation/animation.h"

namespace {

using velmora::animation::ImageTrigger;
using velmora::animation::Manager;
using velmora::animation::SETrigger;
using velmora::animation::Weights;

std::vector<std::uint8_t> Config(int frames, double fps) {
  const std::string json =
      fmt::format(R"({{"frame_width":94,"frame_height":94,"frame_count":{},"fps":{},"loop":true}})", frames, fps);
  return {json.begin(), json.end()};
}

// 200 layers named like expanded character layers: 40 characters of five layers, the first of
// each the master with sound and image triggers, the other four following it; every fifth
// character hands over between two composed entries. firingImages selects image triggers that
// place overlays (probability 0.3 per cycle) instead of ones whose frame is never reached.
void Populate(Manager& manager, bool firingImages) {
  manager.SetSETriggerCallback(
      [](const std::string& se, double volume) { benchmark::DoNotOptimize(se.size() + volume); });
  manager.SetSwitchCheckCallback([](std::int64_t n) { return n % 2 == 1; });
  manager.SetImageTriggerCallback([](const std::string&, const Weights&) { return velmora::platform::ImagePtr(); });
  const std::vector<SETrigger> sounds = {{.Frame = 0, .SE = "breath"},
                                         {.Frame = 3, .SE = "tap", .Volume = 0.8, .Switch = {1, -2}},
                                         {.Frame = 7, .SE = "voice", .Switch = {3}}};
  const std::vector<ImageTrigger> images = {{.StartFrame = firingImages ? 2 : 999,
                                             .EndFrame = 6,
                                             .Folder = "kakimoji/heart",
                                             .X = 40,
                                             .Y = 60,
                                             .Switch = {4},
                                             .Probability = 0.3,
                                             .Weights = {{"big", 3}}}};
  for (int c = 0; c < 40; ++c) {
    const bool composed = c % 5 == 0;
    for (int layer = 0; layer < 5; ++layer) {
      const std::string name = fmt::format("chara{}/layer{}_composed3_group1", c, layer);
      (void)manager.LoadAnimationFromJSON(name, nullptr, Config(composed ? 12 : 18 + c % 7, 10));
      if (layer == 0) {
        manager.SetSETriggers(name, sounds);
        manager.SetImageTriggers(name, images);
      } else {
        manager.SetSync(name, fmt::format("chara{}/layer0_composed3_group1", c));
      }
      if (composed) manager.SetTransition(name, name, 3);
      if (layer == 0) manager.PlayAnimation(name);
    }
  }
  for (int i = 0; i < 600; ++i) manager.Update();  // past start-up: loops and hand-overs under way
}

void BM_AnimationUpdate200(benchmark::State& state) {
  Manager manager;
  Populate(manager, state.range(0) != 0);
  for (auto _ : state) manager.Update();
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_AnimationUpdate200)->ArgName("firingImages")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
