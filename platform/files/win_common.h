/*
 * Both text conversions go through std::filesystem::path, by way of toPath and fromPath. Failures
 * pass from lastError to errorFrom, so callers see only generic conditions. infoFrom fills a
 * FileInfo from an open handle and relies on unixNs for its time.
 */
#pragma once
// What the Windows sources share: UTF-8 to the wide text the calls take and
// back, and Windows errors as the generic conditions the callers compare.
#include <windows.h>

#include <string>
#include <system_error>

#include "fileinfo.h"
#include "paths.h"

namespace files::win {

inline std::wstring wide(const std::string& utf8) {
  return toPath(utf8).wstring();
}

inline std::string utf8(const std::wstring& w) {
  return fromPath(std::filesystem::path(w));
}

// Several Windows codes share one condition, so the exact code is lost here; a code not listed
// becomes io_error.
inline std::error_code errorFrom(DWORD err) {
  switch (err) {
    // A folder missing on the way is ENOENT on Linux as well.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return std::make_error_code(std::errc::not_enough_memory);
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      return std::make_error_code(std::errc::not_supported);
    case ERROR_DIR_NOT_EMPTY:
      return std::make_error_code(std::errc::directory_not_empty);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    default:
      return std::make_error_code(std::errc::io_error);
  }
}

// The value belongs to the calling thread, and later Windows calls may overwrite it.
inline std::error_code lastError() {
  return errorFrom(GetLastError());
}

// FILETIME counts 100 ns steps from 1601.
inline std::int64_t unixNs(const FILETIME& t) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  // The constant is 1970 counted in those steps: 116444736010000000 is 10000000 steps later,
  // giving 1000000000 ns, one second. Earlier times come out negative.
  return (ticks - 116444736000000000LL) * 100;
}

// Sets ec only on failure and never clears it, so pass one that is clear. The handle stays open
// and remains the caller's.
inline FileInfo infoFrom(HANDLE h, std::error_code& ec) {
  FileInfo out;
  BY_HANDLE_FILE_INFORMATION i{};
  if (!GetFileInformationByHandle(h, &i)) {
    // Pipes and devices give no such information: they are no files.
    if (GetFileType(h) != FILE_TYPE_DISK) {
      out.kind = Kind::Other;
      return out;
    }
    ec = lastError();
    return out;
  }
  // The folder attribute is tested first, because a folder's handle is of the disk type as well.
  out.kind = (i.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder
             : GetFileType(h) == FILE_TYPE_DISK              ? Kind::File
                                                             : Kind::Other;
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined. A high half of 1
  // and a low half of 0 give 4294967296 bytes.
  out.size = (static_cast<std::uint64_t>(i.nFileSizeHigh) << 32) | i.nFileSizeLow;
  out.mtimeNs = unixNs(i.ftLastWriteTime);
  out.id = {i.dwVolumeSerialNumber, (static_cast<std::uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow};
  return out;
}

}  // namespace files::win
