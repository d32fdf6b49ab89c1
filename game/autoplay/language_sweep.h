// The menu autoplay's tour of the languages: through the globe button's page it picks every
// language of the text table in turn, reads the main page in each (the report's
// "languages": the language, its index and every text shown), and comes back to the one it
// found; then it opens the exit page and stays.
#pragma once

#include "engine/core/routine.h"

namespace kelvora {

class AutoplayDriver;

kel::Routine SweepLanguages(AutoplayDriver* d);

}  // namespace kelvora
