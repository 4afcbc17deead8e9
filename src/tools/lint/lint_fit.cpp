// The check that every message and every choice list of every script fits the message window in
// every language, laid out by the same functions the story scene and the choice list draw with.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "config/layout.h"
#include "game/assets/assets.h"
#include "game/scenario/processor.h"
#include "game/state/variables.h"
#include "game/types/json_read.h"
#include "game/ui/choice_handler.h"
#include "game/ui/text.h"
#include "platform/font.h"
#include "tools/lint/lint_context.h"

namespace velmora::lint::detail {
namespace {

// Lines of 28 pixels between the text's top and the bottom of the message window.
constexpr int kWindowBottom = config::kMainWindowHeight + config::kMessageWindowHeight;
constexpr int kRoomLines = (kWindowBottom - config::kMessageTextY) / config::kMessageLineHeight;
static_assert(kRoomLines == 4);

// The longest name the name input takes: ten full-width characters, the widest the fonts draw.
constexpr std::string_view kLongestName = "\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042\u3042";

// The fonts as the asset store loads them: each language's face, falling back on the others.
struct Fonts {
  std::shared_ptr<platform::FontSource> ja, hans, hant;

  [[nodiscard]] platform::FontSource* For(std::string_view language) const {
    if (language == "zh-CN" && hans) return hans.get();
    if (language == "zh-TW" && hant) return hant.get();
    return ja.get();
  }
};

std::shared_ptr<platform::FontSource> LoadFont(const platform::FileTree& tree, const char* path) {
  auto bytes = tree.Read(path);
  if (!bytes) return nullptr;  // the glyph check reports a missing or broken font
  auto source = platform::FontSource::Parse(std::move(*bytes));
  return source ? *source : nullptr;
}

Fonts LoadFonts(const platform::FileTree& tree) {
  Fonts fonts{LoadFont(tree, assets::kDefaultFontPath), LoadFont(tree, assets::kSimplifiedChineseFontPath),
              LoadFont(tree, assets::kTraditionalChineseFontPath)};
  assets::LinkFontFallbacks(fonts.ja, fonts.hans, fonts.hant);
  return fonts;
}

// The variables texts are filled from in one language: the longest player names, the
// language's default names of the heroines and the longest time of day; numbers as a new game
// has them.
state::GameVariables VariablesFor(const platform::FileTree& tree, std::string_view language) {
  state::GameVariables vars = state::NewGameVariables();
  vars.PlayerLastName = std::string(kLongestName);
  vars.PlayerFirstName = std::string(kLongestName);
  vars.TimeOfDay = "afternoon";
  std::map<std::string, std::string> table;
  if (auto bytes = tree.Read(fmt::format("locales/{}/ui.json", language))) {
    auto json = types::ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (json && !types::ReadJson(*json, table, types::JsonPath{})) table.clear();
  }
  const auto text = [&](const char* key) {
    const auto entry = table.find(key);
    return entry != table.end() && !entry->second.empty() ? entry->second : std::string(key);
  };
  vars.ShizukaName = text("default_name_shizuka");
  vars.AyaName = text("default_name_aya");
  vars.YuikoName = text("default_name_yuiko");
  vars.ShizukaCallName = text("default_call_shizuka");
  vars.AyaCallName = text("default_call_aya");
  vars.YuikoCallName = text("default_call_yuiko");
  return vars;
}

// A script text as the scene shows it in one language. The player's full name is joined by
// the rule of that language, not the interface's.
std::string Filled(const scenario::Processor& processor, const state::GameVariables& vars,
                   const types::LocalizedString& text, const std::string& language) {
  static constexpr std::string_view kFullName = "{player_full_name}";
  std::string raw = text.Get(language);
  const std::string fullName = vars.GetPlayerFullName(language);
  for (std::size_t at = raw.find(kFullName); at != std::string::npos; at = raw.find(kFullName, at + fullName.size())) {
    raw.replace(at, kFullName.size(), fullName);
  }
  return processor.ReplaceVariables(raw);
}

std::size_t LineCount(const ui::TextLayout& layout) { return layout.Lines.size(); }

void CheckMessageFits(Context& context, const Place& place, std::string_view language, const std::string& text,
                      int width, platform::FontSource& font) {
  // The window types the message with its tags removed, all of it at the message size.
  const std::string shown = ui::MessageText(ui::ParseTextTags(text, config::kMessageFontSize));
  const ui::TextLayout layout = ui::LayoutParsedText(ui::ParseTextTags(shown, config::kMessageFontSize), width, font);
  if (layout.Height <= kRoomLines * config::kMessageLineHeight) return;
  context.Add(place, fmt::format("{} message takes {} lines at width {}, but the window has room for {}", language,
                                 LineCount(layout), width, kRoomLines));
}

void CheckChoicesFit(Context& context, const Place& place, std::string_view language,
                     const std::vector<std::string>& texts, platform::FontSource& font) {
  if (texts.size() > static_cast<std::size_t>(kRoomLines)) {
    context.Add(place, fmt::format("{} choices, but the window has room for {}", texts.size(), kRoomLines));
    return;
  }
  double top = ui::ChoiceHandler::kTop;
  std::size_t lines = 0;
  std::optional<std::size_t> first;  // the first option that reaches past the window
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const ui::TextLayout layout = ui::ChoiceHandler::LayoutOption(texts[k], font);
    // The list stacks the options at their whole-pixel heights.
    top += static_cast<int>(layout.Height);
    lines += LineCount(layout);
    if (!first && top > kWindowBottom) first = k;
  }
  if (!first) return;
  context.Add(place, fmt::format("{} choice {} ends below the window: the choices take {} lines, the window has "
                                 "room for {}",
                                 language, *first, lines, kRoomLines));
}

}  // namespace

void CheckTextsFit(Context& context) {
  const Fonts fonts = LoadFonts(context.Tree());
  if (!fonts.ja) return;  // without the default font nothing is drawn; the glyph check says so
  const std::vector<std::string> scripts = context.LoadedScripts();
  for (const std::string language : kLanguages) {
    platform::FontSource& font = *fonts.For(language);
    state::GameVariables vars = VariablesFor(context.Tree(), language);
    const scenario::Processor processor(&vars, {}, nullptr);
    for (const std::string& name : scripts) {
      if (name == kSampleScript) continue;
      auto script = context.GetScript(name);
      if (!script || *script == nullptr) continue;
      const std::string file = platform::JoinPath("scenarios", name);
      const std::vector<assets::ScenarioCommand>& commands = (*script)->commands;
      for (std::size_t index = 0; index < commands.size(); ++index) {
        const assets::ScenarioCommand& c = commands[index];
        const Place place{file, index, c.Command};
        if (c.Command == "text" && !c.Message.texts.empty()) {
          int width = config::kMessageTextWidth;
          if (!c.FaceImage.empty() && context.HasPicture(c.FaceImage)) {
            if (const auto face = context.SizeOf(c.FaceImage)) {
              width = static_cast<int>(std::clamp<std::int64_t>(config::kMessageTextWidthWithFace - face->width, 0,
                                                                config::kMessageTextWidthWithFace));
            }
          }
          CheckMessageFits(context, place, language, Filled(processor, vars, c.Message, language), width, font);
        } else if (c.Command == "show_choices") {
          // Every option is counted, as if all their conditions held.
          std::vector<std::string> texts;
          for (const types::Choice& choice : c.Choices) texts.push_back(Filled(processor, vars, choice.Text, language));
          CheckChoicesFit(context, place, language, texts, font);
        }
      }
    }
  }
}

}  // namespace velmora::lint::detail
