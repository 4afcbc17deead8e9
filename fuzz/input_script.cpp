// The simulator's input scripts, parsed from text.
#include <cstddef>
#include <cstdint>

#include "fuzz_common.h"
#include "platform/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::SilenceLog();
  auto script = velmora::platform::ParseInputScriptText(velmora::fuzz::AsText(data, size));
  // A text that does not parse is an ordinary result here: the run ends normally with nothing
  // further called.
  if (script) (void)script->Size();
  return 0;
}
