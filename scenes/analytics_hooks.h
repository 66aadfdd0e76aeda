#pragma once

// The analytics of the scenes: the hit sender each reporting scene holds, and the match
// controller's screen reports sent as hits.
namespace scenes {

// The scene object "GoogleAnalytics" with the sender.
void AddAnalyticsSender();
// Puts the hit sender behind the match controller's screen reports.
void InstallPlayAnalytics();

}  // namespace scenes
