#pragma once
// `snapshot --detail`: what stands behind each card, beside the figures.

#include "metrics/figures/CardDetails.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vantrel::cli {

// Reads every card; the first call is the base of the next one's interval.
// Every card's details: what reading holds (processors, interfaces) and what sampler reads beyond it.
void sampleAllCards(figures::CardDetailsSampler& sampler, const metrics::LiveReading& reading,
                    figures::CardDetails& details);

// Numbers raw (percent, bytes, bytes per second), unknown ones null.
nlohmann::json detailJSON(const figures::CardDetails& details);

// Lines under the one-line figures, the way the popup words them.
std::string detailLines(const figures::CardDetails& details);

} // namespace vantrel::cli
