// velmora-sim: runs the game headless and deterministically for tests, benchmarks and content
// checks. Time advances exactly 1/60 s per tick; input comes from a script.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "game/assets/assets.h"
#include "game/audio/manager.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/router.h"
#include "game/scenes/scene.h"
#include "game/state/background_writer.h"
#include "game/state/settings.h"
#include "game/state/variables.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/random.h"
#include "tools/lint/lint.h"
#include "tools/sim/monkey.h"
#include "tools/sim/plan.h"
#include "velmora_version.h"

namespace {

using namespace velmora;

// CPU time of this thread: what an update costs, whatever else the machine or the game's own
// background threads (audio, file writes) are doing meanwhile.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadCpuClock, duration>;
  // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2,000,000,005. The clock
  // belongs to the calling thread, so only readings taken on the same thread may be subtracted.
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
  }
};

// The calendar a run starts on unless --now says otherwise, so that dated files are reproducible.
constexpr const char* kDefaultNow = "2026-04-01T09:00:00Z";

// What the command line asked for, filled by ParseArgs and not changed afterwards. The optional
// fields tell an option that was not given from one given with an empty value.
struct Options {
  std::optional<std::string> contentDir;
  std::optional<std::string> overlayDir;
  std::optional<std::string> workDir;
  long long ticks = 600;
  std::optional<std::string> inputFile;
  std::optional<std::string> planFile;
  std::uint64_t seed = 1;
  // Pairs of a tick and a file name, taken from TICK:FILE.
  std::vector<std::pair<long long, std::string>> screenshots;
  std::vector<std::pair<long long, std::string>> stateAt;
  std::optional<std::string> stateOut;
  bool bench = false;
  std::optional<std::string> start;
  std::optional<std::string> scenario;
  std::optional<std::string> map;
  std::string label;
  std::optional<std::string> varsFile;
  std::string now = kDefaultNow;
  bool autoPlay = false, readSkip = false, skipAll = false;
  bool lint = false;
  std::optional<std::uint64_t> monkey;
};

// "TICK:FILE" as used by --screenshot and --state-at.
std::string ParseTickFile(const std::string& text, std::vector<std::pair<long long, std::string>>& out) {
  // Returns an empty string on success and the complaint otherwise. The first colon divides the
  // text, so the file name may hold more of them: "120:a:b.png" is tick 120 and file "a:b.png".
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return "expected TICK:FILE, got " + text;
  long long tick = 0;
  const std::string number = text.substr(0, colon);
  // from_chars stops at the first character that does not fit and still reports success, so "12x"
  // is caught only by comparing end with the end of the number. "-5" is read as a number and
  // refused by tick < 0.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), tick);
  if (ec != std::errc() || end != number.data() + number.size() || tick < 0) return "bad tick in " + text;
  out.emplace_back(tick, text.substr(colon + 1));
  return {};
}

// The scenes --start may name; without --start a run begins at the logo like the game.
constexpr std::string_view kStartable[] = {"logo", "title", "name", "story", "map"};

// Returns -1 when the run should go on, otherwise the exit code: 0 after --help or --version, 2
// for wrong usage.
int ParseArgs(int argc, char** argv, Options& options) {
  CLI::App app{"Runs Velmora headless and deterministically (exactly 1/60 s a tick).", "velmora-sim"};
  // Has to stand before the options are added, because they take these defaults over when they are
  // created.
  app.option_defaults()->always_capture_default();
  app.set_version_flag("--version", std::string("velmora-sim ") + velmora::kVersion);
  app.add_flag("--lint", options.lint, "check the content tree instead of playing; exit 1 on findings");
  auto* content = app.add_option("--content", options.contentDir, "read the content tree from a folder")
                      ->check(CLI::ExistingDirectory);
  app.add_option("--overlay", options.overlayDir, "lay a folder's files over the built-in tree")
      ->check(CLI::ExistingDirectory)
      ->excludes(content);
  app.add_option("--workdir", options.workDir, "where savedata/ lives (created if missing)");
  app.add_option("--ticks", options.ticks, "ticks to run")->check(CLI::NonNegativeNumber);
  app.add_option("--input", options.inputFile, "scripted input file")->check(CLI::ExistingFile);
  app.add_option("--plan", options.planFile,
                 "play plan: the story is read on by itself, and each map visit and choice is the plan's next "
                 "step (lines: visit LABEL, choose TARGET, title); fails when the game asks for something else")
      ->check(CLI::ExistingFile);
  app.add_option("--seed", options.seed, "random seed");
  app.add_option("--start", options.start,
                 "the first scene: logo (the game's start), title, name (a new game's name input), story, map");
  app.add_option("--scenario", options.scenario, "script of the tree for --start story (scenarios/...)");
  app.add_option("--map", options.map, "map file of the tree for --start map");
  app.add_option("--label", options.label, "label to start at");
  app.add_option("--vars", options.varsFile, "game variables JSON for --start")->check(CLI::ExistingFile);
  app.add_option("--now", options.now, "virtual calendar start, RFC 3339 (advances with the ticks)");
  app.add_flag("--auto-play", options.autoPlay, "switch auto-play on");
  app.add_flag("--read-skip", options.readSkip, "switch read skip on");
  app.add_flag("--skip-all", options.skipAll, "switch skip-all on");
  // Gathered as plain strings first and split after parsing, so that a bad one is reported with
  // the name of its option.
  std::vector<std::string> screenshots, stateAt;
  app.add_option("--screenshot", screenshots, "TICK:FILE.png, a PNG of the screen after that tick")
      ->allow_extra_args(false);
  // A vector option would otherwise take all the values that follow it; this way each --state-at
  // takes one, and the option is repeated for more.
  app.add_option("--state-at", stateAt, "TICK:FILE.json, the state after that tick")->allow_extra_args(false);
  app.add_option("--state-out", options.stateOut, "the state at the end");
  app.add_flag("--bench", options.bench, "print the cost of update and draw");
  // Added after --input and --plan because excludes looks them up by name among the options that
  // exist already.
  app.add_option("--monkey", options.monkey,
                 "random input from this seed instead of --input; reports the scenes visited and fails when "
                 "one state lasts 10 minutes of game time")
      ->excludes("--input")
      ->excludes("--plan");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // exit prints the help, the version or the error. It returns 0 for the first two, and the
    // library's various error codes are all turned into 2.
    return app.exit(error) == 0 ? 0 : 2;
  }
  const auto fail = [](const std::string& message) {
    std::fprintf(stderr, "velmora-sim: %s\nRun with --help for more information.\n", message.c_str());
    return 2;
  };
  for (const auto& text : screenshots) {
    if (auto error = ParseTickFile(text, options.screenshots); !error.empty()) return fail("--screenshot: " + error);
  }
  for (const auto& text : stateAt) {
    if (auto error = ParseTickFile(text, options.stateAt); !error.empty()) return fail("--state-at: " + error);
  }
  // Ticks count from 0: a picture or dump asked for at --ticks or later would never be taken.
  for (const auto* list : {&options.screenshots, &options.stateAt}) {
    for (const auto& [tick, file] : *list) {
      // With --ticks 600 the ticks are 0 to 599, so 599 is the last that can be asked for; with
      // --ticks 0 no tick is accepted.
      if (tick >= options.ticks) {
        return fail(
            fmt::format("tick {} for {} is not before --ticks {} (ticks count from 0)", tick, file, options.ticks));
      }
    }
  }
  // Checked here so that main can parse the same text again without handling a failure.
  if (!platform::ParseRFC3339(options.now)) return fail("--now: not an RFC 3339 time: " + options.now);
  if (options.start) {
    const std::string_view start = *options.start;
    if (std::find(std::begin(kStartable), std::end(kStartable), start) == std::end(kStartable)) {
      return fail("--start: unknown scene " + *options.start);
    }
    // StartScene reads the scenario and the map without testing them, so it relies on these two
    // checks.
    if (start == "story" && !options.scenario) return fail("--start story needs --scenario PATH");
    if (start == "map" && !options.map) return fail("--start map needs --map PATH");
  }
  // value_or("") lets a missing --start fail too, so --scenario is never silently ignored.
  if (options.scenario && options.start.value_or("") != "story") return fail("--scenario goes with --start story");
  if (options.map && options.start.value_or("") != "map") return fail("--map goes with --start map");
  return -1;
}

// Starts from the variables of a new game and reads the file into them when one is named. An empty
// result means that the fault has already been printed.
std::optional<std::shared_ptr<state::GameVariables>> ReadVariables(const std::optional<std::string>& varsFile) {
  auto vars = std::make_shared<state::GameVariables>(state::NewGameVariables());
  if (!varsFile) return vars;
  std::ifstream in(*varsFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading through istreambuf_iterator leaves the stream's flags alone, so in still tells whether
  // the file could be opened. A file that did not open takes the error branch and its empty text
  // is not parsed.
  if (auto read = in ? vars->FromJSON(text) : Result<>(Fail("cannot read {}", *varsFile)); !read) {
    std::fprintf(stderr, "velmora-sim: --vars: %s\n", read.error().message.c_str());
    return std::nullopt;
  }
  return vars;
}

// Makes the scene --start names current. Returns false on a fault already reported.
bool StartScene(const Options& options, const std::optional<std::string>& varsFile) {
  // The caller must have made sure that --start was given. The name is one of kStartable, since
  // ParseArgs refuses others, so whatever is left at the end of this function is "story".
  if (*options.start == "logo") {
    scenes::StartFirstScene();
    return true;
  }
  if (*options.start == "title") {
    scenes::GoToTitle();
    return true;
  }
  // Reached only for name, map and story. The logo and the title start without variables, and a
  // --vars file is not read for them.
  auto vars = ReadVariables(varsFile);
  if (!vars) return false;
  if (*options.start == "name") {
    scenes::GoToNameInput(std::move(*vars));
    return true;
  }
  if (*options.start == "map") {
    (void)scenes::GoToMap(*options.map, std::move(*vars), options.label);
    return true;
  }
  // Loaded through the assets, so the tree set with --content or --overlay has to be in place
  // before this.
  auto script = assets::LoadScript(*options.scenario);
  if (!script) {
    std::fprintf(stderr, "velmora-sim: --scenario: %s\n", script.error().message.c_str());
    return false;
  }
  // Handed over when the scene is made, so they are there from the start. main applies the same
  // toggles again to the first story scene it sees, which covers runs that reach the story later.
  const scenes::PlayToggles toggles{options.autoPlay, options.readSkip, options.skipAll};
  (void)scenes::GoToStory(std::move(*script), std::move(*vars), options.label, &toggles);
  return true;
}

// Collects the state as JSON for --state-at, --state-out, the plan and the report of a stuck run.
// The general fields come first, then the scene's own, then defaults for the fields a scene did
// not supply. The tick is only written down, so the caller must pass the right one.
nlohmann::ordered_json DumpState(long long tick) {
  nlohmann::ordered_json dump;
  const auto scene = scenes::GetScene();
  const std::string kind = scene ? std::string(scene->Kind()) : std::string("none");
  dump["scene"] = kind;
  dump["tick"] = tick;
  dump["frames_presented"] = platform::FramesPresented();
  const assets::ImageCacheUse cache = assets::ImageCacheSize();
  dump["image_cache"] = {{"pictures", cache.pictures}, {"bytes", cache.bytes}, {"unheld_bytes", cache.unheldBytes}};
  dump["language"] = localization::GetLanguage();
  if (const state::Settings* settings = state::CurrentSettings()) {
    // The settings come as JSON text; parsing them puts them into the dump as an object and not as
    // one long string.
    dump["settings"] = nlohmann::ordered_json::parse(state::SettingsToJSON(*settings));
  }
  // Without a scene the dump ends here, so it has no scenario, config or audio fields.
  if (!scene) return dump;
  // An object from the start, so a scene that adds nothing is dumped as {} under its key and not
  // as null.
  nlohmann::ordered_json own = nlohmann::ordered_json::object();
  scene->DumpState(own);
  // A scene's fields stand under its own key; the story's also stand at the top, where the
  // first checks read them.
  for (auto it = own.begin(); it != own.end(); ++it) {
    // A field that exists already wins: a scene's own "tick" would not replace the one above, and
    // is found only under the scene's key.
    if (!dump.contains(it.key()) && it.key() != kind) dump[it.key()] = it.value();
  }
  // A scene may have put its fields under its own name already. Taking that part alone avoids a
  // second level, such as a story inside the story.
  if (own.contains(kind)) {
    dump[kind] = own[kind];
  } else {
    dump[kind] = own;
  }
  // These defaults keep the fields present in scenes that know nothing of them, so a reader need
  // not test for them first.
  if (!dump.contains("scenario_file")) dump["scenario_file"] = assets::CurrentScenarioFile();
  if (!dump.contains("config")) dump["config"] = {{"visible", false}, {"dragging_bgm", false}, {"dragging_se", false}};
  // Stands when there is no audio manager; the two volumes are listed only when there is one.
  nlohmann::ordered_json sound = {{"bgm", ""}, {"bgm_playing", false}, {"ambient", ""}};
  if (const auto manager = audio::GlobalManager()) {
    sound = {{"bgm", manager->BGMName()},
             {"bgm_playing", manager->IsBGMPlaying()},
             {"ambient", manager->AmbientName()},
             {"master_volume", manager->MasterVolume()},
             {"se_volume", manager->SEVolume()}};
  }
  dump["audio"] = std::move(sound);
  return dump;
}

// Where a soak run is: the scene, and for the story its state and place in its script. A run
// that stays at one place for 10 minutes of game time under random input is stuck.
constexpr long long kStaleCheckTicks = 30;

// Draws the game into a scratch screen and compares it with the last presented one.
bool CheckNotStale(platform::HeadlessRunner& runner, game::Game& game, long long tick) {
  // Kept between calls, so the picture is made once and reused. Wherever no comparison can be made
  // the function returns true, so a failed read does not count as a stale screen.
  static platform::ImagePtr scratch;
  if (!scratch) {
    auto created = platform::Image::Create(platform::kScreenWidth, platform::kScreenHeight);
    if (!created) return true;
    scratch = *created;
  }
  // The fresh picture goes into scratch and leaves the runner's screen as it was last presented;
  // that difference is what is being tested.
  game.Draw(*scratch);
  const auto fresh = scratch->ReadPixels();
  const auto shown = runner.Screen().ReadPixels();
  if (!fresh || !shown || fresh->size() != shown->size()) return true;
  long long differing = 0;
  // Four bytes make one pixel, and a pixel counts once however many of its bytes differ.
  for (std::size_t i = 0; i + 3 < fresh->size(); i += 4) {
    if (!std::equal(fresh->begin() + static_cast<std::ptrdiff_t>(i),
                    fresh->begin() + static_cast<std::ptrdiff_t>(i + 4),
                    shown->begin() + static_cast<std::ptrdiff_t>(i))) {
      ++differing;
    }
  }
  if (differing == 0) return true;
  std::fprintf(stderr,
               "velmora-sim: the screen at tick %lld is stale: a fresh draw differs in %lld pixels "
               "(stale-shown.png and stale-fresh.png in the working folder)\n",
               tick, differing);
  (void)runner.Screen().SavePNG("stale-shown.png");
  (void)scratch->SavePNG("stale-fresh.png");
  return false;
}

// Resident memory of this process in bytes, and the part of it mapped from files (the code of
// the program and its libraries, shared with others), 0 where /proc cannot tell.
struct Resident {
  long long bytes = 0, fromFiles = 0;
};
// The first three numbers of statm are counted in pages. With 4,096-byte pages a resident count of
// 25,600 is 104,857,600 bytes, or 100 MiB.
Resident ResidentMemory() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return {};
  long long size = 0, resident = 0, shared = 0;
  // All three numbers have to be read; anything less gives zeros, which Report takes as no
  // measurement.
  const bool read = std::fscanf(statm, "%lld %lld %lld", &size, &resident, &shared) == 3;
  std::fclose(statm);
  const long long page = sysconf(_SC_PAGESIZE);
  return read ? Resident{resident * page, shared * page} : Resident{};
}
long long ResidentBytes() { return ResidentMemory().bytes; }

// What the resident memory is made of, as far as the game can tell.
struct MemoryUse {
  // Some figures are parts of others: residentFromFiles lies within resident, and unheldPictures
  // within pictures. Adding the fields up does not give the resident size.
  long long resident = 0, residentFromFiles = 0;
  long long pictures = 0, unheldPictures = 0, atlases = 0, textures = 0, faces = 0;
  long long heapInUse = 0, heapFree = 0, largeBlocks = 0;  // -1 where the C library cannot tell
};

MemoryUse MeasureMemory() {
  MemoryUse use;
  const Resident resident = ResidentMemory();
  use.resident = resident.bytes;
  use.residentFromFiles = resident.fromFiles;
  const assets::ImageCacheUse cache = assets::ImageCacheSize();
  use.pictures = cache.bytes;
  use.unheldPictures = cache.unheldBytes;
  use.atlases = static_cast<long long>(platform::FontFace::TotalAtlasBytes());
  use.textures = static_cast<long long>(platform::Graphics::LiveTextureBytes());
  use.faces = static_cast<long long>(platform::FontFace::OpenFaces());
#if defined(__GLIBC__)
  // mallinfo2 counts in size_t, where the older mallinfo has int fields that wrap on large heaps.
  // uordblks is what the program holds, fordblks what is freed but kept by the allocator, and
  // hblkhd what was mapped in blocks of its own.
  const struct mallinfo2 heap = mallinfo2();
  use.heapInUse = static_cast<long long>(heap.uordblks);
  use.heapFree = static_cast<long long>(heap.fordblks);
  use.largeBlocks = static_cast<long long>(heap.hblkhd);
#else
  use.heapInUse = use.heapFree = use.largeBlocks = -1;
#endif
  return use;
}

// Prints a piece of a line, starting with "; " and without a line end: Report strings several
// together and ends the line itself.
void PrintMemoryUse(const char* when, const MemoryUse& use) {
  constexpr double kMiB = 1024.0 * 1024.0;
  const auto mib = [](long long bytes) { return static_cast<double>(bytes) / kMiB; };
  std::printf(
      "; %s: mapped from files %.1f MiB, pictures %.1f (%.1f held by the cache alone), glyph atlases %.1f "
      "(%lld font faces), every texture %.1f, heap in use %.1f and free %.1f, large blocks %.1f",
      when, mib(use.residentFromFiles), mib(use.pictures), mib(use.unheldPictures), mib(use.atlases), use.faces,
      mib(use.textures), mib(use.heapInUse), mib(use.heapFree), mib(use.largeBlocks));
}

// Watches a random run. Note is called once after each tick with rising numbers, boils the scene
// down to one number for the place, and measures how long that number stays the same. Report
// prints what was gathered when the run is over.
class MonkeyWatch {
 public:
  // At 60 ticks a second, 10 * 60 * 60 = 36,000 ticks are ten minutes of game time.
  static constexpr long long kStuckTicks = 10LL * 60 * 60;
  static constexpr long long kFirstMinute = 60LL * 60;
  static constexpr long long kTenMinutes = 10 * kFirstMinute;
  // 3,600 + 60 = 3,660 ticks, which is 61 seconds.
  static constexpr long long kRestTicks = kFirstMinute + 60;

  // False once the run has stayed too long at one place.
  bool Note(long long tick) {
    const auto scene = scenes::GetScene();
    // The address of the scene object begins the number, so changing to another scene object
    // counts as moving on. For scenes other than the story it is the whole of it: ten minutes in
    // one such scene count as stuck, whatever happens inside.
    std::size_t place = std::hash<const void*>{}(scene.get());
    std::string_view kind = scene ? scene->Kind() : std::string_view("none");
    int storyState = -1;
    if (const auto* story = dynamic_cast<const scenes::MainScene*>(scene.get())) {
      storyState = static_cast<int>(story->CurrentState());
      // Each step also folds the number so far into itself through the shifts, so the order of the
      // values matters and two equal ones do not cancel out as with a plain exclusive or.
      const auto mix = [&](std::size_t v) { place ^= v + 0x9e3779b97f4a7c15ULL + (place << 6) + (place >> 2); };
      mix(static_cast<std::size_t>(storyState));
      mix(static_cast<std::size_t>(story->ScenarioIndex()));
      mix(std::hash<const void*>{}(story->CurrentScript().get()));
      // The length of the message is part of the place, so text that is still being typed out
      // counts as progress.
      mix(story->Message().size());
    }
    auto it = visits_.find(kind);
    // The lookup works on the string_view; a string is made only the first time a kind of scene is
    // seen.
    if (it == visits_.end()) it = visits_.emplace(std::string(kind), 0).first;
    // Counts ticks spent, not arrivals: a scene entered once and left after 1,200 ticks is
    // reported with 1200.
    ++it->second;
    // storyState stays -1 outside the story, so those ticks are left out here.
    if (storyState >= 0) ++storyStates_[storyState];
    // A shorter run never gets here and leaves afterMinute_.resident at 0, which Report tests for.
    if (tick + 1 == kFirstMinute) afterMinute_ = MeasureMemory();  // after 3,600 ticks
    if (tick > 0 && tick % kTenMinutes == 0) residentEveryTenMinutes_.push_back(ResidentBytes());
    // The first tick has nothing to compare with, so it sets the place whatever the number is.
    if (tick == 0 || place != place_) {
      place_ = place;
      since_ = tick;
    }
    if (tick - since_ > longest_) {
      longest_ = tick - since_;
      longestKind_ = std::string(kind);
    }
    // For a place reached at tick 100, the call at tick 36,100 is the first to return false.
    return tick - since_ < kStuckTicks;
  }

  // end: the figures when the input stopped; atRest: on the title after it (none for a short run).
  void Report(std::uint64_t seed, long long ticks, const MemoryUse& end, const std::optional<MemoryUse>& atRest) const {
    // Everything below goes onto one line, so each part starts with its own separator and only the
    // last printf ends it.
    std::printf("monkey %llu: %lld ticks; scenes visited:", static_cast<unsigned long long>(seed), ticks);
    for (const auto& [kind, count] : visits_) std::printf(" %s %lld", kind.c_str(), count);
    std::printf("; story states:");
    for (const auto& [state, count] : storyStates_) std::printf(" %d:%lld", state, count);
    std::printf("; longest stay %lld ticks (%s)", longest_, longestKind_.c_str());
    constexpr double kMiB = 1024.0 * 1024.0;
    const long long first = afterMinute_.resident;
    // Zero means that the run was shorter than a minute or that the memory could not be read. The
    // test also keeps change from dividing by zero.
    if (first > 0) {
      // Growth against the first minute: from 100 MiB to 120 MiB is +20.0 %.
      const auto change = [first](long long bytes) {
        return 100.0 * static_cast<double>(bytes - first) / static_cast<double>(first);
      };
      std::printf("; resident %.1f MiB after the first minute, %.1f MiB at the end (%+.1f %%)",
                  static_cast<double>(first) / kMiB, static_cast<double>(end.resident) / kMiB, change(end.resident));
      if (atRest) {
        std::printf(", %.1f MiB at rest on the title after it", static_cast<double>(atRest->resident) / kMiB);
      }
      PrintMemoryUse("after the first minute", afterMinute_);
      PrintMemoryUse("at the end", end);
      if (atRest) {
        PrintMemoryUse("at rest on the title", *atRest);
        std::printf("; pictures held there:");
        // Asked for now and not at the time of the measurement, so Report has to be called while
        // the game still rests on the title.
        for (const std::string& name : assets::HeldPictureNames()) std::printf(" %s", name.c_str());
      }
    }
    if (!residentEveryTenMinutes_.empty()) {
      std::printf("; resident every ten minutes:");
      for (const long long bytes : residentEveryTenMinutes_) std::printf(" %.1f", static_cast<double>(bytes) / kMiB);
      std::printf(" MiB");
    }
    std::printf("\n");
  }

 private:
  // Ticks by kind of scene. std::less<> allows Note to search with a string_view.
  std::map<std::string, long long, std::less<>> visits_;
  std::map<int, long long> storyStates_;
  // The number Note worked out for the current place; since_ is the tick at which it last changed.
  std::size_t place_ = 0;
  long long since_ = 0, longest_ = 0;
  MemoryUse afterMinute_;
  std::vector<long long> residentEveryTenMinutes_;
  std::string longestKind_;
};

bool WriteState(const std::string& file, long long tick) {
  std::ofstream out(file);
  // Bytes that are not valid UTF-8 are replaced in the output; the default handler would throw and
  // end the run.
  out << DumpState(tick).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // One test is enough for opening and writing, because writing to a stream that did not open
  // leaves it failed.
  if (out) return true;
  std::fprintf(stderr, "velmora-sim: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options parsed;
  // Only -1 means go on; 0 has to end the program too, since the help or the version has been
  // printed.
  if (const int code = ParseArgs(argc, argv, parsed); code >= 0) return code;
  const Options& options = parsed;
  // Paths given on the command line are taken relative to where the simulator was started,
  // before it moves into the work folder.
  const auto absolute = [](const std::string& path) { return std::filesystem::absolute(path).string(); };
  std::vector<std::pair<long long, std::string>> screenshots, stateAt;
  for (const auto& [tick, file] : options.screenshots) screenshots.emplace_back(tick, absolute(file));
  for (const auto& [tick, file] : options.stateAt) stateAt.emplace_back(tick, absolute(file));
  const std::optional<std::string> stateOut =
      options.stateOut ? std::optional(absolute(*options.stateOut)) : std::nullopt;

  platform::InputScript script;
  if (options.inputFile) {
    // Read at once, before the working folder changes, so this path needs no absolute form; the
    // plan below is read early in the same way.
    auto read = platform::ParseInputScript(*options.inputFile);
    if (!read) {
      std::fprintf(stderr, "velmora-sim: --input: %s\n", read.error().message.c_str());
      return 2;
    }
    script = std::move(*read);
  }
  std::optional<sim::PlanPlayer> plan;
  if (options.planFile) {
    auto read = sim::ParsePlan(*options.planFile);
    if (!read) {
      std::fprintf(stderr, "velmora-sim: --plan: %s\n", read.error().message.c_str());
      return 2;
    }
    plan.emplace(std::move(*read));
  }
  // Owns the tree while the assets hold a bare pointer to it, so it has to live as long as the
  // game does. It stays null without --content or --overlay, and the built-in tree is used.
  std::unique_ptr<platform::FileTree> contentTree;
  if (options.contentDir) {
    contentTree = platform::OpenDirectoryTree(absolute(*options.contentDir));
    assets::SetFileTree(contentTree.get());
  } else if (options.overlayDir) {
    contentTree =
        platform::MakeOverlayTree(platform::OpenDirectoryTree(absolute(*options.overlayDir)), platform::BuiltInTree());
    assets::SetFileTree(contentTree.get());
  }
  // Placed before the work folder is made or entered, so a check leaves no folder behind. Findings
  // go to the standard output and the count to the error output, so the list can be piped on by
  // itself.
  if (options.lint) {
    // The content check needs no window and runs no scene.
    const auto findings = lint::CheckContent(contentTree ? *contentTree : platform::BuiltInTree());
    for (const auto& finding : findings) std::printf("%s\n", lint::FormatFinding(finding).c_str());
    std::fprintf(stderr, "velmora-sim: content check: %zu finding(s)\n", findings.size());
    return findings.empty() ? 0 : 1;
  }
  // StartScene opens this file after the change of folder below, so a relative path would then
  // point to the wrong place.
  const std::optional<std::string> varsFile =
      options.varsFile ? std::optional(absolute(*options.varsFile)) : std::nullopt;
  if (options.workDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.workDir, ec);
    // Sets ec anew, so the single test below covers both calls: if the folder could not be made,
    // entering it fails.
    std::filesystem::current_path(*options.workDir, ec);
    if (ec) {
      std::fprintf(stderr, "velmora-sim: cannot enter %s: %s\n", options.workDir->c_str(), ec.message().c_str());
      return 2;
    }
  }
  // Before the startup and the first scene, so that random numbers drawn there follow from --seed
  // as well.
  platform::GetRandom().Seed(options.seed);

  // No sound card is needed: the simulator mixes into SDL's dummy output.
  platform::SetDefaultAudioDriver(platform::AudioDriver::Dummy);
  auto runner = platform::HeadlessRunner::Create();
  if (!runner) {
    std::fprintf(stderr, "velmora-sim: %s\n", runner.error().message.c_str());
    return 1;
  }
  // Set before the startup sequence, so that dates read from there on come from --now and not from
  // the machine.
  platform::SetVirtualCalendar(platform::ParseRFC3339(options.now));
  game::RunStartupSequence();
  // The same order as the game: the renderer exists, then the first scene is made.
  if (options.start && !StartScene(options, varsFile)) return 2;
  game::Game game;
  (*runner)->Start(game);
  // The play toggles go to the first story scene the run reaches (from the logo, that is the
  // opening after the name input).
  const bool anyToggle = options.autoPlay || options.readSkip || options.skipAll;
  // The toggles are given once. Without this flag they would be set again after each tick and
  // would undo any change made during play.
  bool togglesApplied = false;
  const auto applyToggles = [&] {
    if (togglesApplied || !anyToggle) return;
    // Does nothing until a story scene is current, which is why it is called again after every
    // tick.
    if (const auto story = std::dynamic_pointer_cast<scenes::MainScene>(scenes::GetScene())) {
      story->ApplyToggles({options.autoPlay, options.readSkip, options.skipAll});
      togglesApplied = true;
    }
  };
  applyToggles();

  platform::InputCollector collector;
  using Clock = ThreadCpuClock;
  Clock::duration updateTime{}, drawTime{};
  long long framesDrawn = 0;
  // Updates in which a message finished typing: the moment its read mark is saved.
  Clock::duration messageEndTime{}, messageEndMax{};
  long long messageEnds = 0;
  const auto messageFinished = [] {
    const auto story = std::dynamic_pointer_cast<scenes::MainScene>(scenes::GetScene());
    // An empty message is left out, so a story scene that shows no text yet is not taken for one
    // that has finished typing.
    return story && story->IsMessageFinished() && !story->Message().empty();
  };
  // Taken before the first tick, so a message that is already complete at the start is not counted
  // as one that ended.
  bool finishedBefore = messageFinished();
  // Every tick's costs, for the spread: a tick that loads pictures (a character shown) costs
  // far more than the steady ticks around it, and the mean alone hides which is which.
  std::vector<double> updateSamples, drawSamples;
  if (options.bench) {
    updateSamples.reserve(static_cast<std::size_t>(options.ticks));
    drawSamples.reserve(static_cast<std::size_t>(options.ticks));
  }
  int exitCode = 0;
  std::optional<sim::Monkey> monkey;
  MonkeyWatch watch;
  if (options.monkey) monkey.emplace(*options.monkey);
  // The order within a tick is fixed: input, update, draw, clock, and only then pictures and
  // dumps, so these show the state after the tick they name.
  for (long long tick = 0; tick < options.ticks; ++tick) {
    if (monkey) {
      // The monkey replaces the script; ParseArgs refuses to combine it with --input or --plan.
      monkey->Apply(collector);
    } else {
      script.Apply(tick, collector);
    }
    // The dump is made before the update, so on even ticks the plan decides from what the tick
    // before left behind. When it fails the run goes on: the log gets one line at that moment, and
    // the exit code is set after the loop.
    if (plan && tick % 2 == 0) {
      const bool failedBefore = plan->Failed();
      plan->Apply(tick, DumpState(tick), collector);
      if (plan->Failed() && !failedBefore) log::Printf("Plan: {}", plan->Error());
    }
    const auto t0 = Clock::now();
    // A failed update is not acted on at once: the tick is still presented and the clock advanced
    // before the loop ends further down.
    auto result = (*runner)->UpdateOnly(game, collector.NextTick());
    // Ends the update and begins the drawing, so nothing falls between the two measurements.
    const auto t1 = Clock::now();
    const bool presented = (*runner)->Present(game);
    if (presented) ++framesDrawn;
    const auto t2 = Clock::now();
    updateTime += t1 - t0;
    drawTime += t2 - t1;
    if (options.bench) {
      updateSamples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      drawSamples.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      const bool finished = messageFinished();
      // Only the change from unfinished to finished counts. The sequence no, no, yes, yes, no, yes
      // over six ticks gives two ends, at the third and the sixth.
      if (finished && !finishedBefore) {
        ++messageEnds;
        messageEndTime += t1 - t0;
        messageEndMax = std::max(messageEndMax, t1 - t0);
      }
      finishedBefore = finished;
    }
    (*runner)->AdvanceClock();
    applyToggles();
    // Comes before the pictures and dumps, so none are written for a tick whose update failed.
    if (!result) {
      log::Printf("{}", result.error());
      exitCode = 1;
      break;
    }
    // The whole list is searched, so several files may be asked for at the same tick. A file that
    // cannot be written spoils the exit code but does not stop the run.
    for (const auto& [shotTick, file] : screenshots) {
      if (shotTick != tick) continue;
      if (auto saved = (*runner)->Screen().SavePNG(file); !saved) {
        std::fprintf(stderr, "velmora-sim: screenshot: %s\n", saved.error().message.c_str());
        exitCode = 1;
      }
    }
    for (const auto& [dumpTick, file] : stateAt) {
      if (dumpTick == tick && !WriteState(file, tick)) exitCode = 1;
    }
    // The window presents only when the scene reports a change: now and then the monkey draws
    // afresh on a tick that presented nothing, and a picture that differs is a missed report.
    if (monkey && !presented && tick % kStaleCheckTicks == 0 && !CheckNotStale(**runner, game, tick)) {
      exitCode = 1;
      break;
    }
    // The full state is printed when the run is stuck, since together with the seed it is what
    // there is to find the cause with.
    if (monkey && !watch.Note(tick)) {
      std::fprintf(stderr, "velmora-sim: monkey %llu stuck for %lld ticks at tick %lld; the state:\n%s\n",
                   static_cast<unsigned long long>(*options.monkey), MonkeyWatch::kStuckTicks, tick,
                   DumpState(tick).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
      exitCode = 1;
      break;
    }
  }
  // What an hour of play leaves behind shows apart from what the screen it ended on holds when
  // the run is measured again on one screen: back to the title, and a minute and a second there
  // without input, long enough for the caches to let go of what the title does not show.
  const MemoryUse end = monkey ? MeasureMemory() : MemoryUse{};
  // Stays empty after a failed run and after fewer than 3,600 ticks; that is the same limit as for
  // the first-minute figure it is compared with.
  std::optional<MemoryUse> atRest;
  if (monkey && exitCode == 0 && options.ticks >= MonkeyWatch::kFirstMinute) {
    // As the config window's return to the title does: its music and ambient sound stop.
    if (const auto sound = audio::GlobalManager()) {
      sound->StopBGM();
      sound->StopAmbient();
    }
    scenes::GoToTitle();
    for (long long rest = 0; rest < MonkeyWatch::kRestTicks; ++rest) {
      // Nothing is applied to the collector here, so the title gets no new input. watch.Note is
      // not called either, so these ticks do not appear among the scenes visited.
      if (auto result = (*runner)->UpdateOnly(game, collector.NextTick()); !result) {
        log::Printf("{}", result.error());
        exitCode = 1;
        break;
      }
      (void)(*runner)->Present(game);
      (*runner)->AdvanceClock();
    }
    // Taken even if an update failed above, so the report still has a figure for the title.
    atRest = MeasureMemory();
  }
  if (monkey) watch.Report(*options.monkey, options.ticks, end, atRest);
  // Files the run queued for the disk are there when the simulator exits.
  state::StopBackgroundWriter();
  // The tick written is --ticks, one past the last that ran: 600 after the ticks 0 to 599. After a
  // long monkey run this is the state of the title, because the rest has already taken place.
  if (stateOut && !WriteState(*stateOut, options.ticks)) exitCode = 1;
  // A plan with steps left over fails as well: the run must reach its end within --ticks.
  if (plan && (plan->Failed() || !plan->Done())) {
    std::fprintf(stderr, "velmora-sim: --plan: %s\n", plan->Progress().c_str());
    exitCode = 1;
  }
  if (options.bench && options.ticks > 0) {
    const auto perTick = [&](Clock::duration d, long long count) {
      // A run that drew no frame has a count of 0 and gets 0.0 instead of a division by zero.
      return count > 0 ? std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(count) : 0.0;
    };
    const double update = perTick(updateTime, options.ticks);
    // Divided by the frames drawn and not by the ticks, so update + draw is the cost of a tick
    // that draws, not of an average tick.
    const double draw = perTick(drawTime, framesDrawn);
    std::printf(
        "CPU time of the game thread\n"
        "ticks: %lld\nframes drawn: %lld\nupdate: %.4f ms/tick\ndraw: %.4f ms/frame\n"
        "update+draw: %.4f ms (a tick with a frame)\n",
        options.ticks, framesDrawn, update, draw, update + draw);
    const auto spread = [](const char* what, std::vector<double>& samples) {
      if (samples.empty()) return;
      // Sorts the samples in place, so the order of the ticks is lost; nothing after this needs
      // it.
      std::sort(samples.begin(), samples.end());
      const auto at = [&](double q) {
        // With 600 samples the median is number 300 and the 99th percentile number 594 of the
        // sorted list, counted from 0. The limit keeps the index inside the list even for q = 1.
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
      };
      std::printf("%s spread: median %.4f ms, 99th percentile %.4f ms, max %.4f ms\n", what, at(0.5), at(0.99),
                  samples.back());
    };
    spread("update", updateSamples);
    spread("draw (ticks with and without a frame)", drawSamples);
    if (messageEnds > 0) {
      // The maximum is a single duration, so the count of 1 merely turns it into milliseconds.
      std::printf("update at a message end: %.4f ms mean, %.4f ms max (%lld ends)\n",
                  perTick(messageEndTime, messageEnds), perTick(messageEndMax, 1), messageEnds);
    }
  }
  // Here 0 is a clean run and 1 a fault during it; wrong options and input files that cannot be
  // used have returned 2 further up.
  return exitCode;
}
