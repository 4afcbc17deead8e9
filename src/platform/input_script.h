#pragma once
// Scripted input, for the simulator and the game's own --input, one event a line:
//   <tick> tap X Y | press X Y | move X Y | release | wheel DY | key NAME | keydown NAME |
//          keyup NAME | text STRING | compose STRING
// '#' starts a comment. Events of a tick are applied in file order before that tick runs.
// Lines may end in CRLF and the file may start with a UTF-8 byte order mark.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/input.h"

namespace velmora::platform {

struct InputEvent {
  enum class Kind { Tap, Press, RightClick, Move, Release, Wheel, Key, KeyDown, KeyUp, Text, Compose } kind = Kind::Tap;
  int x = 0, y = 0;
  double delta = 0;
  Key key = Key::Enter;
  std::string text;
};

class InputScript {
 public:
  void Add(long long tick, InputEvent event) { events_[tick].push_back(std::move(event)); }
  // Feeds the events of a tick to the collector.
  void Apply(long long tick, InputCollector& collector) const;
  [[nodiscard]] std::size_t Size() const;

 private:
  std::map<long long, std::vector<InputEvent>> events_;
};

Result<InputScript> ParseInputScriptText(std::string_view text);
Result<InputScript> ParseInputScript(const std::string& path);

}  // namespace velmora::platform
