#include "render/thread_signals.h"

namespace glyphsmith {

// Windows runs its console control handler on a thread of its own; there is no mask to set.
SignalsHeldForNewThreads::SignalsHeldForNewThreads() : saved{} {}

SignalsHeldForNewThreads::~SignalsHeldForNewThreads() = default;

}  // namespace glyphsmith
