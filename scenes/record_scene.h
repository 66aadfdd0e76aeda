#pragma once

// The statistics screen "Record": pages that snap sideways, with the level table, the totals
// with special moves and lost pieces, and the newest match-log rows with the log's delete button.
namespace scenes {

void BuildRecordScene();
void RegisterRecordScene(int buildIndex);

}  // namespace scenes
