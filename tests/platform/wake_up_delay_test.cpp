#include "platform/wake_up_delay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ravelin::platform::WakeUpDelay;

// The lead follows the low quarter of the recent delays, never exceeds its
// bound, and forgets delays older than what it keeps.
TEST(WakeUpDelay, LeadIsALowEstimateOfRecentDelaysWithinItsBound) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> delays;
    std::int64_t lead;
  };
  const std::vector<Case> cases = {
      {"nothing seen yet", {}, 0},
      {"one delay", {130'000}, 130'000},
      {"steady delays", std::vector<std::int64_t>(40, 120'000), 120'000},
      {"early wake-ups count as none", {-5'000}, 0},
      {"a few long delays do not lead", {100'000, 100'000, 100'000, 5'000'000}, 100'000},
      {"long delays all along are bounded", std::vector<std::int64_t>(40, 5'000'000), WakeUpDelay::kMaxLeadNs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WakeUpDelay delay;
    for (std::int64_t d : c.delays) delay.Record(d);
    EXPECT_EQ(delay.LeadNs(), c.lead);
  }

  // A quiet spell after a busy one: once the kept delays are all short, so is the lead.
  WakeUpDelay delay;
  for (int i = 0; i < 32; ++i) delay.Record(3'000'000);
  for (int i = 0; i < 32; ++i) delay.Record(60'000);
  EXPECT_EQ(delay.LeadNs(), 60'000);

  // Spread delays: a quarter of them were shorter than the lead.
  WakeUpDelay spread;
  for (int i = 1; i <= 32; ++i) spread.Record(i * 10'000);
  EXPECT_EQ(spread.LeadNs(), 90'000);
}

}  // namespace
