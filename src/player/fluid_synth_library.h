#pragma once

#include <fluidsynth.h>

namespace melvorin {

// The FluidSynth functions the synthesizer calls.
struct FluidSynthLibrary {
  decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
  decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
  decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
  decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
  decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
  decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
  decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
  decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
  decltype(&::fluid_synth_noteon) fluid_synth_noteon = nullptr;
  decltype(&::fluid_synth_noteoff) fluid_synth_noteoff = nullptr;
  decltype(&::fluid_synth_key_pressure) fluid_synth_key_pressure = nullptr;
  decltype(&::fluid_synth_cc) fluid_synth_cc = nullptr;
  decltype(&::fluid_synth_program_change) fluid_synth_program_change = nullptr;
  decltype(&::fluid_synth_channel_pressure) fluid_synth_channel_pressure = nullptr;
  decltype(&::fluid_synth_pitch_bend) fluid_synth_pitch_bend = nullptr;
  decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
  decltype(&::fluid_synth_system_reset) fluid_synth_system_reset = nullptr;
  decltype(&::fluid_synth_set_gain) fluid_synth_set_gain = nullptr;
  decltype(&::fluid_synth_write_s16) fluid_synth_write_s16 = nullptr;
  decltype(&::new_fluid_audio_driver) new_fluid_audio_driver = nullptr;
  decltype(&::delete_fluid_audio_driver) delete_fluid_audio_driver = nullptr;
};

// The library, loaded the first time it is asked for: FluidSynth brings some sixty sound and display
// libraries with it, and loading them at every start cost each command about 10 ms, though only playing
// and rendering use them. Throws Failure when it cannot be loaded.
const FluidSynthLibrary& fluidSynth();

}  // namespace melvorin
