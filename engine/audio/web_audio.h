// The browser's side of sound: its AudioContext stays suspended until the
// player touches, clicks or types, and is not closed by OpenAL. Internal to
// the audio module; both do nothing outside the browser.
#pragma once

namespace eng {

// Resumes every sound context at the first gesture that lets the page play
// sound (a touch's end, a press, a key), and at later ones if a new context
// starts suspended. Installs its listeners once per page.
void startWebAudioOnFirstGesture();
// Closes the browser's AudioContext behind an OpenAL context about to go, so
// a demo of many sessions does not keep one per session.
void closeWebAudioContext(void* alcContext);

}  // namespace eng
