#pragma once
// Counts the calls of the global operator new made on this thread while a counter is alive
// (the test program replaces operator new for this).
#include <cstdint>

namespace velmora::testing {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  [[nodiscard]] std::int64_t Count() const;
};

}  // namespace velmora::testing
