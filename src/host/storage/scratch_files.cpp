/*
 * Builds the names of a command's scratch files from its id and creates the files as binary
 * archives. Both kinds go through one function, which opens the file, marks it for automatic
 * removal and adds the scratch-file information to a Veyra error.
 */
#include "host/storage/scratch_files.h"

#include "framework/interfaces/storage.h"
#include "framework/qv_error.h"
#include "host/storage/error_numbers.h"

namespace veyra::storage {

namespace {

constexpr unsigned int kFirstVectorCmdId = 0x7FFFFFFFu;
// Create, read-write, exclusive.
constexpr UINT kScratchOpenFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

ComPtr<CBinFileArchiver> createArchive(const QString& path, bool withEntryCount) {
  try {
    ComPtr<CBinFileArchiver> archive(static_cast<CBinFileArchiver*>(CArchiver::CreateArchiver(ArchiverType_Binary)));
    archive->Open(path, FileService_File64, kScratchOpenFlags);
    archive->SetAutoRemovedFile();
    if (withEntryCount) archive->SaveValue(static_cast<unsigned int>(0));
    return archive;
  } catch (const CVeyraException& e) {
    // The caught error is const, so the information goes onto a copy, and that copy is thrown.
    CVeyraException tagged(e);
    tagged.setAdditionalInfo(0, kScratchFileCreationInfo);
    throw tagged;
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace

QString parameterFileName(const QString& scratchDir, unsigned int cmdId) {
  // The id is printed as a signed number: 0x80000001 gives "Parameter_-2147483647.par".
  return scratchDir + QStringLiteral("Parameter_%1.par").arg(static_cast<int>(cmdId));
}

QString undoStorageFileName(const QString& scratchDir, unsigned int cmdId) {
  if (cmdId == kNoCmdID) VEYRA_THROW(err::UnknownName);
  if (cmdId < kFirstVectorCmdId) return scratchDir + QStringLiteral("UndoStorage_%1.sto").arg(cmdId);
  // 0x7FFFFFFF gives "UndoStorage_E0.sto" and 0x80000001 gives "UndoStorage_E2.sto"; the E keeps
  // them apart from the files of the ids 0 and 2.
  return scratchDir + QStringLiteral("UndoStorage_E%1.sto").arg(cmdId - kFirstVectorCmdId);
}

ComPtr<CBinFileArchiver> createParameterArchive(const QString& scratchDir, unsigned int cmdId) {
  return createArchive(parameterFileName(scratchDir, cmdId), false);
}

ComPtr<CBinFileArchiver> createUndoStorageArchive(const QString& scratchDir, unsigned int cmdId) {
  return createArchive(undoStorageFileName(scratchDir, cmdId), true);
}

}  // namespace veyra::storage
