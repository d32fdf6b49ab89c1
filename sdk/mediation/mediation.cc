// The installed mediation agent.
#include "sdk/mediation/mediation.h"

#include "engine/core/context.h"

namespace kel::sdk {
namespace {
// The agent the executable installed for the running engine; forgotten with the engine.
struct InstalledAgent {
  Mediation* agent = nullptr;
};
}  // namespace

Mediation* Mediation::Instance() { return ContextState<InstalledAgent>().agent; }
void Mediation::SetInstance(Mediation* agent) { ContextState<InstalledAgent>().agent = agent; }

}  // namespace kel::sdk
