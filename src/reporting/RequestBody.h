#pragma once
// The body of a post: the record as one compact JSON object of strings, UTF-8.

#include "reporting/NetworkRecords.h"

#include <string>

namespace vantrel::reporting {

// Never fails: invalid UTF-8 sequences become U+FFFD and NUL characters are
// dropped (the server's database cannot store them and would refuse the object).
std::string jsonBody(const EventParameters& parameters);

} // namespace vantrel::reporting
