/*
 * Maps engine sound sources onto SDL_mixer channels and keeps loaded clips for its lifetime. Play
 * records the channel and chunk under the source's id; Stop, Update and IsPlaying look that up and
 * touch or report the channel only while it still holds that chunk, because the mixer hands
 * finished channels to other sounds. If the device did not open, open_ stays false and playing
 * does nothing.
 */
#include "platform/desktop/mixer_audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/desktop/image_cache.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace desktop {

MixerAudio::MixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::Log::Warning(std::string("audio: no sound device, playing silently: ") + Mix_GetError());
    return;
  }
  Mix_AllocateChannels(32);
  open_ = true;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  // Playback ends before the chunks it reads are freed, and the chunks go before the device
  // closes.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The generated clips live in the build folder; clips authored as files live under the assets.
Mix_Chunk* MixerAudio::Chunk(const engine::AudioClip& clip) {
  if (clip.path.empty()) return nullptr;
  auto it = chunks_.find(clip.path);
  if (it != chunks_.end()) return it->second;
  std::filesystem::path file = AssetFile(clip.path);
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) engine::Log::Warning("audio: cannot load " + file.string());
  // Null is kept for a clip that failed, so it is not loaded or logged again.
  chunks_[clip.path] = chunk;
  return chunk;
}

int MixerAudio::MixVolume(const engine::AudioSource& s, float scale) {
  if (s.mute()) return 0;
  // Clamped before scaling to the mixer's 0 to 128: volume 0.5 with scale 0.5 gives 32.
  return static_cast<int>(std::clamp(s.volume() * scale, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

void MixerAudio::Play(const engine::AudioSource& source) {
  if (!open_ || !source.clip()) return;
  // Keeps a source to one tracked channel; a clip that then fails to load leaves it silent.
  Stop(source);
  Mix_Chunk* chunk = Chunk(*source.clip());
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, source.loop() ? -1 : 0);
  // With no free channel the sound is dropped.
  if (channel < 0) return;
  Mix_Volume(channel, MixVolume(source));
  channels_[source.GetInstanceID()] = {channel, chunk};
}

void MixerAudio::PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volume) {
  if (!open_) return;
  if (Mix_Chunk* chunk = Chunk(clip)) {
    // One-shots are not recorded, so they can overlap, and Stop, Update and IsPlaying do not see
    // them.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(source, volume));
  }
}

void MixerAudio::Stop(const engine::AudioSource& source) {
  auto it = channels_.find(source.GetInstanceID());
  if (it == channels_.end()) return;
  auto [channel, chunk] = it->second;
  if (open_ && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
  channels_.erase(it);
}

void MixerAudio::Update(const engine::AudioSource& source) {
  auto it = channels_.find(source.GetInstanceID());
  if (it != channels_.end() && open_ && Mix_GetChunk(it->second.first) == it->second.second)
    Mix_Volume(it->second.first, MixVolume(source));
}

bool MixerAudio::IsPlaying(const engine::AudioSource& source) const {
  auto it = channels_.find(source.GetInstanceID());
  return it != channels_.end() && open_ && Mix_Playing(it->second.first) != 0 &&
         Mix_GetChunk(it->second.first) == it->second.second;
}

}  // namespace desktop
