// The registry with the real observer service and logger published, as the application
// publishes them.
#include <gtest/gtest.h>

#include <QFile>

#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "services/logger/logger.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/log_entry.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/temp_env.h"

using veyra::logger::CLogger;
using veyra::observer::CObserverService;

namespace {

// Plays both parts, the observed object and the observer. Each notification adds one entry to both
// vectors, so equal indexes belong to the same event.
class CWatched : public ComObject<CWatched, CQVErrorImpl, CObserverImpl<CWatched>> {
 public:
  CWatched() : ComObject(true) {}
  HRESULT InformedAction(unsigned long source, _EObserverEvent reason, unsigned char*, int) override {
    sources.push_back(source);
    reasons.push_back(reason);
    return S_OK;
  }
  std::vector<unsigned long> sources;
  std::vector<_EObserverEvent> reasons;
};

}  // namespace

// The first half sends a notification while the service is published; the second repeats the calls
// after its release, where they still succeed but deliver nothing.
TEST(PublishedServices, ObservingObjectsReachThePublishedObserverService) {
  auto service = makeComObject<CObserverService>();
  DllSetObserver(service.Get());
  {
    // The inner scope gives up both objects while the service is still published.
    auto watched = makeComObject<CWatched>();
    auto watcher = makeComObject<CWatched>();
    ASSERT_EQ(watched->AddObserver(watcher.Get()), S_OK);
    ASSERT_EQ(watched->InformObservers(ObserverEvent_AddScreen, nullptr, 0), S_OK);
    unsigned long id = 0;
    ASSERT_EQ(static_cast<IObserverSink*>(watched.Get())->GetObserverID(&id), S_OK);
    // Exactly one entry, so the event was neither lost nor delivered twice; the checks below can
    // then use index 0.
    ASSERT_EQ(watcher->sources.size(), 1u);
    EXPECT_EQ(watcher->sources[0], id) << "the source is the informing object's own identity";
    EXPECT_EQ(watcher->reasons[0], ObserverEvent_AddScreen);
    EXPECT_EQ(watched->RemoveObserver(watcher.Get()), S_OK);
  }
  DllReleaseObserver();
  // New objects, made when no service is published, so no earlier registration can play a part.
  auto late = makeComObject<CWatched>();
  auto sink = makeComObject<CWatched>();
  EXPECT_EQ(late->AddObserver(sink.Get()), S_OK) << "no service published: nothing is forwarded";
  EXPECT_EQ(late->InformObservers(ObserverEvent_AddScreen, nullptr, 0), S_OK);
  EXPECT_TRUE(sink->sources.empty());
}

// Sends lines by two routes, DllLogMsg as a component uses it and the platform's VEYRA_LOG, and
// expects both in the file of the published logger, in the order they were sent.
TEST(PublishedServices, ComponentAndPlatformLinesReachTheLogFile) {
  const QString path = veyra::test::freshDir("log") + "/veyra.log";
  auto logger = makeComObject<CLogger>();
  ASSERT_EQ(logger->Open(path), S_OK);
  DllSetLogger(logger.Get());
  DllLogMsg(LogLevel_Normal, "component.cpp", 12, "Success: saved");
  VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("plug-in skipped"));
  // This only empties the registry: the logger itself lives on in the test with its file not
  // closed. The line sent next is therefore missing because no logger is published.
  DllReleaseLogger();
  DllLogMsg(LogLevel_Normal, "component.cpp", 13, "Info: not written");

  // Close has not been called, so the lines must reach the file without waiting for it.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].contains("component.cpp:12")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith("Success: saved"));
  // The logged text has no "Warning: " in front; that prefix appears on the way to the file.
  EXPECT_TRUE(lines[1].endsWith("Warning: plug-in skipped")) << lines[1].toStdString();
}
