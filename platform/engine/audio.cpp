/*
 * Routes audio sources to a backend kept as a service of the current engine, with a silent one
 * that records events and works out from the clock what would still be playing.
 */
#include "platform/engine/audio.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
std::shared_ptr<AudioBackend> BackendOf(Engine& e) {
  auto b = e.Service<AudioBackend>();
  if (!b) {
    b = std::make_shared<HeadlessAudio>();
    // Stored, so that later calls reach the same instance and its recorded events.
    e.SetService<AudioBackend>(b);
  }
  return b;
}
}  // namespace

AudioBackend& Audio::backend() { return *BackendOf(Engine::Current()); }
void Audio::SetBackend(std::shared_ptr<AudioBackend> b) { Engine::Current().SetService<AudioBackend>(std::move(b)); }
// Null when another kind of backend is set.
HeadlessAudio* Audio::headless() { return dynamic_cast<HeadlessAudio*>(&backend()); }

void HeadlessAudio::Play(const AudioSource& s) {
  auto c = s.clip();
  events_.push_back({Event::Kind::Play, c ? c->name : "", s.volume(), s.loop(), s.mute(), s.name()});
  // A source has one entry at most: playing again restarts it.
  std::erase_if(playing_, [&](auto& p) { return p.source == s.GetInstanceID(); });
  playing_.push_back({s.GetInstanceID(), Time::realtimeSinceStartup(), c ? c->length : 0, s.loop()});
}

void HeadlessAudio::PlayOneShot(const AudioSource& s, const AudioClip& clip, float volume) {
  // One-shots are recorded but not tracked, so they never make a source count as playing.
  events_.push_back({Event::Kind::OneShot, clip.name, volume, false, s.mute(), s.name()});
}

void HeadlessAudio::Stop(const AudioSource& s) {
  // A clip that ran out by itself leaves no Stop event.
  if (!IsPlaying(s)) return;
  auto c = s.clip();
  events_.push_back({Event::Kind::Stop, c ? c->name : "", s.volume(), s.loop(), s.mute(), s.name()});
  std::erase_if(playing_, [&](auto& p) { return p.source == s.GetInstanceID(); });
}

bool HeadlessAudio::IsPlaying(const AudioSource& s) const {
  for (auto& p : playing_)
    if (p.source == s.GetInstanceID())
      return p.loop || p.length <= 0 || Time::realtimeSinceStartup() - p.startedAt < p.length;
  return false;
}

std::vector<std::string> HeadlessAudio::Played() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e.kind != Event::Kind::Stop) out.push_back(e.clip);
  return out;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (isPlaying()) Audio::backend().Update(*this);
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  if (isPlaying()) Audio::backend().Update(*this);
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  Audio::backend().Play(*this);
}

void AudioSource::Stop() { Audio::backend().Stop(*this); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  // A source at volume 0.5 with scale 0.5 plays at 0.25.
  Audio::backend().PlayOneShot(*this, *c, volume_ * volumeScale);
}

bool AudioSource::isPlaying() const { return Audio::backend().IsPlaying(*this); }

void AudioSource::OnEnable() {
  // Runs on every enabling, so the clip starts afresh after each disable.
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
