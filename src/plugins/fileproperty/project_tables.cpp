/*
 * Reads the customers and projects of the system database through queryRows and turns the rows
 * into plain structs. Customers are known by an integer and projects by their braced text, which
 * projectIdText and projectIdOf convert from and to a GUID. The customer number that
 * customerOfProject finds is the kind that projectsOf takes.
 */
#include "project_tables.h"

#include "framework/interfaces/time_registration.h"
#include "lookup_tables.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::fileproperty {

QString projectIdText(const GUID& project) { return QString::fromStdString(project.toString()); }

std::optional<GUID> projectIdOf(const QString& text) {
  // Only the braced form: a number left from the table's counter is no identification.
  if (!text.startsWith(u'{')) return std::nullopt;
  // Text that starts with a brace but does not parse gives nullopt too.
  return GUID::tryParse(text.toStdString());
}

std::optional<int> customerOfProject(const QString& projectId) {
  auto rows = queryRows(QStringLiteral("SELECT prj_customer FROM prjs WHERE prj_id = ?"), {projectId},
                        {QStringLiteral("prj_customer")});
  // The default customer stands in only when the project has no row. If several customers are
  // marked as default, the first row returned decides.
  if (rows.empty())
    rows = queryRows(QStringLiteral("SELECT customer_id FROM customers WHERE customer_isdefault <> 0"), {},
                     {QStringLiteral("customer_id")});
  if (rows.empty() || !rows.front()[0].isValid()) return std::nullopt;
  return rows.front()[0].toInt();
}

std::vector<CustomerRow> customersWithProjects() {
  std::vector<CustomerRow> customers;
  // The IN subquery lists a customer once however many projects it has, where a plain join would
  // repeat it.
  for (const QVariantList& r :
       queryRows(QStringLiteral("SELECT * FROM customers WHERE customer_id IN (SELECT prj_customer FROM prjs) "
                                "ORDER BY customer_name"),
                 {}, {QStringLiteral("customer_id"), QStringLiteral("customer_name")}))
    customers.push_back({r[0].toInt(), r[1].toString()});
  return customers;
}

std::vector<ProjectRow> projectsOf(int customer) {
  std::vector<ProjectRow> projects;
  for (const QVariantList& r : queryRows(QStringLiteral("SELECT * FROM prjs WHERE prj_customer = ? ORDER BY prj_name"),
                                         {customer}, {QStringLiteral("prj_id"), QStringLiteral("prj_name")}))
    projects.push_back({r[0].toString(), r[1].toString()});
  return projects;
}

bool timeRegistrationPublished() {
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  // The pointer alone decides the answer; the reference is released on return.
  return static_cast<bool>(registration);
}

}  // namespace veyra::fileproperty
