#pragma once

#include "HostOptions.h"

namespace korva::host {

// What korva-host does once its options are read and the application object exists:
// opens the database, hands the session over, runs the module and returns the exit
// status. Throws HostError.
int runHost(const HostOptions &options);

} // namespace korva::host
