#pragma once

namespace korva::host {

struct HostOptions;

// Before the application object exists: a run that shows nothing to anyone (--check,
// --screenshots) takes Qt's offscreen platform when there is no display; a run that
// needs one and has none is refused with a HostError instead of Qt's abort.
void chooseDisplay(const HostOptions &options);

// A display is set, or the user chose Qt's platform himself (QT_QPA_PLATFORM).
bool platformChosen();

} // namespace korva::host
