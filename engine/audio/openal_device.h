// The ALC device and context behind an OpenAL backend. Internal to the audio
// module: only its .cpp files include this (it pulls in the OpenAL headers).
#pragma once

#include "engine/audio/openal_backend.h"

#include "engine/audio/web_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no extensions header, and no loopback device to
// render with.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only

    Device(ALCdevice* d, ALCcontext* c) : device(d), context(c) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        if (context) closeWebAudioContext(context);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

}  // namespace eng
