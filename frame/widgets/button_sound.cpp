/*
 * Plays the cancel or the ordinary clip once update is set.
 */
#include "frame/widgets/button_sound.h"

#include "frame/sound_manager.h"

void ButtonSound::Play(bool cancel) {
  if (!update) return;
  SoundManager::PlaySe(cancel ? CancelClip : ButtonClip);
}
