// The data of the planner's report: one JSON object holding the figures of
// the run (zrfigures) and the texts they need, UTF-8, for the page's script.
#pragma once

#include <string>

#include "zr/zreport.h"

// Appends the JSON object of the run to *json.
void zrData(G& g, const ZrPhaseTime* phases, int nphases, const ZrLimits& limits,
            std::string* json);
