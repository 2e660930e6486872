/*
 * Opens the FluidSynth shared library at run time and gathers the functions used from it in one
 * table of typed pointers. The first fluidSynth() call runs load(), which passes each name through
 * find(); one missing name throws, so a table that is returned has no null entries.
 */
#include "player/fluid_synth_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// The reason is appended as it comes, without conversion; a null one becomes empty text, since
// std::string must not be built from null.
Failure notLoaded(const char* reason) {
  return Failure::conversion(utf8ToCp1251("Не удается загрузить библиотеку FluidSynth: ") +
                             std::string(reason ? reason : ""));
}

template <typename Function>
void find(void* library, const char* name, Function& function) {
  // The pointer type is deduced from the field passed in; dlsym gives a bare address, so nothing
  // checks that the declared signature matches the library's.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (function == nullptr) throw notLoaded(::dlerror());
}

FluidSynthLibrary load() {
  // Kept for the life of the program.
  void* library = ::dlopen(MELVORIN_FLUID_SYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw notLoaded(::dlerror());
  FluidSynthLibrary functions;
  find(library, "fluid_set_log_function", functions.fluid_set_log_function);
  find(library, "new_fluid_settings", functions.new_fluid_settings);
  find(library, "delete_fluid_settings", functions.delete_fluid_settings);
  find(library, "fluid_settings_setnum", functions.fluid_settings_setnum);
  find(library, "fluid_settings_setint", functions.fluid_settings_setint);
  find(library, "new_fluid_synth", functions.new_fluid_synth);
  find(library, "delete_fluid_synth", functions.delete_fluid_synth);
  find(library, "fluid_synth_sfload", functions.fluid_synth_sfload);
  find(library, "fluid_synth_noteon", functions.fluid_synth_noteon);
  find(library, "fluid_synth_noteoff", functions.fluid_synth_noteoff);
  find(library, "fluid_synth_key_pressure", functions.fluid_synth_key_pressure);
  find(library, "fluid_synth_cc", functions.fluid_synth_cc);
  find(library, "fluid_synth_program_change", functions.fluid_synth_program_change);
  find(library, "fluid_synth_channel_pressure", functions.fluid_synth_channel_pressure);
  find(library, "fluid_synth_pitch_bend", functions.fluid_synth_pitch_bend);
  find(library, "fluid_synth_all_sounds_off", functions.fluid_synth_all_sounds_off);
  find(library, "fluid_synth_system_reset", functions.fluid_synth_system_reset);
  find(library, "fluid_synth_set_gain", functions.fluid_synth_set_gain);
  find(library, "fluid_synth_write_s16", functions.fluid_synth_write_s16);
  find(library, "new_fluid_audio_driver", functions.new_fluid_audio_driver);
  find(library, "delete_fluid_audio_driver", functions.delete_fluid_audio_driver);
  return functions;
}

}  // namespace

const FluidSynthLibrary& fluidSynth() {
  // If load() throws, the static stays uninitialised and the next call tries again; after a
  // success, concurrent and later callers share the same table.
  static const FluidSynthLibrary functions = load();
  return functions;
}

}  // namespace melvorin
