#pragma once
// Sharing modes of the file services as advisory locks between openers.
//
// Each opener holds read locks (open-file-description locks, so they belong to the open
// file and work between objects of one process too) on marker bytes far beyond any real
// data: one per access it has and one per access it denies. An open is refused when it
// would deny an access another opener has, or needs an access another opener denies.
// Locks are taken first and checked afterwards, so two racing openers can both be
// refused but never both admitted.
namespace veyra::tagfile {

// Takes the markers for access (bits 0-1 of the open flags) and sharing (bits 4-6) on
// fd, which must be open for reading. Returns 0, or EAGAIN for a sharing violation, or
// the errno of a failed lock call.
int acquireShareLocks(int fd, unsigned access, unsigned share);

// Locks of a byte range as LockRange takes them: exclusive when fd is writable.
int lockRange(int fd, unsigned long long position, unsigned long long count, bool lock);

}  // namespace veyra::tagfile
