#pragma once
// What fstat and stat give, as a FileInfo; shared by the Linux sources.
#include <sys/stat.h>

#include "fileinfo.h"

namespace files {

FileInfo infoFromStat(const struct stat& st);

}  // namespace files
