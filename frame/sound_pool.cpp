/*
 * Builds the clip lists from tab-separated text and registers the loader that reads this text. A
 * bad line is logged and skipped, so it costs one clip and not the whole pool.
 */
#include "frame/sound_pool.h"

#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

std::shared_ptr<SoundPool> SoundPool::FromList(const std::string& source) {
  auto pool = std::make_shared<SoundPool>();
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    // Text with CRLF line ends leaves a '\r' after getline, which would otherwise become part of
    // the clip's name and path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    // Without a tab, find gives npos, so the kind is the whole line, the name is empty and the
    // line is rejected below.
    std::string kind = line.substr(0, tab);
    std::string name = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (name.empty() || (kind != "bgm" && kind != "se")) {
      engine::Log::Warning("SoundPool: line not understood: " + line);
      continue;
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // The line "se<TAB>click" gives the path "sound/click.wav".
    clip->path = "sound/" + name + ".wav";
    (kind == "bgm" ? pool->_bgm : pool->_se).push_back(clip);
  }
  return pool;
}

void SoundPool::RegisterResource() {
  if (engine::Resources::Has(Path)) return;
  engine::Resources::Register<SoundPool>(Path, []() -> std::shared_ptr<SoundPool> {
    auto text = engine::Resources::ReadText("sound/sound_pool.tsv");
    return text ? FromList(*text) : std::make_shared<SoundPool>();
  });
}
