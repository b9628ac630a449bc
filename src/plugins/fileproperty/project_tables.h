#pragma once
// The customers and projects of the system database that the file property dialog offers in
// database mode. A project's `prj_id` is its identification as upper-case text in braces.
#include <QString>
#include <optional>
#include <vector>

#include "platform/guid.h"

namespace veyra::fileproperty {

struct CustomerRow {
  int id;
  QString name;
};
struct ProjectRow {
  QString id;  // "{…}"
  QString name;
};

// The text `prj_id` holds for an identification.
QString projectIdText(const GUID& project);
// The identification of a `prj_id` text; nullopt when it is none.
std::optional<GUID> projectIdOf(const QString& text);
// The customer of the project, else the default customer; nullopt when there is neither.
std::optional<int> customerOfProject(const QString& projectId);
// The customers that have projects, by name.
std::vector<CustomerRow> customersWithProjects();
// The projects of the customer, by name.
std::vector<ProjectRow> projectsOf(int customer);
// Whether the program publishes a time registration: the dialog then offers the customers and
// projects of the database.
bool timeRegistrationPublished();

}  // namespace veyra::fileproperty
