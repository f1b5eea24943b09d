/*
 * Formats the window's address, length and memory unit from the settings as text and puts the
 * result in place by rename, reporting any failure through the error string.
 */
#include "MemoryMapFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace securesim {

bool writeMemoryMapFile(const Settings &settings, std::string &error)
{
    // Written beside and renamed into place, so a reader never sees half a file.
    std::string tmp = settings.mmapPath + ".tmp";
    std::FILE *f = std::fopen(tmp.c_str(), "w");
    if (!f) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(f,
                 "# secure shared-memory window of the simulated secure world\n"
                 "E_SECURE_SHM_ADR          0x%08X\n"
                 "E_SECURE_SHM_LEN          0x%08X\n"
                 "E_SECURE_SHM_MEMORY_TYPE  (MIU%d | TYPE_NONE)\n",
                 settings.windowAddr, settings.windowLen, settings.miu);
    bool ok = std::fflush(f) == 0;
    // fclose stands first so that the stream is closed even after a failed flush; with the
    // operands swapped, that case would leak it.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), settings.mmapPath.c_str()) != 0) {
        error = "cannot write " + settings.mmapPath + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace securesim
