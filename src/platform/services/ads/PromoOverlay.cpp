/*
 * Plays one video at a time on frame time: Open starts it, BeforeUpdate counts up to its length,
 * and Close ends it and reports whether it had finished. Reaching the end does not close it.
 */
#include "platform/services/ads/PromoOverlay.h"

namespace gw {

bool PromoOverlay::Open(std::string packageId, double seconds, Session newSession)
{
    if (open) return false;
    open = true;
    finished = false;
    promotedPackageId = std::move(packageId);
    elapsedSeconds = 0;
    durationSeconds = seconds;
    session = std::move(newSession);
    onOpened.Invoke(*this);
    return true;
}

void PromoOverlay::BeforeUpdate(float deltaSeconds)
{
    if (!open || finished) return;
    elapsedSeconds += deltaSeconds;
    if (elapsedSeconds < durationSeconds) return;
    elapsedSeconds = durationSeconds;
    finished = true;
    if (session.onFinished) session.onFinished();
}

void PromoOverlay::Click()
{
    if (open && session.onClicked) session.onClicked();
}

void PromoOverlay::Close()
{
    if (!open) return;
    // Taken out before the state is reset, so the session's onClosed, called last, may open
    // another video.
    const Session ended = std::move(session);
    const bool played = finished;
    open = false;
    session = {};
    onClosed.Invoke(*this);
    promotedPackageId.clear();
    if (ended.onClosed) ended.onClosed(played);
}

void PromoOverlay::Abandon(const void* owner)
{
    if (!open || session.owner != owner) return;
    // Leaves Close no session to call back; the overlay's own onClosed event is still raised.
    session = {};
    Close();
}

} // namespace gw
