/*
 * Creates the object through the class table, as a client would, and compares its answers with
 * those of the system tools. The tests need hostname and getent on the path and a host name that
 * resolves to an IPv4 address. They also cover the error record for a null argument and the lookup
 * by program id.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "platform/class_table.h"
#include "services/lanprops/lan_prop_p.h"

namespace lan_prop_test {

namespace {

// Gives an empty string on a timeout of ten seconds or a non-zero exit code, so callers can't tell
// these from a tool that printed nothing.
QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

ComPtr<IVeyraLANProp> createByClassId() {
  ComPtr<IVeyraLANProp> prop;
  EXPECT_EQ(createInstance<IVeyraLANProp>(CLSID_VeyraLANProp, prop.ReleaseAndGetAddressOf()), S_OK);
  return prop;
}

TEST(LanProp, HostNameAndAddressAgreeWithTheSystemTools) {
  ComPtr<IVeyraLANProp> prop = createByClassId();
  ASSERT_TRUE(prop);
  QString host, ip;
  ASSERT_EQ(prop->GetHostName(&host), S_OK);
  ASSERT_EQ(prop->GetIPAddress(&ip), S_OK);
  EXPECT_EQ(host, runTool("hostname", {}).trimmed());

  // getent lists the IPv4 addresses of the name in resolver order; the first is ours.
  const QString hosts = runTool("getent", {"ahostsv4", host});
  ASSERT_FALSE(hosts.isEmpty());
  // Takes the first line and then its first column; SectionSkipEmpty keeps runs of padding spaces
  // from counting as empty columns.
  EXPECT_EQ(ip, hosts.section('\n', 0, 0).section(' ', 0, 0, QString::SectionSkipEmpty));
}

TEST(LanProp, ValuesStayForTheObjectsLifeAndANewObjectRereads) {
  ComPtr<IVeyraLANProp> first = createByClassId();
  ComPtr<IVeyraLANProp> second = createByClassId();
  ASSERT_TRUE(first && second);
  QString a1, a2, b1;
  first->GetHostName(&a1);
  first->GetHostName(&a2);
  second->GetHostName(&b1);
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(a1, b1);
  // Equal names alone would also fit a shared object; this shows that each creation gives its own.
  EXPECT_NE(first.Get(), second.Get());
}

TEST(LanProp, NullOutParameterFailsWithARecord) {
  ComPtr<IVeyraLANProp> prop = createByClassId();
  ASSERT_TRUE(prop);
  EXPECT_EQ(prop->GetHostName(nullptr), E_FAIL);
  ComPtr<IQVError> err = prop.As<IQVError>();
  ASSERT_TRUE(err);
  int n = 0;
  ASSERT_EQ(err->GetError(&n), S_OK);
  EXPECT_EQ(n, CVeyraException::NullPointer);
}

TEST(LanProp, RegisteredUnderItsProgIds) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID("Halvost.VeyraLANProp.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VeyraLANProp);
  ASSERT_EQ(CLSIDFromProgID("Halvost.VeyraLANProp", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VeyraLANProp);
}

}  // namespace

}  // namespace lan_prop_test
