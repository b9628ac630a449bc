#pragma once
// What the database conversion needs of the rest of the system. Each peer is reached
// through its component's interface; a peer that is null is a component that is not
// there, and the conversion skips that part of its work with a log line. Peers report
// failures by throwing CVeyraException.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/com_ptr.h"

namespace veyra::sysdb {

// The text manager's messages.
class MessagePeer {
 public:
  virtual ~MessagePeer() = default;
  // Shows question nr with yes and no buttons and returns the answer (IDYES ...).
  virtual int askYesNo(int questionNr) = 0;
  virtual void question(int questionNr, const QString& text, unsigned int type) = 0;
  virtual void info(int infoNr) = 0;
};

// The calibration database.
class CalibrationPeer {
 public:
  virtual ~CalibrationPeer() = default;
  virtual QStringList customerNamesFromXMLFile(const QString& file) = 0;
  virtual QStringList calibNamesFromXMLFile(const QString& file, const QString& customer) = 0;
  virtual bool calibrationExists(const QString& customer, const QString& calibration) = 0;
  virtual void importCalibrationSingle(const QString& customer, const QString& calibration, const QString& newName,
                                       const QString& file) = 0;
  virtual void calcAndStoreInterpolationAxisRelations(int materialId) = 0;
};

// The colour-book database.
class ColourBookPeer {
 public:
  virtual ~ColourBookPeer() = default;
  virtual void deleteColorBook(const QString& name) = 0;
  virtual void importXMLColorBook(const QString& file, const QString& bookName, const QString& newName) = 0;
};

// The module manager's output devices.
class OutputDevicePeer {
 public:
  virtual ~OutputDevicePeer() = default;
  // The selected device, which the module manager creates on this first request.
  virtual ComPtr<IUnknown> selectedOutputDevice() = 0;
  virtual int outputDeviceCount() = 0;
  virtual QString outputDeviceName(int index) = 0;
};

struct ConversionEnv {
  std::function<QString()> connectionString;  // DllGetDBConnectionString
  std::function<QString()> infoMgmtDataDir;   // folder of the database file
  std::function<QString()> dataDir;           // folder of the shipped data files
  std::shared_ptr<MessagePeer> messages;
  std::shared_ptr<CalibrationPeer> calibrator;
  std::shared_ptr<ColourBookPeer> colourBooks;
  std::shared_ptr<OutputDevicePeer> outputDevices;
};

// The environment of the running program: the published settings store, text manager,
// calibration database, colour-book database and module manager (for the output devices).
ConversionEnv systemConversionEnv();

// Joins a folder and a file name the way every database path is made.
QString joinDataPath(const QString& dir, const QString& fileName);

}  // namespace veyra::sysdb
