#pragma once
// The registry archiver's typed values on XML: saves write one element per value to an
// XML file, loads read them back from an XML document below a root node.
#include <memory>

#include "file_archiver.h"
#include "registry_archiver.h"
#include "xml_archiver.h"

class CXMLRegistryArchiver : public CRegistryArchiver {
 public:
  CXMLRegistryArchiver();
  // Opens the file archiver (with modeCreate the file starts with the declaration).
  CXMLRegistryArchiver(const QString& path, EFileService service, UINT flags);
  ~CXMLRegistryArchiver() override;

  // Loads the document (4160) and selects the node, an XPath, below which values are
  // read (6028).
  void OpenDOMDocument(const QString& path, const QString& rootPath);
  // Writes the opening tag of the section and a line feed; the caller closes it.
  void SetSection(const QString& section);
  CXMLFileArchiver& fileArchiver() { return xml_; }

  void SaveValueInt(const QString& name, int value) override;
  void SaveValueBoolean(const QString& name, unsigned char value) override;
  void SaveValueChar(const QString& name, char value) override;
  void SaveValueFloat(const QString& name, float value) override;
  void SaveValueDouble(const QString& name, double value) override;
  void SaveValueString(const QString& name, const QString& value) override;
  void SaveValueBSTR(const QString& name, const QString& value) override;
  void SaveValueBuffer(const QString& name, const void* data, int n) override;
  void LoadValueInt(const QString& name, int& value) override;
  void LoadValueBoolean(const QString& name, unsigned char& value) override;
  void LoadValueChar(const QString& name, char& value) override;
  void LoadValueFloat(const QString& name, float& value) override;
  void LoadValueDouble(const QString& name, double& value) override;
  void LoadValueString(const QString& name, QString& value) override;
  void LoadValueBSTR(const QString& name, QString* value) override;
  void LoadValueBuffer(const QString& name, void* data, int n) override;

  // The element name of a value: every space as '_' (and any other character that no
  // XML name may hold as '_', a leading one that may not start a name behind a '_').
  static QString ReplaceSpace(const QString& name);

 private:
  bool GetNodeValue(const QString& name, QString* text) const;
  bool loadInteger(const QString& name, long long& value) const;

  struct Document;  // the loaded document and the node values are read below

  CXMLFileArchiver xml_;
  std::unique_ptr<Document> dom_;
};
