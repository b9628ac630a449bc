#pragma once
// Hand-written PDF pages of the reader's tests.
#include <QByteArray>
#include <QList>

namespace veyra::import::pdf::test {

// A stream object of the dictionary's entries and the data.
inline QByteArray stream(const QByteArray& dict, const QByteArray& data) {
  return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >> stream\n" + data + "\nendstream";
}

// A one-page file of the content given (200 points square) and the objects it names from 5 on,
// without a cross-reference table: poppler finds the objects itself.
inline QByteArray onePage(const QByteArray& content, const QByteArray& resources = {},
                          const QList<QByteArray>& objects = {}) {
  QByteArray pdf =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << " +
      resources + " >> >> endobj\n4 0 obj << /Length " + QByteArray::number(content.size()) + " >> stream\n" + content +
      "\nendstream endobj\n";
  int n = 5;
  for (const QByteArray& o : objects) pdf += QByteArray::number(n++) + " 0 obj " + o + " endobj\n";
  return pdf + "trailer << /Root 1 0 R /Size " + QByteArray::number(n) + " >>\n%%EOF\n";
}

}  // namespace veyra::import::pdf::test
