// Writes the platform's memory-map file that tells the client library where
// the secure shared-memory window lies.
#ifndef SECURESIM_MEMORYMAPFILE_H
#define SECURESIM_MEMORYMAPFILE_H

#include "Settings.h"

#include <string>

namespace securesim {

bool writeMemoryMapFile(const Settings &settings, std::string &error);

}  // namespace securesim

#endif
