/*
 * Passes the words after `ads` to the current simulated ad networks and turns their yes or no
 * answer into a ScriptOutcome.
 */
#include "app/ScriptAdsCommands.h"

#include "app/ScriptDriver.h"
#include "engine/ads/AdsSystem.h"
#include "engine/ads/SimulatedAds.h"

namespace app {

void addAdsCommands(ScriptDriver& driver) {
    driver.addCommand(
        "ads",
        [](ScriptDriver&, const ScriptLine& l) {
            // Looked up again on each call, so a simulation that starts or goes after registration
            // is noticed.
            engine::SimulatedAds* ads = engine::AdsSystem::currentSimulation();
            if (ads == nullptr) {
                return ScriptOutcome::error("this run has no simulated ad networks");
            }
            if (l.words.size() < 2) {
                return ScriptOutcome::error("ads fill|latency|init|finish|skip|close|expect ...");
            }
            std::string message;
            if (ads->scriptCommand(l.restAfter(1), message)) {
                return ScriptOutcome::pass();
            }
            // An unmet `ads expect` is reported as expected against found; other refusals count as
            // invalid commands.
            if (l.words[1] == "expect") {
                return ScriptOutcome::fail(l.restAfter(1), message);
            }
            return ScriptOutcome::error(message);
        },
        true);
}

} // namespace app
