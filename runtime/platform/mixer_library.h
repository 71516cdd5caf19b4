// SDL2_mixer, opened at run time when sound first needs the audio device: its
// library and the ~20 it pulls in (decoders, synthesisers) cost a program that
// plays nothing several milliseconds of start-up and megabytes of memory.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace ravelin::platform {

// The mixer's shared object, by the name the dynamic loader finds.
inline constexpr const char* kMixerLibraryName = "libSDL2_mixer-2.0.so.0";

// Every mixer function the audio device uses (audio.cpp), typed from the header.
#define RAVELIN_MIXER_FUNCTIONS(X)                                                          \
  X(Mix_OpenAudioDevice) X(Mix_AllocateChannels) X(Mix_CloseAudio) X(Mix_Quit)             \
  X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_RegisterEffect) X(Mix_SetPanning)             \
  X(Mix_PlayChannel) X(Mix_HaltChannel) X(Mix_Playing) X(Mix_LoadMUS_RW) X(Mix_FreeMusic)  \
  X(Mix_MusicDuration) X(Mix_PlayMusic) X(Mix_HaltMusic) X(Mix_VolumeMusic) X(Mix_SetPostMix)

struct MixerFunctions {
#define RAVELIN_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  RAVELIN_MIXER_FUNCTIONS(RAVELIN_MIXER_POINTER)
#undef RAVELIN_MIXER_POINTER
};

// The mixer's functions, the library opened on the first call and kept for
// the rest of the process; null when it cannot be opened or lacks one of
// them (MixerLibraryError() says why), and tried again on the next call.
const MixerFunctions* MixerLibrary();
std::string MixerLibraryError();

}  // namespace ravelin::platform
