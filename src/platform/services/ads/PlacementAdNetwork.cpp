/*
 * Turns the placement network's error and completion values into fixed names for text output. The
 * pointers returned are to string literals, so they stay valid for the whole run and are not to be
 * freed.
 */
#include "platform/services/ads/PlacementAdNetwork.h"

namespace gw {

const char* PlacementErrorName(PlacementError error)
{
    switch (error) {
    case PlacementError::NotInitialized: return "NotInitialized";
    case PlacementError::InitializationFailed: return "InitializationFailed";
    case PlacementError::InvalidArgument: return "InvalidArgument";
    case PlacementError::NoFill: return "NoFill";
    case PlacementError::Timeout: return "Timeout";
    case PlacementError::NotReady: return "NotReady";
    case PlacementError::AlreadyShowing: return "AlreadyShowing";
    case PlacementError::PlaybackFailed: return "PlaybackFailed";
    case PlacementError::Internal: return "Internal";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

const char* ShowCompletionName(ShowCompletion completion)
{
    switch (completion) {
    case ShowCompletion::Completed: return "Completed";
    case ShowCompletion::Skipped: return "Skipped";
    case ShowCompletion::NotDetermined: return "NotDetermined";
    }
    return "?";
}

} // namespace gw
