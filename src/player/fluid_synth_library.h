#pragma once

#include <fluidsynth.h>

namespace melvorin {

// The FluidSynth functions the synthesizer calls.
#define MELVORIN_FLUID_SYNTH_FUNCTIONS(F) \
  F(fluid_set_log_function) \
  F(new_fluid_settings) \
  F(delete_fluid_settings) F(fluid_settings_setnum) F(fluid_settings_setint) F(new_fluid_synth) F(delete_fluid_synth) \
      F(fluid_synth_sfload) F(fluid_synth_noteon) F(fluid_synth_noteoff) F(fluid_synth_key_pressure) F(fluid_synth_cc) \
          F(fluid_synth_program_change) F(fluid_synth_channel_pressure) F(fluid_synth_pitch_bend) \
              F(fluid_synth_all_sounds_off) F(fluid_synth_system_reset) F(fluid_synth_set_gain) \
                  F(fluid_synth_write_s16) F(new_fluid_audio_driver) F(delete_fluid_audio_driver)

struct FluidSynthLibrary {
#define MELVORIN_FLUID_SYNTH_POINTER(name) decltype(&::name) name = nullptr;
  MELVORIN_FLUID_SYNTH_FUNCTIONS(MELVORIN_FLUID_SYNTH_POINTER)
#undef MELVORIN_FLUID_SYNTH_POINTER
};

// The library, loaded the first time it is asked for: FluidSynth brings some sixty sound and display
// libraries with it, and loading them at every start cost each command about 10 ms, though only playing
// and rendering use them. Throws Failure when it cannot be loaded.
const FluidSynthLibrary& fluidSynth();

}  // namespace melvorin
