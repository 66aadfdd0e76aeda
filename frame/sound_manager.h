// Music (one looping track at a time) and sound effects by clip name, with the stored mutes and
// volumes applied to their sources. One persistent SoundManager serves the whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/sound_pool.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class SoundManager : public engine::Component {
 public:
  class Volume {
   public:
    static constexpr const char* BgmKey = "SoundManager.Volume.BgmKey";
    static constexpr const char* SeKey = "SoundManager.Volume.SeKey";
    static float Bgm();
    static void SetBgm(float value);
    static float Se();
    static void SetSe(float value);
    static void Initialize();
  };
  class Mute {
   public:
    static constexpr const char* BgmKey = "SoundManager.Mute.BgmKey";
    static constexpr const char* SeKey = "SoundManager.Mute.SeKey";
    static bool Bgm();
    static void SetBgm(bool value);
    static bool Se();
    static void SetSe(bool value);
    static void Initialize();
  };

  static SoundManager* Instance();
  static engine::AudioSource* BgmSource();
  static const std::vector<engine::Ref<engine::AudioSource>>& SeSources();
  static SoundPool& Pool();

  static void PlayBgm(const std::string& name);
  static void PlaySe(const std::string& name, bool loop = false);
  static void StopBgm();
  static void StopSe(const std::string& name);
  static void StopSe();
  static void Initialize();

  static engine::GameObject* CreateSceneObject(const std::string& name, engine::Transform* parent);
  template <class T>
  static T* CreateComponent(const std::string& name, engine::Transform* parent) {
    return CreateSceneObject(name, parent)->AddComponent<T>();
  }

  engine::Ref<engine::AudioSource> _bgmSource;
  engine::Ref<engine::GameObject> _seParent;
  std::vector<engine::Ref<engine::AudioSource>> _seSources;

 protected:
  void Awake() override;

 private:
  engine::AudioSource* EnsureBgm();
  void EnsureSe();
  static engine::AudioSource* FindSe(const std::string& name);
};

// Starts or stops a named track or effect from the scene data.
class PlaySound : public engine::Cloneable<PlaySound> {
 public:
  bool _bgm = false;
  std::string _name;
  bool _onEnable = false;

  void Play();
  void Stop();

 protected:
  void OnEnable() override;
};
