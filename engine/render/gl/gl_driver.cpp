/*
 * Walks the modules loaded in the process, gathers the paths of those named like Mesa drivers,
 * then reopens each with flags that pin it.
 */
#include "engine/render/gl/gl_driver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {

void KeepGlDriverLoaded() {
  std::vector<std::string> drivers;
  // Paths are copied out first, so dlopen runs only after the walk has ended.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const char* name = info->dlpi_name;
        if (name != nullptr && std::strstr(name, "_dri.so") != nullptr) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        }
        return 0;
      },
      &drivers);
  // Already loaded: this only marks them never to be unloaded.
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine
