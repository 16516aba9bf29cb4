/*
 * Forwards the end-of-frame hook to the store; the World goes unused.
 */
#include "engine/prefs/PrefsSystem.h"

#include "engine/prefs/PreferenceStore.h"

namespace engine {

void PrefsSystem::endFrame(World&) {
    m_store.endFrame();
}

} // namespace engine
