// Plays the engine's audio sources through SDL2_mixer: one mixer channel per playing source,
// clips decoded once and kept. Without an audio device the game stays silent and goes on.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <utility>
#include <string>

#include "platform/engine/audio.h"

namespace desktop {

class MixerAudio final : public engine::AudioBackend {
 public:
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool ok() const { return open_; }
  void Play(const engine::AudioSource& source) override;
  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volume) override;
  void Stop(const engine::AudioSource& source) override;
  void Update(const engine::AudioSource& source) override;
  bool IsPlaying(const engine::AudioSource& source) const override;

 private:
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  static int MixVolume(const engine::AudioSource& s, float scale = 1);

  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  // Source id -> its channel and the chunk it started there (a finished channel may be reused).
  std::map<int, std::pair<int, Mix_Chunk*>> channels_;
};

}  // namespace desktop
