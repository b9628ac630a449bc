#pragma once
// A CUPS queue's document as the surface writes it: drawn into a PDF file of the job's own (the
// queue's page layout, resolution and colour mode kept), and handed to the queue only when the
// document ends. An aborted or failed document is removed and the queue sees nothing: Qt's own
// CUPS printing cannot take back a document once it has begun.
#include <QString>

class QPrinter;

namespace veyra::print {

class QueueDocument {
 public:
  // Turns the printer to write into a temporary PDF; error 5051 when none can be made.
  explicit QueueDocument(QPrinter& printer);
  ~QueueDocument();
  QueueDocument(const QueueDocument&) = delete;
  QueueDocument& operator=(const QueueDocument&) = delete;

  // Hands the finished PDF to the queue (lp, with its copies, title, paper and colour mode, and
  // no scaling: the page is laid out for its paper); error 5051 with the queue's answer when it
  // refuses.
  void Submit(const QString& title);

 private:
  QString queue_;
  QString pdf_;
  int copies_ = 1;
  // The PPD's name of the page's paper and the colour mode, handed to the queue.
  QString media_;
  bool colour_ = true;
};

}  // namespace veyra::print
