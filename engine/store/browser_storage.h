// In the browser the store's folder lives in memory, mounted over IndexedDB
// (the page fills it from IndexedDB before the game starts); this copies it
// back after a commit. Outside the browser there is nothing to copy.
#pragma once

namespace eng {

// Starts copying the browser's mounted folders into IndexedDB. A copy asked
// for while one runs is made once that one ends, so the last commit always
// lands. The page can watch `window.gameStoreSync` ({running, done, failed}).
void syncBrowserStorage();

}  // namespace eng
