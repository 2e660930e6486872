/*
 * Finds per-user base folders from the environment, with the account entry as the fallback for the
 * home folder.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace melvorin {

std::string homeFolder() {
  // An empty HOME counts as unset.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string xdgBaseFolder(const char* variable, const char* belowHome) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? std::string(value) : homeFolder() + "/" + belowHome;
}

}  // namespace melvorin
