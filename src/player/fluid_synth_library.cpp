#include "player/fluid_synth_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

Failure notLoaded(const char* reason) {
  return Failure::conversion(utf8ToCp1251("Не удается загрузить библиотеку FluidSynth: ") +
                             std::string(reason ? reason : ""));
}

FluidSynthLibrary load() {
  // Kept for the life of the program.
  void* library = ::dlopen(MELVORIN_FLUID_SYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw notLoaded(::dlerror());
  FluidSynthLibrary functions;
#define MELVORIN_FLUID_SYNTH_LOOKUP(name) \
  functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
  if (functions.name == nullptr) throw notLoaded(::dlerror());
  MELVORIN_FLUID_SYNTH_FUNCTIONS(MELVORIN_FLUID_SYNTH_LOOKUP)
#undef MELVORIN_FLUID_SYNTH_LOOKUP
  return functions;
}

}  // namespace

const FluidSynthLibrary& fluidSynth() {
  static const FluidSynthLibrary functions = load();
  return functions;
}

}  // namespace melvorin
