/*
 * Saves and loads run over two separate channels: saves turn each value into text and write it at
 * once through xml_, while loads search the tree that OpenDOMDocument put into dom_. Nothing saved
 * shows up in loads until a document is opened from disk. Both sides pass names through
 * ReplaceSpace, which is what lets a load find the element a save wrote. Before a successful
 * OpenDOMDocument, loads find no element.
 */
#include "xml_registry_archiver.h"

#include <QFile>
#include <new>
#include <pugixml.hpp>

#include "ansi_text_p.h"
#include "archiver_errors_p.h"

namespace err = veyra::tagfile::err;

struct CXMLRegistryArchiver::Document {
  pugi::xml_document doc;
  pugi::xml_node node;
};

CXMLRegistryArchiver::CXMLRegistryArchiver() = default;

CXMLRegistryArchiver::CXMLRegistryArchiver(const QString& path, EFileService service, UINT flags) {
  xml_.Open(path, service, flags);
}

// An exception leaving a destructor would end the process, so a failed close is swallowed here and
// the caller does not learn of it.
CXMLRegistryArchiver::~CXMLRegistryArchiver() {
  try {
    xml_.Close();
  } catch (const CVeyraException&) {
  }
}

// Works in stages, so a name that is valid once its spaces are replaced stays otherwise unchanged.
// "1st item" becomes "1st_item", which may not start with a digit, and ends as "_1st_item"; an
// empty name becomes "_". Different names can meet in one element: "a b" and "a_b" both give
// "a_b".
QString CXMLRegistryArchiver::ReplaceSpace(const QString& name) {
  QString out = name;
  out.replace(u' ', u'_');
  if (CXMLFileArchiver::IsXMLName(out)) return out;
  // Putting "a" in front tests whether the character may stand inside a name, leaving the rule for
  // the first character to the check after the loop.
  for (QChar& c : out)
    if (!CXMLFileArchiver::IsXMLName(QStringLiteral("a") + c)) c = u'_';
  if (!CXMLFileArchiver::IsXMLName(out)) out.prepend(u'_');
  return out;
}

void CXMLRegistryArchiver::OpenDOMDocument(const QString& path, const QString& rootPath) {
  try {
    if (!dom_) dom_ = std::make_unique<Document>();
    // Loading replaces the tree the old node points into. Clearing the node first also makes later
    // loads find nothing if this open fails.
    dom_->node = pugi::xml_node();
    const pugi::xml_parse_result loaded = dom_->doc.load_file(QFile::encodeName(path).constData());
    if (!loaded) VEYRA_THROW_TEXT(err::OpenFailed, path);
    try {
      // A malformed XPath throws and one without a match gives a null node; both end in
      // XMLRootFailed. When several nodes match, one is taken.
      dom_->node = dom_->doc.select_node(rootPath.toUtf8().constData()).node();
    } catch (const pugi::xpath_exception&) {
      dom_->node = pugi::xml_node();
    }
    if (!dom_->node) VEYRA_THROW_TEXT(err::XMLRootFailed, rootPath);
  } catch (const CVeyraException&) {
    throw;
  } catch (...) {
    if (veyra::caughtHresult() != E_OUTOFMEMORY) throw;
    VEYRA_THROW(err::XMLDocumentFailed);  // no memory for the document
  }
}

void CXMLRegistryArchiver::SetSection(const QString& section) {
  try {
    // The open section is not recorded anywhere. A caller closing it through fileArchiver() needs
    // the name as ReplaceSpace returns it, or the tags will not match.
    xml_.SaveValue(QStringLiteral("<%1>\n").arg(ReplaceSpace(section)), "%s");
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

namespace {
// The text of every element below node, in document order. A walk without recursion: the
// nesting of a document read from outside has no bound but its size.
void appendText(const pugi::xml_node& node, QString& out) {
  pugi::xml_node at = node.first_child();
  while (at) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += QString::fromUtf8(at.value());
    // Going down skips the step to the sibling; the climb below returns to this level later. For
    // an element holding "a", a child with "c", then "d", the result is "acd".
    if (at.type() == pugi::node_element && at.first_child()) {
      at = at.first_child();
      continue;
    }
    while (at && !at.next_sibling() && at != node) at = at.parent();
    // Reaching node again ends the walk, which keeps text of the siblings after node out of the
    // result.
    if (!at || at == node) break;
    at = at.next_sibling();
  }
}
}  // namespace

// Searches only direct children of the selected node and takes the first of that name. The text is
// cleared only once the element is found, so false leaves it untouched.
bool CXMLRegistryArchiver::GetNodeValue(const QString& name, QString* text) const {
  if (!dom_ || !dom_->node) return false;
  const pugi::xml_node element = dom_->node.child(ReplaceSpace(name).toUtf8().constData());
  if (!element) return false;
  text->clear();
  appendText(element, *text);
  return true;
}

// The whole trimmed text must be a decimal integer: " 12 " gives 12, while "12a" or an empty
// element returns false and leaves value alone.
bool CXMLRegistryArchiver::loadInteger(const QString& name, long long& value) const {
  QString text;
  if (!GetNodeValue(name, &text)) return false;
  bool ok = false;
  const long long v = text.trimmed().toLongLong(&ok);
  if (ok) value = v;
  return ok;
}

void CXMLRegistryArchiver::SaveValueInt(const QString& name, int value) {
  xml_.WriteTag(ReplaceSpace(name), QString::number(value));
}
void CXMLRegistryArchiver::SaveValueBoolean(const QString& name, unsigned char value) {
  // The unsigned char is promoted to int, so 1 is written as the digit "1" and not as a character.
  xml_.WriteTag(ReplaceSpace(name), QString::number(value));
}
void CXMLRegistryArchiver::SaveValueChar(const QString& name, char value) {
  xml_.WriteTag(ReplaceSpace(name), CharText(value));
}
void CXMLRegistryArchiver::SaveValueFloat(const QString& name, float value) {
  xml_.WriteTag(ReplaceSpace(name), FloatText(value));
}
void CXMLRegistryArchiver::SaveValueDouble(const QString& name, double value) {
  xml_.WriteTag(ReplaceSpace(name), DoubleText(value));
}
void CXMLRegistryArchiver::SaveValueString(const QString& name, const QString& value) {
  xml_.WriteTag(ReplaceSpace(name), value);
}
void CXMLRegistryArchiver::SaveValueBSTR(const QString& name, const QString& value) {
  xml_.WriteTag(ReplaceSpace(name), value);
}
void CXMLRegistryArchiver::SaveValueBuffer(const QString& name, const void* data, int n) {
  if (n < 0 || (n > 0 && !data)) VEYRA_THROW(err::RegistrySaveFailed);
  xml_.WriteTag(ReplaceSpace(name), BufferText(data, n));
}

// As in the other loads, a missing element keeps the caller's value, so a default set beforehand
// survives.
void CXMLRegistryArchiver::LoadValueInt(const QString& name, int& value) {
  long long v = 0;
  if (loadInteger(name, v)) value = static_cast<int>(v);
}
void CXMLRegistryArchiver::LoadValueBoolean(const QString& name, unsigned char& value) {
  long long v = 0;
  if (loadInteger(name, v)) value = static_cast<unsigned char>(v);
}
void CXMLRegistryArchiver::LoadValueChar(const QString& name, char& value) {
  QString text;
  if (!GetNodeValue(name, &text)) return;
  char c = 0;
  // An empty element loads as the zero character, unlike a missing one, which changes nothing.
  if (!text.isEmpty()) c = veyra::tagfile::toAnsiLossy(text.left(1)).at(0);
  value = c;
}
void CXMLRegistryArchiver::LoadValueFloat(const QString& name, float& value) {
  QString text;
  if (GetNodeValue(name, &text)) ParseFloat(text, value);
}
void CXMLRegistryArchiver::LoadValueDouble(const QString& name, double& value) {
  QString text;
  if (GetNodeValue(name, &text)) value = ParseDouble(text);
}
void CXMLRegistryArchiver::LoadValueString(const QString& name, QString& value) {
  QString text;
  if (GetNodeValue(name, &text)) value = text;
}
void CXMLRegistryArchiver::LoadValueBSTR(const QString& name, QString* value) {
  if (!value) VEYRA_THROW(err::RegistryLoadFailed);
  QString text;
  if (GetNodeValue(name, &text)) *value = text;
}
void CXMLRegistryArchiver::LoadValueBuffer(const QString& name, void* data, int n) {
  QString text;
  // A missing element returns before the arguments are checked, so a bad pointer or size throws
  // only when there is something to load.
  if (!GetNodeValue(name, &text)) return;
  if (n < 0 || (n > 0 && !data) || !ParseBuffer(text, static_cast<unsigned char*>(data), n))
    VEYRA_THROW(err::XMLBufferFailed);
}
