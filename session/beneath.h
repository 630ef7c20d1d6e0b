// Opening a file beneath a directory held open: a relative path whose
// resolution never leaves that directory, by "..", by an absolute path or
// by a symbolic link, whatever is renamed or swapped while it runs.
#pragma once

#include <sys/types.h>

#include <string>

namespace kivdb_session {

// openat(directory, relative, flags, mode) with the path kept beneath
// `directory`: a link that stays beneath it is followed, one that leads out
// fails with EXDEV (ELOOP where the kernel cannot resolve beneath: then every
// component is opened without following any link). With O_NOFOLLOW a link as
// the last component is opened itself (with O_PATH) or refused (ELOOP).
int OpenBeneath(int directory, const std::string& relative, int flags, mode_t mode = 0);

// Whether this kernel resolves beneath a directory itself (openat2): when
// not, OpenBeneath follows no link at all. Asked once.
bool ResolvesBeneath();

// The same as the older kernels get it, component by component, no link
// followed at all; for kernels without openat2, and for its test.
int OpenBeneathByComponents(int directory, const std::string& relative, int flags, mode_t mode = 0);

}  // namespace kivdb_session
