// The installed mediation agent.
#include "sdk/mediation/mediation.h"

namespace kel::sdk {
namespace {
Mediation* instance = nullptr;
}  // namespace

Mediation* Mediation::Instance() { return instance; }
void Mediation::SetInstance(Mediation* agent) { instance = agent; }

}  // namespace kel::sdk
