/*
 * Plays music on one looping source and effects on one source per pooled clip, and keeps volumes
 * and mutes in the preference store. The static calls go through Instance, which finds or builds
 * the persistent component; the sources are built on first use from the clips in Pool. Setters
 * write both the live sources and the store, so stored settings are applied by passing each
 * getter's value back through its setter.
 */
#include "frame/sound_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/store/prefs.h"

namespace {

// Shared by Instance and Awake, so a manager that wakes by itself and one built on demand end up
// in the same slot.
engine::Ref<SoundManager>& Remembered() {
  static engine::Ref<SoundManager> instance;
  return instance;
}

// A key that was never written reads as 0, which means not muted.
bool Flag(const char* key) { return store::Prefs::GetInt(key, 0) == 1; }

}  // namespace

// Full volume is the default until a value has been stored.
float SoundManager::Volume::Bgm() { return store::Prefs::GetFloat(BgmKey, 1); }
float SoundManager::Volume::Se() { return store::Prefs::GetFloat(SeKey, 1); }
bool SoundManager::Mute::Bgm() { return Flag(BgmKey); }
bool SoundManager::Mute::Se() { return Flag(SeKey); }

void SoundManager::Volume::SetBgm(float value) {
  BgmSource()->SetVolume(value);
  store::Prefs::SetFloat(BgmKey, value);
  store::Prefs::Save();
}

void SoundManager::Volume::SetSe(float value) {
  // Asking for the sources builds them when missing, so a value set before the first effect is
  // played still reaches them.
  for (auto& s : SeSources())
    if (s) s->SetVolume(value);
  store::Prefs::SetFloat(SeKey, value);
  store::Prefs::Save();
}

void SoundManager::Mute::SetBgm(bool value) {
  BgmSource()->SetMute(value);
  store::Prefs::SetInt(BgmKey, value ? 1 : 0);
}

void SoundManager::Mute::SetSe(bool value) {
  for (auto& s : SeSources())
    if (s) s->SetMute(value);
  store::Prefs::SetInt(SeKey, value ? 1 : 0);
  store::Prefs::Save();
}

void SoundManager::Volume::Initialize() {
  // On a first run this also writes the default to the store.
  SetBgm(Bgm());
  SetSe(Se());
}

void SoundManager::Mute::Initialize() {
  SetBgm(Bgm());
  SetSe(Se());
}

SoundPool& SoundManager::Pool() {
  static std::shared_ptr<SoundPool> pool;
  if (!pool) {
    SoundPool::RegisterResource();
    pool = engine::Resources::Load<SoundPool>(SoundPool::Path);
    // An empty pool stands in for a failed load, so the returned reference is valid and lookups
    // simply find nothing.
    if (!pool) pool = std::make_shared<SoundPool>();
  }
  return *pool;
}

SoundManager* SoundManager::Instance() {
  auto& instance = Remembered();
  if (!instance) {
    // A manager already present in the scene is adopted before a new one is built.
    auto found = engine::Engine::Current().FindAll<SoundManager>();
    if (!found.empty()) {
      instance = found.front();
    } else {
      auto* go = engine::GameObject::Create("SoundManager");
      go->AddComponent<engine::AudioListener>();
      instance = go->AddComponent<SoundManager>();  // its Awake applies the stored settings
    }
    // The root is kept rather than the manager's own object, because an adopted manager may sit
    // below other objects.
    engine::DontDestroyOnLoad(instance->transform()->root()->gameObject());
  }
  return instance.get();
}

void SoundManager::Awake() {
  // Must come before Initialize: its setters call Instance, which would search for or build
  // another manager while the slot is empty.
  if (!Remembered()) Remembered() = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  Initialize();
}

engine::GameObject* SoundManager::CreateSceneObject(const std::string& name, engine::Transform* parent) {
  return engine::GameObject::Create(name, parent);
}

engine::AudioSource* SoundManager::EnsureBgm() {
  if (!_bgmSource) {
    auto* source = CreateComponent<engine::AudioSource>("Bgm", transform());
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    _bgmSource = source;
  }
  return _bgmSource.get();
}

void SoundManager::EnsureSe() {
  // The parent object doubles as the mark that the sources exist. Once its reference is empty the
  // whole set is built again, which is why the list is cleared below.
  if (_seParent) return;
  _seParent = CreateSceneObject("Se", transform());
  _seSources.clear();
  for (const auto& clip : Pool().Se()) {
    // With a source for each clip, different effects can overlap, while a repeated effect reuses
    // its own source.
    auto* source = engine::GameObject::Create(clip->name, _seParent->transform())->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetLoop(false);
    source->SetPlayOnAwake(false);
    _seSources.push_back(source);
  }
}

engine::AudioSource* SoundManager::BgmSource() { return Instance()->EnsureBgm(); }

const std::vector<engine::Ref<engine::AudioSource>>& SoundManager::SeSources() {
  SoundManager* m = Instance();
  m->EnsureSe();
  return m->_seSources;
}

// Returns the first source whose clip has this name, or null, in which case the play and stop
// calls do nothing.
engine::AudioSource* SoundManager::FindSe(const std::string& name) {
  for (auto& s : SeSources())
    if (s && s->clip() && s->clip()->name == name) return s.get();
  return nullptr;
}

void SoundManager::PlayBgm(const std::string& name) {
  Volume::SetBgm(1);
  engine::AudioSource* source = BgmSource();
  // Compares the chosen clip, so asking for the current track again does not restart it.
  if (source->clip() && source->clip()->name == name) return;
  for (const auto& clip : Pool().Bgm()) {
    // A name that matches no clip leaves the current track untouched, since Stop is called only
    // after a match.
    if (clip->name != name) continue;
    source->Stop();
    source->SetClip(clip);
    source->Play();
    return;
  }
}

void SoundManager::PlaySe(const std::string& name, bool loop) {
  if (engine::AudioSource* s = FindSe(name)) {
    // Set on every play because the source is reused and would otherwise keep the loop setting of
    // the previous call.
    s->SetLoop(loop);
    s->Play();
  }
}

void SoundManager::StopBgm() { BgmSource()->Stop(); }

void SoundManager::StopSe(const std::string& name) {
  if (engine::AudioSource* s = FindSe(name)) s->Stop();
}

void SoundManager::StopSe() {
  for (auto& s : SeSources())
    if (s) s->Stop();
}

void SoundManager::Initialize() {
  Volume::Initialize();
  Mute::Initialize();
}

void PlaySound::OnEnable() {
  if (_onEnable) Play();
}

void PlaySound::Play() {
  if (_bgm)
    SoundManager::PlayBgm(_name);
  else
    SoundManager::PlaySe(_name, false);
}

void PlaySound::Stop() {
  if (_bgm)
    SoundManager::StopBgm();
  else
    SoundManager::StopSe(_name);
}
