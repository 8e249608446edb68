#pragma once
// The program's exit statuses (and 128 + N when signal N cancelled an
// import, as a shell reports a process the signal ended).
namespace marlwick::host {

inline constexpr int kExitDone = 0;
// Something failed; an import that failed wrote nothing.
inline constexpr int kExitFailed = 1;
inline constexpr int kExitCommandLine = 2;
// The work was done and every import's records written, but a file written
// beside them (the mappings beside an output, the --form file) was not:
// distinct from a failure, so that nothing retries an import that is in.
inline constexpr int kExitSideFileFailed = 3;

}  // namespace marlwick::host
