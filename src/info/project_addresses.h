#pragma once

namespace melvorin {

// Where users find the program and its makers; the help, About and the karaoke pop-up name them.
inline constexpr const char* kProjectWebSite = "https://melvorin.example.org";
inline constexpr const char* kProjectMail = "melvorin@example.org";

}  // namespace melvorin
