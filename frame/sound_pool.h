// The game's clips: music tracks and sound effects, each looked up by name. Loaded from the
// resource "SoundPool" (the authored list under the asset root, clips under "sound/").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

class SoundPool {
 public:
  static constexpr const char* Path = "SoundPool";

  std::vector<std::shared_ptr<engine::AudioClip>> _bgm;
  std::vector<std::shared_ptr<engine::AudioClip>> _se;

  const std::vector<std::shared_ptr<engine::AudioClip>>& Bgm() const { return _bgm; }
  const std::vector<std::shared_ptr<engine::AudioClip>>& Se() const { return _se; }

  // Lines "bgm<TAB>name" or "se<TAB>name"; '#' starts a note.
  static std::shared_ptr<SoundPool> FromList(const std::string& source);
  // Registers the resource "SoundPool" unless a test registered its own.
  static void RegisterResource();
};
