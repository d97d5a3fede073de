// Raw draws fixed by hand, for tests that need the exact numbers a generator makes.
#pragma once

#include "engine/random.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace quenlor::testing {

// Feeds RandomBelow and RandomDigits the given raw draws, in order, for the life of the object.
// A draw past the end of the script fails the test; left() tells how many were not drawn.
class ScriptedDraws final : public RandomSource {
 public:
  explicit ScriptedDraws(std::vector<std::uint32_t> draws) : draws_(std::move(draws)) {
    UseRandomSource(this);
  }
  ~ScriptedDraws() override { UseRandomSource(nullptr); }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;

  std::uint32_t Draw() override {
    if (next_ == draws_.size()) {
      ADD_FAILURE() << "more than the " << draws_.size() << " scripted draws were taken";
      return 0;
    }
    return draws_[next_++];
  }

  std::size_t left() const { return draws_.size() - next_; }

 private:
  std::vector<std::uint32_t> draws_;
  std::size_t next_ = 0;
};

}  // namespace quenlor::testing
