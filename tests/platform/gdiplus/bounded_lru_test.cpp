/*
 * Runs scripted additions and look-ups against a cache bounded by entry count and total bytes,
 * then checks what it still holds. In the integer tests each value is ten times its key, so a
 * wrong pairing shows as well as a missing key. Because a look-up changes the order of use, Kept
 * runs after the steps whose evictions are being checked.
 */
#include "platform/gdiplus/bounded_lru.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Gdiplus::detail::BoundedLru;
using Gdiplus::detail::LruBounds;

// The keys still kept, of those asked about; asking makes each the most recently used, so
// the keys are asked in the order they went in.
std::string Kept(BoundedLru<int, int>& lru, std::initializer_list<int> keys) {
  std::string kept;
  for (int key : keys) {
    if (const int* value = lru.Find(key))
      kept += std::to_string(key) + "=" + std::to_string(*value) + " ";
  }
  return kept;
}

TEST(BoundedLru, ForgetsTheLeastRecentlyUsedBeyondItsBounds) {
  struct Step {
    int key;
    std::size_t bytes;
    bool find;  // a look-up of `key` rather than an addition
  };
  struct Case {
    const char* name;
    LruBounds bounds;
    std::vector<Step> steps;
    std::size_t size, bytes;
    std::string kept;
  };
  // With bounds {9, 25} a third entry of 10 bytes brings the total to 30, so key 1 goes and 20
  // bytes remain. A 40-byte entry also pushes key 1 out but stays itself, leaving a total above
  // the bound.
  const Case cases[] = {
      {"within bounds",
       {3, 100},
       {{1, 10, false}, {2, 10, false}, {3, 10, false}},
       3,
       30,
       "1=10 2=20 3=30 "},
      {"too many", {2, 100}, {{1, 10, false}, {2, 10, false}, {3, 10, false}}, 2, 20, "2=20 3=30 "},
      {"too many bytes",
       {9, 25},
       {{1, 10, false}, {2, 10, false}, {3, 10, false}},
       2,
       20,
       "2=20 3=30 "},
      {"a look-up keeps the oldest",
       {2, 100},
       {{1, 10, false}, {2, 10, false}, {1, 0, true}, {3, 10, false}},
       2,
       20,
       "1=10 3=30 "},
      {"one larger than the bound stays alone",
       {9, 25},
       {{1, 10, false}, {2, 40, false}},
       1,
       40,
       "2=20 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundedLru<int, int> lru(c.bounds);
    for (const Step& step : c.steps) {
      if (step.find) {
        EXPECT_NE(lru.Find(step.key), nullptr);
      } else {
        lru.Add(step.key, step.key * 10, step.bytes);
      }
    }
    EXPECT_EQ(lru.Size(), c.size);
    EXPECT_EQ(lru.Bytes(), c.bytes);
    EXPECT_EQ(Kept(lru, {1, 2, 3}), c.kept);
  }
}

TEST(BoundedLru, TakesTheMostRecentOfRepeatedKeysOut) {
  BoundedLru<int, std::string> lru({8, 100});
  lru.Add(7, "older", 10);
  lru.Add(5, "other", 10);
  // A repeated key does not replace the earlier entry: both stay held, and Take removes one per
  // call, newest first, then gives nullopt.
  lru.Add(7, "newer", 10);
  EXPECT_EQ(lru.Take(7), "newer");
  EXPECT_EQ(lru.Take(7), "older");
  EXPECT_EQ(lru.Take(7), std::nullopt);
  EXPECT_EQ(lru.Size(), 1u);
  EXPECT_EQ(lru.Bytes(), 10u);
}

TEST(BoundedLru, NarrowerBoundsForgetAtOnce) {
  BoundedLru<int, int> lru({8, 100});
  for (int key = 1; key <= 4; ++key) lru.Add(key, key * 10, 10);
  // No Add follows, so the lower limit has to drop keys 1 and 2 by itself.
  lru.SetBounds({2, 100});
  EXPECT_EQ(Kept(lru, {1, 2, 3, 4}), "3=30 4=40 ");
  lru.Clear();
  EXPECT_EQ(lru.Size(), 0u);
  EXPECT_EQ(lru.Bytes(), 0u);
  EXPECT_EQ(lru.Find(4), nullptr);
}

}  // namespace
