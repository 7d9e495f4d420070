// The background tune's timing, shared with the tests that check its loop.
#pragma once

namespace sfx {

inline constexpr double kMusicBeatsPerMinute = 100.0;
inline constexpr int kMusicBars = 16;
inline constexpr int kMusicBeatsPerBar = 4;

}  // namespace sfx
