#pragma once
// What every scripted player that plays on does with what covers the field, as a person would: a
// video is watched to its end and closed, the house panel that came instead of one is closed, and
// the lost-result panel gets one revive and then the give-up.

namespace gw::sim {

class PlayerView;

// True when it answered something (or a video is still playing), so the field waits this turn.
// `reviveTried` is the player's own: it is set by the revive and read by the next lost panel.
bool AnswerCoveringPanels(PlayerView& view, bool& reviveTried);

} // namespace gw::sim
