#pragma once

#include <string>

namespace melvorin {

// Where a replacement of a path writes, after looking at what stands there.
struct ReplaceTarget {
  enum class Kind {
    File,    // replaced through a temporary file beside `path`, then renamed over it
    Stream,  // a FIFO, a character device, or a file only the kernel can name: written directly
    Socket,  // written directly through a connection
  };
  Kind kind = Kind::File;
  // For a File, the final target after following every link (it may not exist yet: a new file or the
  // target of a dangling link); otherwise the path as given.
  std::string path;
};

// Looks at `path`: links are followed (relative and absolute, chains) so that the link stays and its
// final target is replaced; what is not a regular file is never replaced. Throws Failure with `path`
// for a folder (EISDIR), a block device or another kind that cannot take a file's contents (ENOTSUP),
// a loop of links (ELOOP), or a refused look-up.
ReplaceTarget replaceTargetOf(const std::string& path);

}  // namespace melvorin
