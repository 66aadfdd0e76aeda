// Audio: clips by name, the AudioSource component, and the backend that makes the sound. The
// desktop layer installs a real backend (Audio::SetBackend); headless, HeadlessAudio records what
// was played, and a clip without a known length plays until stopped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds; 0 when unknown
  std::string path;  // file under the asset root, when there is one
};

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const AudioSource& source) = 0;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  // Volume or mute changed while playing.
  virtual void Update(const AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
};

class HeadlessAudio final : public AudioBackend {
 public:
  struct Event {
    enum class Kind { Play, OneShot, Stop } kind;
    std::string clip;
    float volume;
    bool loop;
    bool mute;
    std::string source;  // object name
  };
  void Play(const AudioSource& s) override;
  void PlayOneShot(const AudioSource& s, const AudioClip& clip, float volume) override;
  void Stop(const AudioSource& s) override;
  void Update(const AudioSource&) override {}
  bool IsPlaying(const AudioSource& s) const override;

  const std::vector<Event>& events() const { return events_; }
  // Clip names played (Play and OneShot), in order.
  std::vector<std::string> Played() const;
  void Clear() { events_.clear(); }

 private:
  struct Playing {
    int source;
    double startedAt;
    float length;
    bool loop;
  };
  std::vector<Event> events_;
  std::vector<Playing> playing_;
};

class Audio {
 public:
  // The current engine's backend (a HeadlessAudio until one is set).
  static AudioBackend& backend();
  static void SetBackend(std::shared_ptr<AudioBackend> b);
  // The headless backend when that is the one in use, else null.
  static HeadlessAudio* headless();
};

class AudioSource : public Cloneable<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);
  bool loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }

  // From the start of the clip; nothing without a clip or while inactive.
  void Play();
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = true;
};

class AudioListener : public Cloneable<AudioListener> {};

}  // namespace engine
